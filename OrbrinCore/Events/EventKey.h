#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>

// One event, or one occurrence of a repeating event (the occurrence's day).
struct EventKey {
    QString id;
    std::optional<CalendarDay> on;

    // The id is kept in lower case.
    EventKey(const QString& eventId, std::optional<CalendarDay> day = std::nullopt) : id(eventId.toLower()), on(day) { }

    // The id, or the id, "_" and the day.
    QString text() const { return on ? id + QLatin1Char('_') + on->string() : id; }

    bool operator==(const EventKey&) const = default;
};

inline size_t qHash(const EventKey& k, size_t seed = 0)
{
    return Hashing::values(seed, k.id, k.on);
}
