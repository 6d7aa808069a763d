/*
 * Turns an event's location text into a label and, for a usable web address, a URL. An http or
 * https text is parsed and its host looked up among known video services, whose name becomes the
 * label; another host is its own label. Text that is no valid address is shown as it stands.
 */
#include "OrbrinCore/Events/MeetingPlace.h"

#include <QList>
#include <QRegularExpression>

namespace {

struct Service {
    QString label;
    QList<QString> hosts;
};

const QList<Service>& services()
{
    static const QList<Service> table = {
        {QStringLiteral("Google Meet"), {QStringLiteral("meet.google.com")}},
        {QStringLiteral("Zoom"), {QStringLiteral("zoom.us"), QStringLiteral("zoom.com")}},
        {QStringLiteral("Microsoft Teams"), {QStringLiteral("teams.microsoft.com"), QStringLiteral("teams.live.com")}},
        {QStringLiteral("Whereby"), {QStringLiteral("whereby.com")}},
        {QStringLiteral("Jitsi Meet"), {QStringLiteral("meet.jit.si")}},
        {QStringLiteral("Webex"), {QStringLiteral("webex.com")}},
        {QStringLiteral("Slack"), {QStringLiteral("slack.com")}},
    };
    return table;
}

// The host as written in the address (QUrl lower-cases it): the authority
// without user information and port.
QString writtenHost(const QString& text)
{
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0)
        return {};
    QString authority = text.mid(schemeEnd + 3);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority.remove(0, at + 1);
    // A bracketed IPv6 host contains colons itself, so it must be handled before the port is cut
    // at the first colon.
    if (authority.startsWith(QLatin1Char('['))) {
        const qsizetype close = authority.indexOf(QLatin1Char(']'));
        return close < 0 ? QString() : authority.mid(1, close - 1);
    }
    const qsizetype colon = authority.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        authority.truncate(colon);
    return authority;
}

std::optional<MeetingPlace> fromWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host(QUrl::FullyEncoded).isEmpty())
        return std::nullopt;
    QString host = writtenHost(text);
    if (host.isEmpty())
        return std::nullopt;
    if (host.toLower().startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    const QString lower = host.toLower();
    // The added dot limits suffix matches to real subdomains: "us02web.zoom.us" is Zoom,
    // "notzoom.us" is not.
    for (const Service& service : services())
        for (const QString& known : service.hosts)
            if (lower == known || lower.endsWith(QLatin1Char('.') + known))
                return MeetingPlace {service.label, QUrl(text)};
    return MeetingPlace {host, QUrl(text)};
}

} // namespace

std::optional<MeetingPlace> MeetingPlace::fromLocation(const std::optional<QString>& location)
{
    const QString text = location.value_or(QString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString lower = text.toLower();
    // A failed parse falls through to the plain label below. The lower-cased copy serves only this
    // test, so the label keeps its spelling.
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        if (auto place = fromWebAddress(text))
            return place;
    return MeetingPlace {text, std::nullopt};
}
