/*
 * Turns the navigator's route and page space into a sidebar place and keeps the search state
 * beside it. Navigator signals and new app lists both end in follow(), which resolves the place
 * again and emits only when it differs.
 */
#include "OrbrinKit/Sidebars/SidebarFrameModel.h"

SidebarFrameModel::SidebarFrameModel(SidebarNavigation* navigation, QList<AvailableApp> apps, QObject* parent)
    : QObject(parent), m_navigation(navigation), m_apps(std::move(apps))
{
    if (m_navigation) {
        connect(m_navigation, &SidebarNavigation::changed, this, &SidebarFrameModel::navigationChanged);
        m_lastRoute = m_navigation->current();
        m_lastPageSpace = m_navigation->pageSpaceId();
    }
    // Nothing can be connected during construction, so a view must read place() for the starting
    // state.
    follow(false);
}

std::optional<AvailableApp> SidebarFrameModel::shownApp() const
{
    if (m_place.kind != SidebarPlace::Kind::app)
        return std::nullopt;
    for (const AvailableApp& app : m_apps)
        if (app.app == m_place.app)
            return app;
    return std::nullopt;
}

void SidebarFrameModel::setSearch(SidebarSearch search)
{
    if (m_search == search)
        return;
    m_search = std::move(search);
    emit searchChanged();
}

void SidebarFrameModel::setQuery(const QString& query)
{
    setSearch({query, m_search.submits});
}

void SidebarFrameModel::submit()
{
    // The counter makes repeated submits of the same query differ, say 1 then 2, so setSearch()
    // doesn't drop the second as unchanged.
    setSearch({m_search.query, m_search.submits + 1});
}

void SidebarFrameModel::setApps(QList<AvailableApp> apps)
{
    m_apps = std::move(apps);
    // Resolving depends on the app list, so the place can change without any navigation.
    follow(true);
}

void SidebarFrameModel::follow(bool animated)
{
    if (!m_navigation)
        return;
    const SidebarRoute route = m_navigation->current();
    const SidebarPlace next = SidebarPlace::resolve(route, m_navigation->pageSpaceId(), m_apps);
    if (next == m_place)
        return;
    // An item opened from a space keeps the space until its page reports its space.
    if (route.kind == SidebarRoute::Kind::item && next.kind == SidebarPlace::Kind::organization
        && m_place.kind == SidebarPlace::Kind::space)
        return;
    // Equal depth counts as deeper; an unanimated change keeps the previous direction.
    if (animated)
        m_deeper = next.depth() >= m_place.depth();
    m_place = next;
    if (!m_search.query.isEmpty()) {
        m_search.query.clear();
        emit searchChanged();
    }
    emit placeChanged(animated);
}

void SidebarFrameModel::navigationChanged()
{
    const SidebarRoute route = m_navigation->current();
    const std::optional<QString> pageSpace = m_navigation->pageSpaceId();
    const bool animated = route != m_lastRoute || pageSpace != m_lastPageSpace;
    m_lastRoute = route;
    m_lastPageSpace = pageSpace;
    follow(animated);
}
