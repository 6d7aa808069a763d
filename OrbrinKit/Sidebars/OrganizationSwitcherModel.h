#pragma once

#include "OrbrinKit/Sidebars/SidebarNavigation.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

// The organisation menu at the top of the sidebar: the account's top-level
// organisations with their client organisations, the member counts of the
// top-level ones, switching, a new organisation and signing out.
class OrganizationSwitcherModel final : public QObject {
    Q_OBJECT

public:
    struct Entry {
        Organization organization;
        bool client = false;
        bool current = false;
        // The parent's name, for a client organisation.
        std::optional<QString> parentName;
        bool operator==(const Entry&) const = default;
    };

    OrganizationSwitcherModel(Workplace workplace, SidebarSession* session, SidebarNavigation* navigation,
                              QObject* parent = nullptr);

    const Workplace& workplace() const { return m_workplace; }

    // Organisations of the account whose parent is none or not the account's, in stored order.
    QList<Organization> topLevel() const;
    QList<Organization> clients(const QString& orgId) const;
    // Each top-level organisation followed by its clients; `current` marks
    // the session's current organisation, none without a current id.
    QList<Entry> entries() const;
    // The member count of a top-level organisation, else "Organisation";
    // "Client of" the parent for a client.
    QString subtitle(const Entry& entry) const;
    // A client organisation without a logo path shows the coloured client
    // tile; every other row the organisation's tile.
    static bool showsClientTile(const Entry& entry);

    // Active members per top-level organisation, from the first fetch that found any.
    const QHash<QString, int>& members() const { return m_members; }
    // The menu opened or closed. On opening, while no counts are known, the
    // top-level organisations are counted; a failure or an empty answer keeps
    // the counts empty so that the next opening asks again.
    QCoro::Task<> setOpen(bool open);
    bool isOpen() const { return m_open; }

    // Switches the session to the organisation; nothing for the current one.
    void switchTo(const QString& orgId);
    // Shows the sheet that creates an organisation.
    void createOrganization();
    void signOut();

signals:
    void membersChanged();

private:
    static QCoro::Task<> countMembers(QPointer<OrganizationSwitcherModel> self);

    Workplace m_workplace;
    SidebarSession* m_session;
    QPointer<SidebarNavigation> m_navigation;
    QHash<QString, int> m_members;
    bool m_open = false;
};
