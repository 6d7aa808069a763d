#pragma once

#include "OrbrinKit/Sidebars/SidebarNavigation.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QList>
#include <QPointer>

// The organisation menu at the top of the sidebar: the account's top-level
// organisations with their client organisations, and switching between them.
class OrganizationSwitcherModel {
public:
    struct Entry {
        Organization organization;
        bool client = false;
        bool current = false;
        bool operator==(const Entry&) const = default;
    };

    OrganizationSwitcherModel(Workplace workplace, SidebarSession* session, SidebarNavigation* navigation);

    // Organisations without a parent of the account, in stored order.
    QList<Organization> topLevel() const;
    QList<Organization> clients(const QString& orgId) const;
    // Each top-level organisation followed by its clients.
    QList<Entry> entries() const;
    // Switches the session to the organisation; nothing for the current one.
    void switchTo(const QString& orgId);

private:
    Workplace m_workplace;
    SidebarSession* m_session;
    QPointer<SidebarNavigation> m_navigation;
};
