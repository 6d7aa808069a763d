/*
 * Spreads the admitted items over the days they cover, then sorts each day's list.
 */
#include "OrbrinCore/Calendar/CalendarIndex.h"

#include <QSet>

#include <algorithm>

namespace CalendarIndex {

QHash<CalendarDay, QList<CalendarItem>> build(const QList<CalendarItem>& items, const CalendarFilter& filter)
{
    QHash<CalendarDay, QList<CalendarItem>> index;
    QSet<QString> seen;
    for (const auto& item : items) {
        // Filtering comes before the id check, so a rejected copy does not use up its id for a
        // later admitted one.
        if (!filter.admits(item))
            continue;
        // One lookup: the set grows only for an id not seen before.
        const qsizetype before = seen.size();
        seen.insert(item.id);
        if (seen.size() == before)
            continue;
        CalendarDay day = item.firstDay;
        // Both ends count: an item from the 3rd to the 5th lands on three days.
        for (int placed = 0; placed < maxDaysPerItem && !(item.lastDay < day); ++placed) {
            index[day].push_back(item);
            day = day.addingDays(1);
        }
    }
    for (auto& list : index)
        std::sort(list.begin(), list.end(), CalendarItem::sortsBefore);
    return index;
}

} // namespace CalendarIndex
