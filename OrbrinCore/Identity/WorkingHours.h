#pragma once

#include <QHashFunctions>

#include <optional>

// The working day in minutes after midnight; stored as "workday_starts" and
// "workday_ends".
struct WorkingHours {
    int starts = 540;
    int ends = 1020;

    static constexpr WorkingHours standard() { return {540, 1020}; }

    // Both within 0...1440 and the start before the end.
    bool isValid() const;
    // Stored values with the standard day for what is missing or out of range.
    static WorkingHours resolve(std::optional<int> starts, std::optional<int> ends);

    bool operator==(const WorkingHours&) const = default;
};

inline size_t qHash(const WorkingHours& h, size_t seed = 0)
{
    return qHashMulti(seed, h.starts, h.ends);
}
