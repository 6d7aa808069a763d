/*
 * Derives a block's length from its two instants; the validity check and the normalized range both
 * build on it.
 */
#include "OrbrinCore/Calendar/BlockDraft.h"

#include "OrbrinCore/Base/Text.h"

#include <algorithm>
#include <cmath>

int BlockDraft::minutes() const
{
    const double m = std::round(endsAt.secondsSince(startsAt) / 60);
    // Far beyond any block's length; keeps the conversion defined.
    return static_cast<int>(std::clamp(m, -1e9, 1e9));
}

bool BlockDraft::isValid() const
{
    const qsizetype length = Text::characterCount(Text::trimmed(title));
    const int m = minutes();
    return length >= 1 && length <= 200 && m >= 5 && m <= maxMinutes;
}

std::pair<Instant, Instant> BlockDraft::normalizedRange() const
{
    // 10:00:40 to 10:30:40 becomes 10:00 to 10:30, as the length is measured from the unrounded
    // instants. A reversed range has negative minutes and comes out 5 minutes long.
    const Instant start {std::floor(startsAt.secondsSince1970 / 60) * 60};
    const int m = std::clamp(minutes(), 5, maxMinutes);
    return {start, start.adding(m * 60.0)};
}
