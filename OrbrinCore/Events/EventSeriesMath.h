#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Instant.h"

#include <QTimeZone>

#include <utility>

// Placement of a series' occurrences.
namespace EventSeriesMath {

struct Span {
    Instant startsAt;
    Instant endsAt;
    bool operator==(const Span&) const = default;
};

// The occurrence on `on` of a series whose pattern runs from `startsAt` to
// `endsAt`: a timed one keeps the local wall-clock start in the zone and the
// absolute length; an all-day one keeps its number of days.
Span span(Instant startsAt, Instant endsAt, bool allDay, const QTimeZone& timeZone, CalendarDay on);

} // namespace EventSeriesMath
