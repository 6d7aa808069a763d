/*
 * Holds single shared values for links and CRM records passed between parts of the shell, and
 * stays silent when setting or clearing them would change nothing.
 */
#include "OrbrinKit/Shell/SharedLinks.h"

InvitationLinks& InvitationLinks::shared()
{
    static InvitationLinks links;
    return links;
}

void InvitationLinks::setToken(std::optional<QString> token)
{
    if (token == m_token)
        return;
    m_token = std::move(token);
    emit changed();
}

CRMHandoff& CRMHandoff::shared()
{
    static CRMHandoff handoff;
    return handoff;
}

void CRMHandoff::clear()
{
    if (!deal && !company && !contact)
        return;
    deal.reset();
    company.reset();
    contact.reset();
    emit changed();
}
