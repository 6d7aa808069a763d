#pragma once

#include <QHashFunctions>

// Start and end of the working day, in minutes after midnight.
struct WorkingHours {
    int starts = 540;
    int ends = 1020;

    bool operator==(const WorkingHours&) const = default;
};

inline size_t qHash(const WorkingHours& h, size_t seed = 0)
{
    return qHashMulti(seed, h.starts, h.ends);
}
