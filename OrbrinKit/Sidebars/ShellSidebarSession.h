/*
 * Passes the sidebars' session calls on to a shell session it doesn't own. Once that session is
 * destroyed the tracked pointer reads null: there is then no current organisation, and choosing or
 * signing out does nothing.
 */
#pragma once

#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"

#include <QPointer>

// The sidebars' session over the shell's session.
class ShellSidebarSession final : public SidebarSession {
public:
    explicit ShellSidebarSession(ShellSession* session) : m_session(session) { }

    std::optional<QString> currentOrgId() const override
    {
        return m_session ? m_session->currentOrgId() : std::nullopt;
    }
    void chooseOrganization(const Organization& organization) override
    {
        if (m_session)
            m_session->chooseOrganization(organization);
    }
    void signOut() override
    {
        if (m_session)
            m_session->signOut();
    }

private:
    QPointer<ShellSession> m_session;
};
