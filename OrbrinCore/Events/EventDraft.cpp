/*
 * Checks the event form's content and turns its times into the instants and minutes of a request.
 * The form is computed from the span, so its day, start and length follow the rounded times and
 * not the raw fields. Neither conversion runs the validity check; the span limits the length
 * itself.
 */
#include "OrbrinCore/Events/EventDraft.h"

#include <algorithm>
#include <cmath>

bool EventDraft::isValid() const
{
    const QString t = trimmedTitle();
    if (t.isEmpty() || t.size() > maxTextLength)
        return false;
    if (trimmedLocation().size() > maxTextLength)
        return false;
    // An all-day draft takes its span from the start day alone, so its end is not checked.
    if (allDay)
        return true;
    const double minutes = endsAt.secondsSince(startsAt) / 60.0;
    return minutes >= minMinutes && minutes <= maxMinutes;
}

EventDraft::Span EventDraft::span(const QTimeZone& zone) const
{
    if (allDay) {
        const CalendarDay day = CalendarDay::fromInstant(startsAt, zone);
        // Taking the next day's own start, not 24 hours later, stays right when a clock change
        // makes the day longer or shorter.
        return {day.startOfDay(zone), day.addingDays(1).startOfDay(zone)};
    }
    const Instant start = Instant::fromSeconds(std::floor(startsAt.secondsSince1970 / 60.0) * 60.0);
    // The length comes from the unrounded times: 10:00:45 to 10:31:05 is 30 min 20 s, rounded to
    // 30, which gives 10:00 to 10:30.
    const double minutes = std::clamp(std::round(endsAt.secondsSince(startsAt) / 60.0), static_cast<double>(minMinutes), static_cast<double>(maxMinutes));
    return {start, start.adding(minutes * 60.0)};
}

EventDraft::Form EventDraft::form(const QTimeZone& zone) const
{
    const Span s = span(zone);
    const CalendarDay day = CalendarDay::fromInstant(s.startsAt, zone);
    if (allDay)
        return {day, std::nullopt, 60};
    const double sinceMidnight = s.startsAt.secondsSince(day.startOfDay(zone)) / 60.0;
    const int start = static_cast<int>(std::clamp(std::floor(sinceMidnight), 0.0, static_cast<double>(maxMinutes)));
    const int duration = static_cast<int>(std::round(s.endsAt.secondsSince(s.startsAt) / 60.0));
    return {day, start, duration};
}

size_t qHash(const EventDraft& d, size_t seed)
{
    seed = qHashMulti(seed, d.workspaceId, d.title, d.allDay, d.startsAt.secondsSince1970, d.endsAt.secondsSince1970,
                      d.location, d.isInternal, d.attendeeIds);
    return d.recurrence ? qHashMulti(seed, 1, *d.recurrence) : qHashMulti(seed, 0);
}
