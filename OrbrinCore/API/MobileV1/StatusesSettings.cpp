/*
 * Turns a decoded statuses answer into the settings page by copying each wire status into a
 * TaskStatusDef and handing the list, with the other values, to OrgSettingsStatusesPage::make.
 */
#include "OrbrinCore/API/MobileV1/StatusesSettings.h"

namespace MobileV1::StatusesSettings {

OrgSettingsStatusesPage page(const Response& answer)
{
    QList<TaskStatusDef> statuses;
    // The braces fill TaskStatusDef by position, so the values must stay in the order it expects.
    for (const Status& s : answer.statuses)
        statuses.push_back({s.id, s.name, s.color, s.category, s.position, s.workspaceId, s.orgId});
    return OrgSettingsStatusesPage::make(answer.orgId, answer.available, statuses, answer.counts, answer.cancelled,
                                         answer.canEdit);
}

} // namespace MobileV1::StatusesSettings
