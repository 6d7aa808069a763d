/*
 * Reads web addresses, application addresses and notification paths into a DeepLink. fromURL and
 * fromPath both reduce their input to a list of decoded path segments plus an optional channel,
 * putting a host or a given organisation in front, and hand these to parse. parse looks for marker
 * segments such as "w" or "chat" and takes the segment before the marker as the organisation slug.
 * Its tests run from specific to general, so their order decides the result.
 */
#include "OrbrinCore/Navigation/DeepLink.h"

#include "OrbrinCore/Navigation/SharedRoutes.h"

#include <QUrlQuery>

namespace {

constexpr qsizetype minimumTokenLength = 20;
constexpr qsizetype maximumTokenLength = 200;

bool isTokenCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
        || u == u'_';
}

bool isToken(const QString& text)
{
    if (text.size() < minimumTokenLength || text.size() > maximumTokenLength)
        return false;
    return std::all_of(text.begin(), text.end(), isTokenCharacter);
}

// The number at the start of a segment: the longest prefix of numeric
// characters, read as a decimal 64-bit integer.
std::optional<qint64> leadingNumber(const QString& segment)
{
    // "42-fix-login" gives 42. A run that does not fit 64 bits gives none instead of a shorter
    // number.
    qsizetype end = 0;
    while (end < segment.size() && segment[end].isNumber())
        ++end;
    if (end == 0)
        return std::nullopt;
    bool ok = false;
    const qint64 value = segment.left(end).toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> segmentBefore(const QStringList& segments, qsizetype index)
{
    // A marker in first position has no organisation in front of it.
    if (index > 0)
        return segments[index - 1];
    return std::nullopt;
}

std::optional<QString> channelOf(const QUrlQuery& query)
{
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        if (name == QLatin1String("c")) {
            if (value.isEmpty())
                return std::nullopt;
            return value;
        }
    return std::nullopt;
}

} // namespace

std::optional<DeepLink> DeepLink::fromURL(const QUrl& url)
{
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!segments.isEmpty() && segments.first() == QLatin1String("auth"))
            return std::nullopt;
    } else {
        const QString host = url.host(QUrl::FullyEncoded);
        if (host.isEmpty() || host == QLatin1String("auth-callback"))
            return std::nullopt;
        segments.prepend(host);
    }
    std::optional<QString> channel;
    // The query is passed on still encoded, so that QUrlQuery splits it before decoding and a
    // "%26" inside a value does not end that value.
    if (url.hasQuery())
        channel = channelOf(QUrlQuery(url.query(QUrl::FullyEncoded)));
    return parse(std::move(segments), channel);
}

std::optional<DeepLink> DeepLink::fromPath(const QString& path, const std::optional<QString>& org)
{
    // Without the leading slash, a colon in the first segment could be read as the end of a
    // scheme.
    const QString rooted = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    // Stays in use when the path does not parse strictly; the text is then split undecoded and no
    // channel is read.
    QString decodedPath = rooted;
    std::optional<QString> channel;
    const QUrl reference(rooted, QUrl::StrictMode);
    if (reference.isValid() && reference.isRelative()) {
        decodedPath = reference.path(QUrl::FullyDecoded);
        if (reference.hasQuery())
            channel = channelOf(QUrlQuery(reference.query(QUrl::FullyEncoded)));
    }
    QStringList segments = decodedPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Puts the slug where parse looks for it: "/w/design/t/42" with "acme" becomes acme, w,
    // design, t, 42.
    if (org)
        segments.prepend(*org);
    return parse(std::move(segments), channel);
}

std::optional<DeepLink> DeepLink::parse(QStringList s, const std::optional<QString>& channel)
{
    while (!s.isEmpty() && SharedRoutes::locales().contains(s.first()))
        s.removeFirst();

    if (s.size() == 2 && s[0] == QLatin1String("invite") && isToken(s[1]))
        return DeepLink {Invite {s[1]}};

    // If no number can be read, as in acme/w/design/t/abc, the tests below still run and the link
    // ends as the space "design".
    const qsizetype w = s.indexOf(QStringLiteral("w"));
    if (w >= 0 && w + 3 < s.size() && s[w + 2] == QLatin1String("t")) {
        if (const auto seq = leadingNumber(s[w + 3]))
            return DeepLink {Task {s[w + 1], *seq, segmentBefore(s, w)}};
    }

    const qsizetype chat = s.indexOf(QStringLiteral("chat"));
    if (chat >= 0) {
        // For a chat inside a space, as in acme/w/design/chat, the organisation stands before "w";
        // the segment before "chat" would be the space.
        const qsizetype e = (w >= 0 && w < chat) ? w : chat;
        return DeepLink {Chat {segmentBefore(s, e), channel}};
    }

    const qsizetype inbox = s.indexOf(QStringLiteral("inbox"));
    if (inbox >= 0)
        return DeepLink {Inbox {segmentBefore(s, inbox)}};

    // Has to come before the space test, which would also accept these segments and drop the item
    // id.
    if (w >= 0 && w + 3 < s.size() && s[w + 2] == QLatin1String("i") && !s[w + 3].isEmpty())
        return DeepLink {Item {s[w + 1], s[w + 3], segmentBefore(s, w)}};

    if (w >= 0 && w + 1 < s.size() && !s[w + 1].isEmpty())
        return DeepLink {Space {s[w + 1], segmentBefore(s, w)}};

    return std::nullopt;
}

std::optional<QString> DeepLink::org() const
{
    // std::visit needs an overload for each alternative, so a new kind of link does not compile
    // until its slug is dealt with here.
    struct Visitor {
        std::optional<QString> operator()(const Task& l) const { return l.org; }
        std::optional<QString> operator()(const Item& l) const { return l.org; }
        std::optional<QString> operator()(const Space& l) const { return l.org; }
        std::optional<QString> operator()(const Chat& l) const { return l.orgSlug; }
        std::optional<QString> operator()(const Inbox& l) const { return l.orgSlug; }
        std::optional<QString> operator()(const Invite&) const { return std::nullopt; }
    };
    return std::visit(Visitor {}, value);
}
