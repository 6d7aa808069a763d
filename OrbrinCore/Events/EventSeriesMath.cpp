/*
 * Places one occurrence of a series on a given day, from the times of its pattern.
 */
#include "OrbrinCore/Events/EventSeriesMath.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace EventSeriesMath {

Span span(Instant startsAt, Instant endsAt, bool allDay, const QTimeZone& timeZone, CalendarDay on)
{
    if (allDay) {
        const int days = CalendarDay::daysBetween(CalendarDay::fromInstant(startsAt, timeZone),
                                                  CalendarDay::fromInstant(endsAt, timeZone));
        // A pattern from 3 May to 5 May counts 2 days; one that ends on its start day still gets
        // 1.
        return {on.startOfDay(timeZone), on.addingDays(days >= 2 ? days : 1).startOfDay(timeZone)};
    }
    const QTime local = startsAt.toDateTime(timeZone).time();
    const QDate date(on.year, on.month, on.day);
    // Seconds of the pattern's start are dropped; an invalid local time falls back to the start of
    // the day.
    const QDateTime wanted(date, QTime(local.hour(), local.minute(), 0), timeZone);
    const Instant start = (date.isValid() && wanted.isValid()) ? Instant::fromDateTime(wanted) : on.startOfDay(timeZone);
    return {start, start.adding(endsAt.secondsSince(startsAt))};
}

} // namespace EventSeriesMath
