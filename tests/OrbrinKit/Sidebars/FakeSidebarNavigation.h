/*
 * Stands in for the navigator in sidebar tests: a test sets the route, runs a model and reads back
 * the calls it made. Calls to go and setPageSpace emit changed, while a direct write to route or
 * pageSpace stays silent.
 */
#pragma once

#include "OrbrinKit/Sidebars/SidebarNavigation.h"

#include <QList>

// A navigator of one tab: `go` moves the current place and clears the page space.
class FakeSidebarNavigation final : public SidebarNavigation {
public:
    SidebarRoute route;
    std::optional<QString> pageSpace;
    QList<SidebarRoute> opened;
    QList<SidebarRoute> gone;

    SidebarRoute current() const override { return route; }
    std::optional<QString> pageSpaceId() const override { return pageSpace; }
    void go(const SidebarRoute& next) override
    {
        gone.append(next);
        route = next;
        pageSpace.reset();
        // Sent last, so a slot that asks for current or pageSpaceId already sees the new place.
        emit changed();
    }
    void openTab(const SidebarRoute& next) override { opened.append(next); }
    int switches = 0;
    void switchOrganization() override { ++switches; }
    int creates = 0;
    void createOrganization() override { ++creates; }
    QStringList newTasks;
    void newTaskInSpace(const QString& spaceId) override { newTasks.append(spaceId); }
    void setPageSpace(std::optional<QString> id)
    {
        pageSpace = std::move(id);
        emit changed();
    }
};
