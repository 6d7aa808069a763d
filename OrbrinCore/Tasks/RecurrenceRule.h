/*
 * Describes how a task or event repeats: a frequency that is always set, and optional details that
 * refine it. The enums get their JSON texts from the `enumTexts` overloads, and equality and hash
 * together let a rule serve as a hash key.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QHashFunctions>
#include <QList>

#include <array>
#include <optional>

// The repeat rule of a recurring task or event. Weekdays are 1 Monday to
// 7 Sunday; `days` is an ordered list, so [1, 3] and [3, 1] differ.
struct RecurrenceRule {
    enum class Frequency { daily, weekly, monthly, yearly };
    enum class Anchor { due, completion };

    Frequency freq = Frequency::daily;
    // None is not the same as 1: two rules that differ only in this way compare unequal.
    std::optional<int> interval;
    std::optional<QList<int>> days;
    std::optional<int> monthDay;
    std::optional<int> nth;
    std::optional<int> weekday;
    std::optional<int> month;
    std::optional<CalendarDay> until;
    std::optional<int> count;
    std::optional<Anchor> from;

    bool operator==(const RecurrenceRule&) const = default;
};

// The argument only selects the overload by its type; its value is not used.
constexpr auto enumTexts(RecurrenceRule::Frequency)
{
    using F = RecurrenceRule::Frequency;
    return std::to_array<EnumEntry<F>>(
        {{F::daily, "daily"}, {F::weekly, "weekly"}, {F::monthly, "monthly"}, {F::yearly, "yearly"}});
}

constexpr auto enumTexts(RecurrenceRule::Anchor)
{
    using A = RecurrenceRule::Anchor;
    return std::to_array<EnumEntry<A>>({{A::due, "due"}, {A::completion, "completion"}});
}

// Must cover no field that equality ignores, or equal rules could hash differently.
size_t qHash(const RecurrenceRule& rule, size_t seed = 0);
