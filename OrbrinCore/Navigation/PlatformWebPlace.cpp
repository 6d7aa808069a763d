/*
 * Converts between pages of the web application and their addresses. Going out, path gives the
 * part below the organisation and url appends it to a base address piece by piece; coming in,
 * parse checks the address, takes off the organisation and hands the remaining segments to
 * fromSegments. Reading accepts more spellings than writing produces, so an address that is read
 * and written again may come out in another form.
 */
#include "OrbrinCore/Navigation/PlatformWebPlace.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Navigation/SharedRoutes.h"

#include <array>
#include <utility>

namespace {

using Kind = PlatformWebPlace::Kind;

// Used in both directions: path looks up the text by kind, fromSegments the kind by text. Both the
// kinds and the texts must therefore stay unique.
constexpr std::array<std::pair<Kind, const char*>, 21> plainPaths {{
    {Kind::home, "home"}, {Kind::inbox, "inbox"}, {Kind::tasks, "tasks"}, {Kind::calendar, "calendar"},
    {Kind::chat, "chat"}, {Kind::spaces, "spaces"}, {Kind::favorites, "favorites"}, {Kind::reports, "reports"},
    {Kind::trash, "trash"}, {Kind::time, "time"}, {Kind::deals, "deals"}, {Kind::companies, "companies"},
    {Kind::contacts, "contacts"}, {Kind::campaigns, "campaigns"}, {Kind::projects, "projects"},
    {Kind::finances, "finances"}, {Kind::automations, "automations"}, {Kind::ads, "ads"}, {Kind::brands, "brands"},
    {Kind::brandAssets, "brand-assets"}, {Kind::gettingStarted, "getting-started"},
}};

QUrl appendComponent(QUrl url, const QString& component)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QString::fromLatin1(QUrl::toPercentEncoding(component));
    // The path is already percent-encoded at this point. The default decoded mode would encode the
    // percent signs again, turning "a%20b" into "a%2520b".
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

} // namespace

QString PlatformWebPlace::path() const
{
    switch (kind) {
    // For a space, id holds the slug; an item needs both spaceSlug and id.
    case Kind::space: return QStringLiteral("w/") + id;
    case Kind::project: return QStringLiteral("projects/") + id;
    case Kind::item: return QStringLiteral("w/") + spaceSlug + QStringLiteral("/i/") + id;
    case Kind::deal: return QStringLiteral("deals/") + id;
    case Kind::company: return QStringLiteral("companies/") + id;
    case Kind::person: return QStringLiteral("people/") + id;
    case Kind::proposal: return QStringLiteral("proposals/") + id;
    default: break;
    }
    for (const auto& [k, p] : plainPaths)
        if (k == kind)
            return QString::fromLatin1(p);
    return {};
}

QUrl PlatformWebPlace::url(const QUrl& base, const QString& organization) const
{
    QUrl result = appendComponent(base, organization);
    // Split first, so that the separators stay slashes while each piece is encoded. With base path
    // "/app", organisation "acme" and deal "d1" the result is "/app/acme/deals/d1".
    for (const QString& piece : path().split(QLatin1Char('/'), Qt::SkipEmptyParts))
        result = appendComponent(result, piece);
    return result;
}

std::optional<PlatformWebPlace::Parsed> PlatformWebPlace::parse(const QUrl& url, const std::optional<QString>& host)
{
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::nullopt;
    const QString urlHost = url.host(QUrl::FullyEncoded);
    // Compared in lower case because host names ignore case. The comparison is made only if a host
    // was passed and the address has one.
    if (host && !urlHost.isEmpty() && urlHost.toLower() != host->toLower())
        return std::nullopt;
    QStringList segments = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Must run before the organisation is taken, or a leading language segment would be mistaken
    // for it.
    while (!segments.isEmpty() && SharedRoutes::locales().contains(segments.first()))
        segments.removeFirst();
    if (segments.isEmpty())
        return std::nullopt;
    const QString organization = segments.takeFirst();
    if (SharedRoutes::reserved().contains(organization))
        return std::nullopt;
    if (auto place = fromSegments(segments))
        return Parsed {organization, *place};
    return std::nullopt;
}

std::optional<PlatformWebPlace> PlatformWebPlace::fromSegments(const QStringList& s)
{
    const qsizetype n = s.size();
    // An address with only the organisation opens home. This check also guards the s[0] access
    // below.
    if (n == 0)
        return plain(Kind::home);
    const QString& s0 = s[0];
    if (s0 == QLatin1String("w")) {
        if (n == 1)
            return plain(Kind::spaces);
        // An item needs four segments, as in "w/studio/i/42". Anything shorter or different below
        // "w/studio" opens the space itself.
        if (n >= 4 && s[2] == QLatin1String("i"))
            return item(s[1], s[3]);
        return space(s[1]);
    }
    if (s0 == QLatin1String("projects")) {
        if (n == 1)
            return plain(Kind::projects);
        return project(s[1]);
    }
    // Records come before the plain table, which looks only at the first segment: "deals/d1" is a
    // record, "deals" alone the list. "people" or "proposals" alone has no plain page and gives
    // nullopt.
    if (n >= 2) {
        if (s0 == QLatin1String("deals"))
            return record(Kind::deal, s[1]);
        if (s0 == QLatin1String("companies"))
            return record(Kind::company, s[1]);
        if (s0 == QLatin1String("people"))
            return record(Kind::person, s[1]);
        if (s0 == QLatin1String("proposals"))
            return record(Kind::proposal, s[1]);
    }
    // Alternative names that are only read; path writes "tasks" for all three.
    if (s0 == QLatin1String("my-tasks") || s0 == QLatin1String("today") || s0 == QLatin1String("planner"))
        return plain(Kind::tasks);
    if (s0 == QLatin1String("overview"))
        return plain(Kind::home);
    if (s0 == QLatin1String("content"))
        return plain(Kind::campaigns);
    // Must precede the table search, which would match "brands" and ignore the second segment.
    if (s0 == QLatin1String("brands") && n >= 2 && s[1] == QLatin1String("assets"))
        return plain(Kind::brandAssets);
    for (const auto& [k, p] : plainPaths)
        if (s0 == QLatin1String(p))
            return plain(k);
    return std::nullopt;
}

size_t qHash(const PlatformWebPlace& place, size_t seed)
{
    // Covers the same three fields as operator==, so equal places hash alike.
    return Hashing::values(seed, static_cast<int>(place.kind), place.id, place.spaceSlug);
}
