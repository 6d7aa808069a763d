#pragma once

#include "OrbrinCore/Calendar/CalendarFilter.h"
#include "OrbrinCore/Calendar/CalendarItem.h"

#include <QHash>
#include <QList>

// The calendar's items per day.
namespace CalendarIndex {

// An item is listed on at most this many days from its first.
constexpr int maxDaysPerItem = 62;

// The admitted items on each day they cover, each id once (the first
// admitted copy wins), in display order. Days without items have no entry.
QHash<CalendarDay, QList<CalendarItem>> build(const QList<CalendarItem>& items, const CalendarFilter& filter);

} // namespace CalendarIndex
