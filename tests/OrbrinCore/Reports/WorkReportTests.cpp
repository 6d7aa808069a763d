/*
 * Checks the figures a work report derives from its raw data: the change in finished work, the
 * days on which everything was cleared, and a twelve-week grid ending with the current week. The
 * two builders hold the period fixed at 2 to 8 March 2026, so a test varies just today's date, the
 * zero-day records and the done counts. A final test covers planned time against a budget.
 */
#include "OrbrinCore/Reports/WorkReport.h"

#include <gtest/gtest.h>

namespace {

// A reached day has its whole total finished, any other has none of it, so the unreached ones show
// as partial in the grid.
ZeroDay zeroDay(CalendarDay day, bool reached, int total = 1)
{
    return {day, total, reached ? total : 0, 0, reached};
}

WorkReport report(CalendarDay today, QList<ZeroDay> zero = {}, int done = 0, int previous = 0)
{
    PeriodWindow window {PeriodWindow::Unit::day, {}, {2026, 3, 2}, {2026, 3, 8}, {2026, 2, 23}};
    return WorkReport(ReportPeriod::week, window, today, {{{2026, 3, 2}, {2026, 3, 2}, 1, 3, 0}, {{2026, 3, 3}, {2026, 3, 3}, 2, 4, 1}},
                      std::move(zero), {2, 5}, {}, done, previous, 7, 4);
}

} // namespace

TEST(WorkReport, DerivedFigures)
{
    // The change is relative to the previous count: (10 - 8) / 8 is 25 %. With a previous count of
    // 0 there is no percentage, even when work was done.
    const std::vector<std::tuple<int, int, std::optional<double>>> cases = {
        {0, 0, std::nullopt}, {5, 0, std::nullopt}, {10, 8, 25.0}, {6, 8, -25.0}};
    for (const auto& [done, previous, percent] : cases)
        EXPECT_EQ(report({2026, 3, 4}, {}, done, previous).doneChangePercent(), percent) << done << "/" << previous;
    const auto r = report({2026, 3, 4});
    EXPECT_EQ(r.overdueChange(), 3);
    EXPECT_EQ(r.created(), 7);
}

TEST(WorkReport, ZeroDaysSortAndCountWithinThePeriod)
{
    // Given out of order, with 27 February before the period and 3 March recorded twice. Sorting
    // puts February first; the period keeps the other three, of which one reached zero.
    const auto r = report({2026, 3, 4}, {zeroDay({2026, 3, 3}, true), zeroDay({2026, 2, 27}, true), zeroDay({2026, 3, 2}, false),
                                         zeroDay({2026, 3, 3}, false)});
    ASSERT_EQ(r.zero().size(), 4);
    EXPECT_EQ(r.zero()[0].day, (CalendarDay {2026, 2, 27}));
    EXPECT_EQ(r.zero()[2].reachedZero, true); // stable: the first 3 March entry stays first
    EXPECT_EQ(r.zeroInPeriod().size(), 3);
    EXPECT_EQ(r.zeroDays(), 1);

    const auto grid = r.zeroGrid();
    ASSERT_EQ(grid.size(), 12);
    const auto cellOf = [&](CalendarDay day) {
        for (const auto& row : grid)
            for (const auto& cell : row)
                if (cell.day == day)
                    return cell;
        return ZeroCell {};
    };
    // The first of the two records for 3 March decides the cell, matching the stable order above.
    EXPECT_EQ(cellOf({2026, 3, 3}).state, ZeroCell::State::zero);
    // The grid is not limited to the period, so the February record appears in it.
    EXPECT_EQ(cellOf({2026, 2, 27}).state, ZeroCell::State::zero);
    EXPECT_EQ(cellOf({2026, 3, 2}).state, ZeroCell::State::partial);
    EXPECT_EQ(cellOf({2026, 3, 1}).state, ZeroCell::State::none);
}

TEST(WorkReport, GridEndsWithTodaysWeek)
{
    // 2026-03-08 is a Sunday, 2026-03-09 a Monday.
    const auto sunday = report({2026, 3, 8}, {zeroDay({2026, 3, 9}, true)}).zeroGrid();
    // Weeks run Monday to Sunday, so a Sunday fills the last cell. The last row starts on 2 March,
    // and 11 weeks (77 days) earlier is 15 December 2025.
    EXPECT_TRUE(sunday[11][6].isToday);
    EXPECT_EQ(sunday[0][0].day, (CalendarDay {2025, 12, 15}));
    EXPECT_EQ(sunday[0][0].day.weekday(), 1);

    const auto monday = report({2026, 3, 9}, {zeroDay({2026, 3, 10}, true)}).zeroGrid();
    EXPECT_TRUE(monday[11][0].isToday);
    EXPECT_EQ(monday[11][0].state, ZeroCell::State::none);
    // 10 March has a record, yet a day after today shows as future and does not expose it.
    for (int c = 1; c < 7; ++c) {
        EXPECT_EQ(monday[11][c].state, ZeroCell::State::future);
        EXPECT_EQ(monday[11][c].record, std::nullopt);
    }
    int cells = 0;
    for (const auto& row : monday)
        cells += static_cast<int>(row.size());
    EXPECT_EQ(cells, 84);
}

TEST(PlannedWeek, UtilisationAndOverload)
{
    // A budget of zero or less has no share and is not over. Using exactly 600 of 600 is full but
    // not over; 601 is.
    const std::vector<std::tuple<int, int, std::optional<double>, bool>> cases = {
        {100, 0, std::nullopt, false}, {100, -5, std::nullopt, false}, {600, 600, 1.0, false}, {601, 600, 601.0 / 600, true}};
    for (const auto& [planned, budget, share, over] : cases) {
        const PlannedWeek week {planned, budget};
        EXPECT_EQ(week.utilisation(), share);
        EXPECT_EQ(week.isOver(), over);
    }
    EXPECT_EQ(EnumText::from<ReportPeriod>(u"Week"), std::nullopt);
    EXPECT_EQ(EnumText::from<SpaceHealthStatus>(u"atRisk"), SpaceHealthStatus::atRisk);
}
