/*
 * A value record for a timer in progress, comparable and hashable over the same members.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"

#include <QString>

#include <optional>

// The person's running timer.
struct RunningTimer {
    QString id;
    Instant startedAt;
    QString workspaceId;
    // The optional texts may be missing; a timer without a task has no `taskId`.
    std::optional<QString> spaceName;
    std::optional<QString> taskId;
    std::optional<QString> taskTitle;

    bool operator==(const RunningTimer&) const = default;
};

// A member added above must be added here by hand, while equality picks it up itself.
inline size_t qHash(const RunningTimer& t, size_t seed = 0)
{
    return Hashing::values(seed, t.id, t.startedAt, t.workspaceId, t.spaceName, t.taskId, t.taskTitle);
}
