/*
 * Derives the rows of the spaces sidebar on demand. No row is stored: each call reads the library,
 * the workplace and the navigation as they stand, and changed() tells listeners to ask again.
 * groups(), submit() and showsNoMatch() all build on entries(), so they agree on which spaces
 * match a search. Until the library has loaded, counts are absent and the right to manage spaces
 * is judged from the workplace.
 */
#include "OrbrinKit/Sidebars/SpacesSidebarModel.h"

#include "OrbrinCore/Localisation/L10n/BrandAssets.h"
#include "OrbrinCore/Localisation/L10n/FileReview.h"
#include "OrbrinCore/Localisation/L10n/Onboarding.h"
#include "OrbrinCore/Localisation/L10n/StructureNav.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

using L10nTable::literal;

const QCollator& nameOrder()
{
    // Built on the first call and kept, so a default locale set later has no effect on the order.
    static const QCollator collator = [] {
        QLocale locale;
        // The C locale carries no language's sorting rules, so English stands in for it.
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator c(locale);
        // Digits compare as numbers: "Space 2" sorts before "Space 10".
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// Icons outside this list stay plain even when their row is the current place.
bool hasFilledVariant(const QString& icon)
{
    return icon == QLatin1String("flag") || icon == QLatin1String("star") || icon == QLatin1String("users");
}

} // namespace

SpacesSidebarModel::SpacesSidebarModel(Workplace workplace, SpacesLibraryModel* library,
                                       SidebarNavigation* navigation, QObject* parent)
    : QObject(parent), m_workplace(std::move(workplace)), m_library(library), m_navigation(navigation)
{
    if (m_library)
        connect(m_library, &SpacesLibraryModel::changed, this, &SpacesSidebarModel::changed);
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &SpacesSidebarModel::changed);
}

bool SpacesSidebarModel::managesSpaces() const
{
    // The library decides only once loaded; before that, being staff in one active space is
    // enough, so the manager rows need not wait for the fetch.
    if (m_library && m_library->loaded())
        return m_library->managesSpaces();
    const auto spaces = m_workplace.activeSpaces();
    return std::any_of(spaces.begin(), spaces.end(), [](const Space& s) { return s.isStaff; });
}

bool SpacesSidebarModel::filled(const SidebarRoute& route, const QString& icon) const
{
    return m_navigation && m_navigation->current() == route && hasFilledVariant(icon);
}

QList<SpacesSidebarModel::Shelf> SpacesSidebarModel::shelves(const QString& query) const
{
    const bool loaded = m_library && m_library->loaded();
    const auto active = m_library ? m_library->activeSpaces() : QList<SpacesCard> {};
    // Gives no value rather than 0 while loading, because a library taken from the process cache
    // may already hold cards that are out of date.
    const auto count = [&](auto predicate) -> std::optional<int> {
        if (!loaded)
            return std::nullopt;
        return int(std::count_if(active.begin(), active.end(), predicate));
    };
    QList<Shelf> out;
    const auto add = [&](SidebarRoute route, const char* name, const char* icon, std::optional<int> n) {
        Shelf shelf {std::move(route), literal(name), QString::fromLatin1(icon), n, false};
        // Reads the route from the shelf, since the parameter has just been moved from.
        shelf.filled = filled(shelf.route, shelf.icon);
        out.append(shelf);
    };
    add(SidebarRoute::spacesLibrary(), "Všechny prostory", "layers", count([](const SpacesCard&) { return true; }));
    // Cards without a project are left out, as are finished ones: of three projects with one
    // completed, the count is 2.
    add(SidebarRoute::projects(), "Projekty", "flag", count([](const SpacesCard& c) {
            return c.project && c.project->status != QLatin1String("completed")
                && c.project->status != QLatin1String("cancelled");
        }));
    add(SidebarRoute::spacesShelf(QStringLiteral("recent")), "Nedávné", "history", std::nullopt);
    // Favourite spaces and favourite items share one number: 2 spaces and 3 items show 5. A value
    // here implies a loaded library, so m_library can be dereferenced on the next line.
    auto favourites = count([](const SpacesCard& c) { return c.favorite; });
    if (favourites && m_library->library())
        *favourites += m_library->library()->favoriteItems;
    add(SidebarRoute::spacesShelf(QStringLiteral("favorites")), "Oblíbené", "star", favourites);
    if (managesSpaces()) {
        // Counts client spaces with at least one guest; a client space without guests is not
        // shared yet.
        add(SidebarRoute::spacesShelf(QStringLiteral("shared")), "Sdílené s klienty", "users",
            count([](const SpacesCard& c) { return c.kind == SpaceKind::client && !c.guests.isEmpty(); }));
        add(SidebarRoute::spacesShelf(QStringLiteral("templates")), "Šablony prostorů", "copy",
            loaded ? std::optional<int>(int(m_library->templates().size())) : std::nullopt);
    }
    // Filtering comes last and tests the displayed name, so a shelf keeps its count and its
    // relative order during a search.
    const QString q = query.trimmed();
    if (q.isEmpty())
        return out;
    QList<Shelf> kept;
    for (const auto& shelf : out)
        if (sidebarMatches(shelf.name, q))
            kept.append(shelf);
    return kept;
}

QList<SidebarSpaceEntry> SpacesSidebarModel::entries(const QString& query) const
{
    const auto all = SidebarSpaceEntry::build(m_library, m_workplace);
    const QString q = query.trimmed();
    if (q.isEmpty())
        return all;
    QList<SidebarSpaceEntry> out;
    // A space is also found by its client's name, even when its own name does not match.
    for (const auto& e : all)
        if (sidebarMatches(e.name, q) || (e.client && sidebarMatches(*e.client, q)))
            out.append(e);
    return out;
}

QList<SpacesSidebarModel::Group> SpacesSidebarModel::groups(const QString& query) const
{
    const auto matching = entries(query);
    QList<Group> out;
    // This list fixes the order of the groups, and a kind missing from it would not appear at all.
    for (const SpaceKind kind : {SpaceKind::client, SpaceKind::internal, SpaceKind::personal}) {
        Group group;
        group.kind = kind;
        for (const auto& e : matching)
            if (e.kind == kind)
                group.entries.append(e);
        if (group.entries.isEmpty())
            continue;
        // Stable, so names the collator holds equal, such as "Alfa" and "alfa", keep their source
        // order.
        std::stable_sort(group.entries.begin(), group.entries.end(),
                         [](const SidebarSpaceEntry& a, const SidebarSpaceEntry& b) {
                             return nameOrder().compare(a.name, b.name) < 0;
                         });
        switch (kind) {
        case SpaceKind::client: group.title = L10n::StructureNav::clients(); break;
        case SpaceKind::internal: group.title = L10n::FileReview::internal(); break;
        case SpaceKind::personal: group.title = L10n::Onboarding::personalDefault(); break;
        }
        out.append(group);
    }
    return out;
}

int SpacesSidebarModel::archivedCount() const
{
    // Works from the library's cards without asking loaded(), so a cached library gives a count
    // before the fetch ends.
    if (!m_library)
        return 0;
    const auto all = m_library->allSpaces();
    return int(std::count_if(all.begin(), all.end(), [](const SpacesCard& c) { return c.archivedAt.has_value(); }));
}

bool SpacesSidebarModel::showsNoMatch(const QString& query) const
{
    // The archived and new space rows need no test here, because both are hidden while a search is
    // typed.
    return !query.trimmed().isEmpty() && entries(query).isEmpty() && shelves(query).isEmpty();
}

bool SpacesSidebarModel::showsNewSpace(const QString& query) const
{
    return query.trimmed().isEmpty() && m_library && m_library->canCreate();
}

std::optional<SpacesSidebarModel::Shelf> SpacesSidebarModel::archivedItem(const QString& query) const
{
    const int archived = archivedCount();
    // Shown only outside a search, to people who manage spaces, and when there is something
    // archived.
    if (!query.trimmed().isEmpty() || archived <= 0 || !managesSpaces())
        return std::nullopt;
    Shelf item {SidebarRoute::spacesShelf(QStringLiteral("archived")), L10n::BrandAssets::archived(), QStringLiteral("archive"),
                archived, false};
    item.filled = filled(item.route, item.icon);
    return item;
}

std::optional<SidebarRoute> SpacesSidebarModel::submit(const QString& query) const
{
    const auto matching = entries(query);
    if (matching.isEmpty())
        return std::nullopt;
    // Source order can differ from the top row of groups(), which sorts by name.
    return SidebarRoute::space(matching.first().id);
}

QCoro::Task<> SpacesSidebarModel::appear()
{
    // A cached library does not count as loaded, so the first appearance still fetches. A failure
    // with no library to fall back on leaves loaded() false, and the next appearance tries again.
    if (m_library && !m_library->loaded())
        co_await m_library->load();
}
