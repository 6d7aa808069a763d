/*
 * Holds the path tables of the web application and finds the route pattern that serves a path.
 * match takes the segments below an organisation slug, tries the patterns from the top of the
 * table through matchPattern, and returns the first hit together with the values its placeholders
 * captured. The set versions of the locale and reserved lists are built from the list versions,
 * for quick membership tests. The tables and sets are function-local statics, built on first use
 * and then handed out by reference.
 */
#include "OrbrinCore/Navigation/SharedRoutes.h"

namespace SharedSpec {

// A part that starts with "$" stands for one path segment, and other parts must be equal to
// theirs. Entry order matters, because match stops at the first pattern that fits: a new entry can
// take over paths from entries below it.
const QStringList& routes()
{
    static const QStringList table {
        QString(), "ads", "automations", "automations/$automationId", "brand-assets", "brands", "brands/$brandId",
        "brands/$brandId/ai", "brands/$brandId/assets", "brands/$brandId/audience", "brands/$brandId/colors",
        "brands/$brandId/compliance", "brands/$brandId/creatives", "brands/$brandId/creatives/$itemId",
        "brands/$brandId/documents", "brands/$brandId/documents/$outputId", "brands/$brandId/export",
        "brands/$brandId/generator", "brands/$brandId/generator/$outputId", "brands/$brandId/graphics",
        "brands/$brandId/layout", "brands/$brandId/logo", "brands/$brandId/motion", "brands/$brandId/photography",
        "brands/$brandId/sharing", "brands/$brandId/skills", "brands/$brandId/strategy", "brands/$brandId/templates",
        "brands/$brandId/typography", "brands/$brandId/versions", "brands/$brandId/voice", "brands/archived",
        "brands/assets", "brands/checks",
        "calendar", "campaigns", "chat", "companies", "companies/$companyId", "contacts", "content", "deals",
        "deals/$dealId", "favorites", "finances", "getting-started", "home", "inbox", "more", "my-tasks",
        "overview", "people/$personId", "planner", "projects", "projects/$projectId", "proposals/$proposalId",
        "reports", "review",
        "settings", "settings/appearance", "settings/calendar", "settings/fields", "settings/integrations",
        "settings/integrations/$key", "settings/members", "settings/members/roles", "settings/modules",
        "settings/modules/$module", "settings/modules/deals/pipeline", "settings/modules/tasks/automations",
        "settings/modules/tasks/automations/$automationId", "settings/modules/tasks/fields",
        "settings/modules/tasks/statuses", "settings/modules/tasks/templates", "settings/notifications",
        "settings/organization", "settings/profile", "settings/security", "settings/templates",
        "spaces", "spaces/archived", "spaces/favorites", "spaces/projects", "spaces/recent", "spaces/shared",
        "spaces/templates", "tasks", "templates", "time", "today", "trash",
        "w/$wsSlug", "w/$wsSlug/board", "w/$wsSlug/calendar", "w/$wsSlug/chat", "w/$wsSlug/e/$eventId",
        "w/$wsSlug/files", "w/$wsSlug/i/$itemId", "w/$wsSlug/people", "w/$wsSlug/settings", "w/$wsSlug/t/$seq",
        "w/$wsSlug/tasks", "w/$wsSlug/trash",
    };
    return table;
}

// The codes of locales() are listed here too, so a leading language code is not read as an
// organisation slug; a new locale belongs in both lists. Words such as "inbox" and "settings" are
// also route patterns, but those apply one level lower, after the slug.
const QStringList& reservedSegments()
{
    static const QStringList list {
        ".well-known", "_serverFn", "about", "account", "admin", "ai", "api", "app", "assets", "auth", "b", "blog",
        "careers", "changelog", "contact", "cookies", "cs", "customers", "demo", "docs", "download", "dpa", "en",
        "faq", "favicon", "favorites", "features", "forgot-password", "help", "home", "icon", "inbox", "integrace",
        "invite", "legal", "llms", "llms.txt", "login", "mac", "manifest.webmanifest", "mcp", "my-tasks", "oauth",
        "onboarding", "opengraph-image", "press", "pricing", "privacy", "product", "proposal", "reset-password",
        "robots", "robots.txt", "security", "settings", "share", "shared", "signup", "sitemap", "sitemap.xml",
        "solutions", "status", "support", "templates", "terms", "two-factor", "two-factor-setup", "workspaces",
        "www",
    };
    return list;
}

const QStringList& locales()
{
    static const QStringList list {"cs", "en"};
    return list;
}

} // namespace SharedSpec

namespace SharedRoutes {

const QSet<QString>& locales()
{
    // Both iterators must come from the same list. They do, because the function returns a
    // reference to one static object.
    static const QSet<QString> set(SharedSpec::locales().begin(), SharedSpec::locales().end());
    return set;
}

const QSet<QString>& reserved()
{
    static const QSet<QString> set(SharedSpec::reservedSegments().begin(), SharedSpec::reservedSegments().end());
    return set;
}

namespace {

std::optional<Match> matchPattern(const QString& pattern, const QStringList& segments)
{
    const QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Match result {pattern, {}};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Tested before the general "$name" case, which would also accept a bare "$" and store it
        // under an empty name.
        if (part == QLatin1String("$")) {
            if (i >= segments.size())
                return std::nullopt;
            // Takes the whole rest of the path, at least one segment: a pattern "a/$" with the
            // segments a, b, c gives "$" = "b/c".
            result.params.insert(QStringLiteral("$"), segments.mid(i).join(QLatin1Char('/')));
            return result;
        }
        if (i >= segments.size())
            return std::nullopt;
        if (part.startsWith(QLatin1Char('$'))) {
            if (segments[i].isEmpty())
                return std::nullopt;
            // The name is stored without its "$": "deals/$dealId" with the segments deals, 42
            // gives dealId = "42".
            result.params.insert(part.mid(1), segments[i]);
        } else if (part != segments[i]) {
            return std::nullopt;
        }
    }
    // The loop has already refused paths that are too short; this refuses those that are too long,
    // such as tasks, 42 against "tasks".
    if (parts.size() != segments.size())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<Match> match(const QStringList& segments)
{
    for (const QString& pattern : SharedSpec::routes())
        if (auto found = matchPattern(pattern, segments))
            return found;
    return std::nullopt;
}

} // namespace SharedRoutes
