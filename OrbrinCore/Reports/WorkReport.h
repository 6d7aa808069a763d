/*
 * Holds the work report's data: the period's window and buckets, the health of spaces, the
 * inbox-zero days and the cells of their grid. A `WorkReport` is filled through its constructor,
 * and its methods compute their results anew on each call, so a changed public member shows in the
 * next result. The zero days alone are private, since their order is set once at construction and
 * a write from outside could break it.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Records/Space.h"

#include <QHashFunctions>
#include <QList>

#include <array>
#include <optional>

enum class ReportPeriod { week, month, quarter };

constexpr auto enumTexts(ReportPeriod)
{
    return std::to_array<EnumEntry<ReportPeriod>>(
        {{ReportPeriod::week, "week"}, {ReportPeriod::month, "month"}, {ReportPeriod::quarter, "quarter"}});
}

struct ReportBucket {
    CalendarDay start;
    CalendarDay end;
    bool operator==(const ReportBucket&) const = default;
};

struct PeriodWindow {
    enum class Unit { day, week };
    Unit unit = Unit::day;
    QList<ReportBucket> buckets;
    // Lower bound, itself included, of the days `WorkReport::zeroInPeriod` keeps.
    CalendarDay from;
    CalendarDay to;
    CalendarDay previousFrom;
    bool operator==(const PeriodWindow&) const = default;
};

constexpr auto enumTexts(PeriodWindow::Unit)
{
    return std::to_array<EnumEntry<PeriodWindow::Unit>>(
        {{PeriodWindow::Unit::day, "day"}, {PeriodWindow::Unit::week, "week"}});
}

// `WorkReport::created` adds up `created` over the buckets. The report's finished total is not
// taken from `done` here but passed in separately.
struct WorkBucket {
    CalendarDay start;
    CalendarDay end;
    int done = 0;
    int created = 0;
    int overdue = 0;
    bool operator==(const WorkBucket&) const = default;
};

enum class SpaceHealthStatus { onTrack, atRisk, behind };

constexpr auto enumTexts(SpaceHealthStatus)
{
    return std::to_array<EnumEntry<SpaceHealthStatus>>({{SpaceHealthStatus::onTrack, "onTrack"},
                                                        {SpaceHealthStatus::atRisk, "atRisk"},
                                                        {SpaceHealthStatus::behind, "behind"}});
}

struct SpaceHealth {
    Space space;
    int open = 0;
    int overdue = 0;
    int doneInPeriod = 0;
    // Unset means there is no figure, which is different from 0.0 days.
    std::optional<double> cycleDays;
    // Stored, not derived: changing the counts above leaves it as it was.
    SpaceHealthStatus status = SpaceHealthStatus::onTrack;
    bool operator==(const SpaceHealth&) const = default;
};

// One day of the inbox-zero measure.
struct ZeroDay {
    CalendarDay day;
    int total = 0;
    int cleared = 0;
    int done = 0;
    // `zeroDays` and `zeroGrid` go by this flag alone and do not compare `total` with `cleared`.
    bool reachedZero = false;
    bool operator==(const ZeroDay&) const = default;
};

// Passed to the report ready-made; `WorkReport` does not recompute it from its zero days.
struct ZeroStreak {
    int current = 0;
    int longest = 0;
    bool operator==(const ZeroStreak&) const = default;
};

struct ZeroCell {
    // In the grid, `zero` and `partial` need a record, `none` is today or an earlier day without
    // one, and `future` is a day after today.
    enum class State { zero, partial, none, future };
    CalendarDay day;
    State state = State::none;
    bool isToday = false;
    std::optional<ZeroDay> record;
    bool operator==(const ZeroCell&) const = default;
};

constexpr auto enumTexts(ZeroCell::State)
{
    using S = ZeroCell::State;
    return std::to_array<EnumEntry<S>>({{S::zero, "zero"}, {S::partial, "partial"}, {S::none, "none"}, {S::future, "future"}});
}

// One period of the work report. `zero` is always sorted by day.
class WorkReport {
public:
    // The zero days may come in any order, as the constructor sorts them.
    WorkReport(ReportPeriod period, PeriodWindow window, CalendarDay today, QList<WorkBucket> buckets,
               QList<ZeroDay> zero, ZeroStreak streak, QList<SpaceHealth> spaces, int doneThisPeriod,
               int donePreviousPeriod, int overdueNow, int overdueAtStart);

    ReportPeriod period;
    PeriodWindow window;
    CalendarDay today;
    QList<WorkBucket> buckets;
    // Refers to the report's own list, so the reference must not outlive the report.
    const QList<ZeroDay>& zero() const { return m_zero; }
    ZeroStreak streak;
    QList<SpaceHealth> spaces;
    int doneThisPeriod = 0;
    int donePreviousPeriod = 0;
    int overdueNow = 0;
    int overdueAtStart = 0;

    std::optional<double> doneChangePercent() const;
    // Negative when the backlog shrank: 5 overdue now against 8 at the start gives -3.
    int overdueChange() const { return overdueNow - overdueAtStart; }
    // Zero days on or after the window's first day.
    QList<ZeroDay> zeroInPeriod() const;
    int zeroDays() const;
    int created() const;
    // Twelve weeks of seven days, Monday first, ending with today's week.
    QList<QList<ZeroCell>> zeroGrid() const;

    // Compares the sorted zero days, so the order they were passed in makes no difference as long
    // as no day occurs twice.
    bool operator==(const WorkReport&) const = default;

private:
    QList<ZeroDay> m_zero;
};

// Both numbers must be in the same unit, since they are divided by each other. A budget of zero or
// less counts as no budget.
struct PlannedWeek {
    int planned = 0;
    int budget = 0;

    std::optional<double> utilisation() const;
    bool isOver() const;
    bool operator==(const PlannedWeek&) const = default;
};

size_t qHash(const ReportBucket& r, size_t seed = 0);
size_t qHash(const PeriodWindow& r, size_t seed = 0);
size_t qHash(const WorkBucket& r, size_t seed = 0);
size_t qHash(const SpaceHealth& r, size_t seed = 0);
size_t qHash(const ZeroDay& r, size_t seed = 0);
size_t qHash(const ZeroStreak& r, size_t seed = 0);
size_t qHash(const ZeroCell& r, size_t seed = 0);
size_t qHash(const WorkReport& r, size_t seed = 0);
size_t qHash(const PlannedWeek& r, size_t seed = 0);
