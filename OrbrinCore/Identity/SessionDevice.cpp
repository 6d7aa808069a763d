/*
 * Guesses the device from words in the user agent, where the first match wins. The order matters
 * because agents overlap: those of iPhone and iPad also mention "Mac OS X", and those of Android
 * mention "Linux", so the narrower words are tested first.
 */
#include "OrbrinCore/Identity/SessionDevice.h"

namespace SessionDevices {

SessionDevice fromUserAgent(const std::optional<QString>& userAgent)
{
    if (!userAgent || userAgent->isEmpty())
        return SessionDevice::unknown;
    const QString& ua = *userAgent;
    const auto has = [&](const char* word) { return ua.contains(QLatin1String(word)); };
    if (has("CFNetwork") || ua.toLower().contains(QLatin1String("orbrin")))
        return SessionDevice::app;
    if (has("iPhone"))
        return SessionDevice::iPhone;
    if (has("iPad"))
        return SessionDevice::iPad;
    if (has("Android"))
        return SessionDevice::android;
    if (has("Macintosh") || has("Mac OS X"))
        return SessionDevice::mac;
    if (has("Windows"))
        return SessionDevice::windows;
    if (has("Linux"))
        return SessionDevice::linux;
    return SessionDevice::unknown;
}

} // namespace SessionDevices
