/*
 * Holds one process-wide settings request and announces real changes to its pane or counter.
 */
#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"

OrgSettingsRequest& OrgSettingsRequest::shared()
{
    static OrgSettingsRequest* instance = new OrgSettingsRequest;
    return *instance;
}

void OrgSettingsRequest::setPane(OrgSettingsSection pane)
{
    if (m_pane == pane)
        return;
    m_pane = pane;
    emit changed();
}

void OrgSettingsRequest::setVersion(qint64 version)
{
    if (m_version == version)
        return;
    m_version = version;
    emit changed();
}

void OrgSettingsRequest::request(OrgSettingsSection pane)
{
    setPane(pane);
    // Asking for a different pane emits changed() twice, the first time with the old version.
    setVersion(m_version + 1);
}
