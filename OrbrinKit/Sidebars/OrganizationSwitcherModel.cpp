#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"

OrganizationSwitcherModel::OrganizationSwitcherModel(Workplace workplace, SidebarSession* session,
                                                     SidebarNavigation* navigation)
    : m_workplace(std::move(workplace)), m_session(session), m_navigation(navigation)
{
}

QList<Organization> OrganizationSwitcherModel::topLevel() const
{
    QList<Organization> out;
    for (const Organization& org : m_workplace.account.orgs)
        if (!org.parentId || !m_workplace.account.org(*org.parentId))
            out.append(org);
    return out;
}

QList<Organization> OrganizationSwitcherModel::clients(const QString& orgId) const
{
    QList<Organization> out;
    for (const Organization& org : m_workplace.account.orgs)
        if (org.parentId == orgId)
            out.append(org);
    return out;
}

QList<OrganizationSwitcherModel::Entry> OrganizationSwitcherModel::entries() const
{
    const std::optional<QString> current = m_session ? m_session->currentOrgId() : std::nullopt;
    QList<Entry> out;
    for (const Organization& top : topLevel()) {
        out.append({top, false, current == top.id});
        for (const Organization& client : clients(top.id))
            out.append({client, true, current == client.id});
    }
    return out;
}

void OrganizationSwitcherModel::switchTo(const QString& orgId)
{
    if (!m_session)
        return;
    if (m_session->currentOrgId() == orgId)
        return;
    const auto org = m_workplace.account.org(orgId);
    if (!org)
        return;
    m_session->chooseOrganization(*org);
    if (m_navigation)
        m_navigation->switchOrganization();
}
