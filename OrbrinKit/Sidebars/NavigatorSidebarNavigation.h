/*
 * Lets sidebar models work against the SidebarNavigation interface while the calls end up in a
 * Navigator that this class does not own.
 */
#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"

#include <QPointer>

class Navigator;

// The sidebars' navigation over the main window's navigator.
class NavigatorSidebarNavigation final : public SidebarNavigation {
    Q_OBJECT

public:
    explicit NavigatorSidebarNavigation(Navigator* navigator, QObject* parent = nullptr);

    static SidebarRoute route(const Destination& destination);
    static Destination destination(const SidebarRoute& route);

    SidebarRoute current() const override;
    std::optional<QString> pageSpaceId() const override;
    void go(const SidebarRoute& route) override;
    void openTab(const SidebarRoute& route) override;
    void switchOrganization() override;
    void createOrganization() override;
    void newTaskInSpace(const QString& spaceId) override;

private:
    QPointer<Navigator> m_navigator;
    // The last values passed on; a navigator report that leaves both this route and the page space
    // unchanged is dropped.
    SidebarRoute m_lastRoute;
    std::optional<QString> m_lastPageSpace;
};
