/*
 * A value record for one time entry, with its approval status and billing marks. The lock is
 * derived from `billed` and `status` on each call and not stored, so it cannot fall out of step
 * with them.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QString>

#include <optional>

// One recorded stretch of the person's work.
struct TimeEntry {
    enum class Status { draft, submitted, approved };

    QString id;
    QString workspaceId;
    CalendarDay spentOn;
    // Stored on its own and not derived from the two instants below, which may be absent.
    int minutes = 0;
    QString note;
    std::optional<QString> taskId;
    std::optional<QString> taskTitle;
    std::optional<Instant> startedAt;
    std::optional<Instant> endedAt;
    bool billable = false;
    Status status = Status::draft;
    // Invoiced.
    bool billed = false;

    // Invoiced or approved: no longer offered for editing.
    bool isLocked() const { return billed || status == Status::approved; }

    bool operator==(const TimeEntry&) const = default;
};

constexpr auto enumTexts(TimeEntry::Status)
{
    using S = TimeEntry::Status;
    // These texts are the outside form of the status; renaming an enumerator leaves them
    // unchanged.
    return std::to_array<EnumEntry<S>>({{S::draft, "draft"}, {S::submitted, "submitted"}, {S::approved, "approved"}});
}

// Lists the members that equality compares, so equal entries hash alike.
inline size_t qHash(const TimeEntry& e, size_t seed = 0)
{
    return Hashing::values(seed, e.id, e.workspaceId, e.spentOn, e.minutes, e.note, e.taskId, e.taskTitle, e.startedAt,
                           e.endedAt, e.billable, e.status, e.billed);
}
