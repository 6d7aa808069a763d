/*
 * Checks a working day and repairs stored hours.
 */
#include "OrbrinCore/Identity/WorkingHours.h"

namespace {

bool inDay(int minute)
{
    return minute >= 0 && minute <= 1440;
}

} // namespace

bool WorkingHours::isValid() const
{
    return inDay(starts) && inDay(ends) && starts < ends;
}

WorkingHours WorkingHours::resolve(std::optional<int> starts, std::optional<int> ends)
{
    const WorkingHours fallback = standard();
    const int s = starts && inDay(*starts) ? *starts : fallback.starts;
    const int e = ends && inDay(*ends) ? *ends : fallback.ends;
    // Each bound is replaced on its own, so the pair can still clash: a start of 1100 without an
    // end meets 1020, and the whole standard day is returned.
    if (s >= e)
        return fallback;
    return {s, e};
}
