/*
 * Derives a work report's figures from the data its constructor receives: the change in finished
 * work, the sum of created work, the inbox-zero days of the window and a grid of them. The
 * constructor puts the zero days in day order; the later methods only read that list, and
 * `zeroDays` counts within what `zeroInPeriod` returns. Ratios without a usable divisor give
 * nothing, or false for `isOver`. The hashes take the same members as the defaulted comparisons.
 */
#include "OrbrinCore/Reports/WorkReport.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QHash>

#include <algorithm>

WorkReport::WorkReport(ReportPeriod period_, PeriodWindow window_, CalendarDay today_, QList<WorkBucket> buckets_,
                       QList<ZeroDay> zero_, ZeroStreak streak_, QList<SpaceHealth> spaces_, int doneThisPeriod_,
                       int donePreviousPeriod_, int overdueNow_, int overdueAtStart_)
    : period(period_), window(std::move(window_)), today(today_), buckets(std::move(buckets_)), streak(streak_),
      spaces(std::move(spaces_)), doneThisPeriod(doneThisPeriod_), donePreviousPeriod(donePreviousPeriod_),
      overdueNow(overdueNow_), overdueAtStart(overdueAtStart_), m_zero(std::move(zero_))
{
    // A stable sort keeps entries of the same day in the order given, which decides the one
    // `zeroGrid` shows.
    std::stable_sort(m_zero.begin(), m_zero.end(), [](const ZeroDay& a, const ZeroDay& b) { return a.day < b.day; });
}

std::optional<double> WorkReport::doneChangePercent() const
{
    if (donePreviousPeriod == 0)
        return std::nullopt;
    // The cast comes before the division, which would otherwise drop the fraction: 12 done after 8
    // gives 4 / 8 * 100 = 50.0, and 6 after 8 gives -25.0.
    return static_cast<double>(doneThisPeriod - donePreviousPeriod) / donePreviousPeriod * 100.0;
}

QList<ZeroDay> WorkReport::zeroInPeriod() const
{
    QList<ZeroDay> out;
    for (const ZeroDay& d : m_zero)
        if (d.day >= window.from)
            out.push_back(d);
    return out;
}

int WorkReport::zeroDays() const
{
    // Kept in a local so that both iterators below belong to the same list; two calls would return
    // two separate lists.
    const auto inPeriod = zeroInPeriod();
    return static_cast<int>(std::count_if(inPeriod.begin(), inPeriod.end(), [](const ZeroDay& d) { return d.reachedZero; }));
}

int WorkReport::created() const
{
    int total = 0;
    for (const WorkBucket& b : buckets)
        total += b.created;
    return total;
}

QList<QList<ZeroCell>> WorkReport::zeroGrid() const
{
    QHash<CalendarDay, ZeroDay> byDay;
    // The first entry of a day wins; later ones for that day are skipped.
    for (const ZeroDay& d : m_zero)
        if (!byDay.contains(d.day))
            byDay.insert(d.day, d);
    // With Monday as 1, a Wednesday is 3 and the grid ends 4 days later, on Sunday. Going back 83
    // days makes 84 with both ends counted, twelve full weeks from a Monday.
    const CalendarDay end = today.addingDays(7 - today.weekday());
    const CalendarDay start = end.addingDays(-83);
    QList<QList<ZeroCell>> rows;
    for (int r = 0; r < 12; ++r) {
        QList<ZeroCell> row;
        for (int c = 0; c < 7; ++c) {
            ZeroCell cell;
            cell.day = start.addingDays(7 * r + c);
            cell.isToday = cell.day == today;
            // Tested before the lookup, so a day after today stays `future` and carries no record
            // even if one exists for it.
            if (cell.day > today) {
                cell.state = ZeroCell::State::future;
            } else if (const auto it = byDay.constFind(cell.day); it != byDay.cend()) {
                cell.record = it.value();
                cell.state = it->reachedZero ? ZeroCell::State::zero : ZeroCell::State::partial;
            } else {
                cell.state = ZeroCell::State::none;
            }
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives a fraction, not a percentage: 30 planned of 40 is 0.75, and values above 1 are possible.
std::optional<double> PlannedWeek::utilisation() const
{
    if (budget <= 0)
        return std::nullopt;
    return static_cast<double>(planned) / budget;
}

bool PlannedWeek::isOver() const
{
    // A week filled exactly is not over: 40 of 40 is 1.0, while 41 of 40 is over. Without a
    // positive budget the answer is false, however much is planned.
    return budget > 0 && static_cast<double>(planned) / budget > 1.0;
}


size_t qHash(const ReportBucket& r, size_t seed) { return Hashing::values(seed, r.start, r.end); }
size_t qHash(const PeriodWindow& r, size_t seed) { return Hashing::values(seed, r.unit, r.buckets, r.from, r.to, r.previousFrom); }
size_t qHash(const WorkBucket& r, size_t seed) { return Hashing::values(seed, r.start, r.end, r.done, r.created, r.overdue); }
size_t qHash(const SpaceHealth& r, size_t seed)
{
    return Hashing::values(seed, r.space, r.open, r.overdue, r.doneInPeriod, r.cycleDays, r.status);
}
size_t qHash(const ZeroDay& r, size_t seed) { return Hashing::values(seed, r.day, r.total, r.cleared, r.done, r.reachedZero); }
size_t qHash(const ZeroStreak& r, size_t seed) { return Hashing::values(seed, r.current, r.longest); }
size_t qHash(const ZeroCell& r, size_t seed) { return Hashing::values(seed, r.day, r.state, r.isToday, r.record); }
size_t qHash(const WorkReport& r, size_t seed)
{
    return Hashing::values(seed, r.period, r.window, r.today, r.buckets, r.zero(), r.streak, r.spaces, r.doneThisPeriod,
                   r.donePreviousPeriod, r.overdueNow, r.overdueAtStart);
}
size_t qHash(const PlannedWeek& r, size_t seed) { return Hashing::values(seed, r.planned, r.budget); }
