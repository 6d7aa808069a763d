/*
 * Keeps one shared page address and emits changed() only when it differs, so clearing with an
 * outdated address leaves a newer one alone.
 */
#include "OrbrinKit/Shell/PlatformHandoff.h"

PlatformHandoff& PlatformHandoff::shared()
{
    static PlatformHandoff handoff;
    return handoff;
}

void PlatformHandoff::setPageURL(std::optional<QUrl> url)
{
    if (url == m_pageURL)
        return;
    m_pageURL = std::move(url);
    emit changed();
}

void PlatformHandoff::clearIfCurrent(const std::optional<QUrl>& url)
{
    if (m_pageURL == url)
        setPageURL(std::nullopt);
}
