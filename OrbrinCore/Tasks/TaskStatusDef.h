#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

enum class TaskCategory { open, inProgress, blocked, done };

constexpr auto enumTexts(TaskCategory)
{
    using C = TaskCategory;
    return std::to_array<EnumEntry<C>>(
        {{C::open, "open"}, {C::inProgress, "in_progress"}, {C::blocked, "blocked"}, {C::done, "done"}});
}

// One task status of an organisation; `position` is an order key.
struct TaskStatusDef {
    QString id;
    std::optional<QString> name;
    std::optional<LabelColor> color;
    TaskCategory category = TaskCategory::open;
    QString position;
    std::optional<QString> workspaceId;
    std::optional<QString> orgId;
    bool operator==(const TaskStatusDef&) const = default;
};

inline size_t qHash(const TaskStatusDef& s, size_t seed = 0)
{
    return Hashing::values(seed, s.id, s.name, s.color, s.category, s.position, s.workspaceId, s.orgId);
}

namespace OrgSettingsStatuses {
// Stable: by category (open, in progress, blocked, done), then position,
// then id.
void sorted(QList<TaskStatusDef>& statuses);
} // namespace OrgSettingsStatuses
