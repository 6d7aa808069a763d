/*
 * Puts task statuses into one fixed order, in place.
 */
#include "OrbrinCore/Tasks/TaskStatusDef.h"

#include <algorithm>

namespace OrgSettingsStatuses {

void sorted(QList<TaskStatusDef>& statuses)
{
    std::stable_sort(statuses.begin(), statuses.end(), [](const TaskStatusDef& a, const TaskStatusDef& b) {
        // Compares enum values, so the declaration order of TaskCategory is the sort order.
        if (a.category != b.category)
            return static_cast<int>(a.category) < static_cast<int>(b.category);
        if (a.position != b.position)
            return a.position < b.position;
        // Settles equal positions, so the result does not depend on the input order.
        return a.id < b.id;
    });
}

} // namespace OrgSettingsStatuses
