/*
 * Translates between the navigator's destinations and the simpler routes that sidebars compare and
 * open. route() maps a destination to the place a sidebar highlights, and destination() maps a
 * clicked route back to a page; the two are not exact inverses, because several detail pages share
 * one route. Reads go through current() and pageSpaceId(), and commands are passed to the
 * navigator. The changed signal is sent only when one of those two reads gives a new value. If the
 * navigator is gone, reads return empty values and commands do nothing.
 */
#include "OrbrinKit/Sidebars/NavigatorSidebarNavigation.h"

#include "OrbrinKit/Shell/Navigator.h"

namespace {

using K = Destination::Kind;

// Covers the kinds that stand for a whole module. The empty result for the rest lets route() go on
// to a top-level route.
std::optional<MoreItem> plainModule(K kind)
{
    switch (kind) {
    case K::deals: return MoreItem::deals;
    case K::companies: return MoreItem::companies;
    case K::contacts: return MoreItem::contacts;
    case K::finances: return MoreItem::finances;
    case K::time: return MoreItem::time;
    case K::automations: return MoreItem::automations;
    case K::ads: return MoreItem::ads;
    case K::brands: return MoreItem::brands;
    case K::campaigns: return MoreItem::campaigns;
    case K::brandAssets: return MoreItem::brandAssets;
    default: return std::nullopt;
    }
}

// Searches the plain kinds backwards, from kind to name. A kind that is not in the table is called
// "home".
QString plainName(K kind)
{
    for (const auto& [name, k] : Destination::plainKinds())
        if (k == kind)
            return QString::fromLatin1(name);
    return QStringLiteral("home");
}

// Builds a route for a page without a row of its own. The module, when given, still tells a
// sidebar which area the page belongs to.
SidebarRoute other(QString name, std::optional<MoreItem> module)
{
    return {SidebarRoute::Kind::other, std::move(name), {}, module};
}

} // namespace

NavigatorSidebarNavigation::NavigatorSidebarNavigation(Navigator* navigator, QObject* parent)
    : SidebarNavigation(parent), m_navigator(navigator)
{
    if (!m_navigator)
        return;
    // The starting values are stored before connecting. Otherwise the first report would be
    // compared with an empty route and passed on even if neither value had moved.
    m_lastRoute = current();
    m_lastPageSpace = pageSpaceId();
    // The navigator reports every observed value; pass on only what the sidebars read.
    connect(m_navigator, &Navigator::changed, this, [this] {
        const SidebarRoute now = current();
        const std::optional<QString> space = pageSpaceId();
        if (now == m_lastRoute && space == m_lastPageSpace)
            return;
        // Stored before the signal goes out, so a listener that navigates at once is compared with
        // the new place and not with the old one.
        m_lastRoute = now;
        m_lastPageSpace = space;
        emit changed();
    });
}

// Kinds that carry a nested route are resolved inside the switch, where an absent nested route
// leads to that kind's general entry. The remaining kinds leave the switch and become a module or
// a top-level page.
SidebarRoute NavigatorSidebarNavigation::route(const Destination& d)
{
    switch (d.kind) {
    case K::space: return SidebarRoute::space(d.id());
    case K::item: return SidebarRoute::item(d.id());
    case K::spaces: return {SidebarRoute::Kind::spacesLibrary, QStringLiteral("spaces"), {}, MoreItem::spaces};
    case K::projects: return {SidebarRoute::Kind::spacesLibrary, QStringLiteral("projects"), {}, MoreItem::projects};
    case K::project: return {SidebarRoute::Kind::spacesLibrary, QStringLiteral("project.") + d.id(), {}, std::nullopt};
    case K::spacesMore: {
        const SpacesRoute* r = d.route<SpacesRoute>();
        if (r && r->kind == SpacesRoute::Kind::section) {
            // The overview section is the space's own page, so it gets the plain space route and
            // selects the same row as K::space does.
            if (r->sectionValue == SpaceSection::overview)
                return SidebarRoute::space(r->spaceId);
            return SidebarRoute::spaceSection(r->spaceId, EnumText::raw(r->sectionValue));
        }
        // An event has no section of its own and is shown under its space's calendar.
        if (r && r->kind == SpacesRoute::Kind::event)
            return SidebarRoute::spaceSection(r->spaceId, QStringLiteral("calendar"));
        if (r && r->kind == SpacesRoute::Kind::shelf)
            return SidebarRoute::spacesShelf(EnumText::raw(r->shelfValue));
        return {SidebarRoute::Kind::spacesLibrary, QStringLiteral("spacesMore"), {}, std::nullopt};
    }
    case K::brand: {
        const BrandRoute* r = d.route<BrandRoute>();
        if (r && r->kind == BrandRoute::Kind::brand)
            return SidebarRoute::brand(r->id, EnumText::raw(r->section), r->detail);
        // Brand routes that are not about one brand all lead to the checks.
        return SidebarRoute::brandChecks();
    }
    case K::crmMore: {
        const CRMRoute* r = d.route<CRMRoute>();
        // Company and person pages belong to their own modules; every other CRM page counts as
        // deals.
        if (r && r->kind == CRMRoute::Kind::company)
            return other(QStringLiteral("crm"), MoreItem::companies);
        if (r && r->kind == CRMRoute::Kind::person)
            return other(QStringLiteral("crm"), MoreItem::contacts);
        return other(QStringLiteral("crm"), MoreItem::deals);
    }
    case K::work: {
        const WorkRoute* r = d.route<WorkRoute>();
        if (!r)
            return other(QStringLiteral("work"), std::nullopt);
        switch (r->kind) {
        case WorkRoute::Kind::financeProject: return other(QStringLiteral("work"), MoreItem::finances);
        case WorkRoute::Kind::timeMonth:
        case WorkRoute::Kind::timeEntries:
        case WorkRoute::Kind::timeTeam:
        case WorkRoute::Kind::timeRates: return other(QStringLiteral("work"), MoreItem::time);
        default: return other(QStringLiteral("work"), std::nullopt);
        }
    }
    case K::marketing: {
        const MarketingRoute* r = d.route<MarketingRoute>();
        if (r && r->kind == MarketingRoute::Kind::adAccounts)
            return other(QStringLiteral("marketing"), MoreItem::ads);
        return other(QStringLiteral("marketing"), MoreItem::automations);
    }
    // These pages keep their plain name but carry no module, so no app is highlighted for them.
    case K::task:
    case K::personal: return other(plainName(d.kind), std::nullopt);
    default: break;
    }
    // Modules are tried before top-level names, so K::deals becomes a module route, which carries
    // the MoreItem that selection looks for.
    if (auto module = plainModule(d.kind))
        return SidebarRoute::moduleItem(*module);
    return SidebarRoute::top(plainName(d.kind));
}

// Section texts that are not recognised fall back to the overview, and a route that matches no
// page ends at home, so there is a destination for any input.
Destination NavigatorSidebarNavigation::destination(const SidebarRoute& route)
{
    switch (route.kind) {
    case SidebarRoute::Kind::space: return Destination::space(route.id);
    case SidebarRoute::Kind::item: return Destination::item(route.id);
    case SidebarRoute::Kind::spaceSection:
        return Destination::spacesMore(SpacesRoute::section(
            route.id, EnumText::from<SpaceSection>(route.section).value_or(SpaceSection::overview)));
    case SidebarRoute::Kind::brand:
        return Destination::brand(BrandRoute::brand(
            route.id, EnumText::from<BrandSection>(route.section).value_or(BrandSection::overview), route.detail));
    case SidebarRoute::Kind::spacesLibrary:
        if (route.id.startsWith(QLatin1String("shelf."))) {
            // mid(6) drops the six characters of "shelf.", so "shelf.x" is looked up as "x". An
            // unknown shelf goes on to the line below and opens the spaces page.
            if (auto shelf = EnumText::from<SpacesShelf>(QStringView(route.id).mid(6)))
                return Destination::spacesMore(SpacesRoute::shelf(*shelf));
        }
        return route.id == QLatin1String("projects") ? Destination(K::projects) : Destination(K::spaces);
    case SidebarRoute::Kind::module:
        // A module route without a module leaves the switch and ends at home.
        if (route.module)
            return destinationForMoreItem(*route.module);
        break;
    case SidebarRoute::Kind::top:
        for (const auto& [name, k] : Destination::plainKinds())
            if (route.id == QLatin1String(name))
                return Destination(k);
        break;
    case SidebarRoute::Kind::other:
        // The whole route is compared, not just its kind. Other routes of this kind, such as the
        // "crm" ones made above, only describe a place and lead home when opened.
        if (route == SidebarRoute::brandChecks())
            return Destination::brand(BrandRoute::checks());
        break;
    }
    return Destination(K::home);
}

SidebarRoute NavigatorSidebarNavigation::current() const
{
    return m_navigator ? route(m_navigator->currentDestination()) : SidebarRoute {};
}

std::optional<QString> NavigatorSidebarNavigation::pageSpaceId() const
{
    return m_navigator ? m_navigator->pageSpaceId() : std::nullopt;
}

void NavigatorSidebarNavigation::go(const SidebarRoute& target)
{
    if (m_navigator)
        m_navigator->go(destination(target));
}

void NavigatorSidebarNavigation::openTab(const SidebarRoute& target)
{
    if (m_navigator)
        m_navigator->openTab(destination(target));
}

void NavigatorSidebarNavigation::switchOrganization()
{
    if (m_navigator)
        m_navigator->switchOrganization();
}

void NavigatorSidebarNavigation::createOrganization()
{
    if (m_navigator)
        m_navigator->setOrganizationSheet(OrganizationSheet::create);
}

void NavigatorSidebarNavigation::newTaskInSpace(const QString& spaceId)
{
    if (!m_navigator)
        return;
    Navigator::NewTaskRequest request;
    // A new random id for each call keeps two requests for the same space distinct.
    request.id = QUuid::createUuid();
    request.spaceId = spaceId;
    m_navigator->setNewTask(std::move(request));
}
