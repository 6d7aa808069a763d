#pragma once

#include "OrbrinKit/Sidebars/SidebarPlace.h"

#include <QObject>
#include <QPointer>

// The sidebar frame: follows the navigator from place to place and holds the
// shared search field's state. The frame never chooses a place itself.
class SidebarFrameModel : public QObject {
    Q_OBJECT

public:
    SidebarFrameModel(SidebarNavigation* navigation, QList<AvailableApp> apps, QObject* parent = nullptr);

    const SidebarPlace& place() const { return m_place; }
    // Whether the last change went at least as deep as before (the push edge).
    bool deeper() const { return m_deeper; }
    const SidebarSearch& search() const { return m_search; }
    const QList<AvailableApp>& apps() const { return m_apps; }
    // The app of an app place, when it is still available.
    std::optional<AvailableApp> shownApp() const;

    void setSearch(SidebarSearch search);
    void setQuery(const QString& query);
    void submit();
    void setApps(QList<AvailableApp> apps);

    // Syncs with the navigator; `animated` only says how the view shows it.
    void follow(bool animated);

signals:
    // A new place; `animated` false for the first sync.
    void placeChanged(bool animated);
    void searchChanged();

private:
    void navigationChanged();

    QPointer<SidebarNavigation> m_navigation;
    QList<AvailableApp> m_apps;
    SidebarPlace m_place;
    bool m_deeper = true;
    SidebarSearch m_search;
    std::optional<SidebarRoute> m_lastRoute;
    std::optional<QString> m_lastPageSpace;
};
