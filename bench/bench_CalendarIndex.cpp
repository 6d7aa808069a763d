/*
 * Times CalendarIndex::build on a synthetic month of 200 and of 2000 distinct items.
 */
#include "OrbrinCore/Calendar/CalendarIndex.h"

#include <benchmark/benchmark.h>

// A loaded month: every item held in the lists of two loaded days.
static void buildIndex(benchmark::State& state)
{
    const CalendarDay first {2025, 3, 1};
    QList<CalendarItem> items;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const CalendarDay day = first.addingDays(i % 31);
        // For i = 14 the item starts on 15 March, runs from 12:00 to 13:00 UTC and has 17 March as
        // its last day.
        const CalendarItem item(QStringLiteral("item-%1").arg(i), CalendarItem::Kind::event, QStringLiteral("Item %1").arg(i),
                                day.dateAt(8 + i % 10, 0, QTimeZone::utc()), day.dateAt(9 + i % 10, 0, QTimeZone::utc()),
                                i % 7 == 0, day, day.addingDays(i % 3), std::nullopt, std::nullopt, false, false, false,
                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, true, std::nullopt);
        // Added twice, so Arg(200) passes a list of 400 entries in which each item has a
        // duplicate.
        items << item << item;
    }
    const CalendarFilter filter = CalendarFilter::all();
    for (auto _ : state)
        benchmark::DoNotOptimize(CalendarIndex::build(items, filter));
}
BENCHMARK(buildIndex)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
