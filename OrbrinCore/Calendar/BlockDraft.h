#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Calendar/CalendarItem.h"
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QString>

#include <optional>
#include <utility>

// The time-block form.
struct BlockDraft {
    QString title;
    BlockKind kind = BlockKind::focus;
    std::optional<LabelColor> color;
    Instant startsAt;
    Instant endsAt;
    bool done = false;

    static constexpr int maxMinutes = 720;

    // The length in whole minutes, halves away from zero (negative when the
    // end lies before the start).
    int minutes() const;
    // A trimmed title of 1 to 200 characters and 5 to 720 minutes.
    bool isValid() const;
    // The start down to the minute and the length held to 5 to 720 minutes.
    std::pair<Instant, Instant> normalizedRange() const;

    bool operator==(const BlockDraft&) const = default;
};

inline size_t qHash(const BlockDraft& d, size_t seed = 0)
{
    return Hashing::values(seed, d.title, d.kind, d.color, d.startsAt, d.endsAt, d.done);
}
