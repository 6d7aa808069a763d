#pragma once

#include "OrbrinCore/Base/CalendarDay.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <compare>
#include <optional>

// A calendar month without time zone; text form "YYYY-MM".
struct FinanceMonth {
    int year = 1970;
    int month = 1;

    // Normalising: a month outside 1...12 carries into the year.
    static FinanceMonth make(int year, int month);
    // The first seven characters as "YYYY-MM"; none for anything else.
    static std::optional<FinanceMonth> fromString(const std::optional<QString>& text);

    FinanceMonth addingMonths(int n) const;
    CalendarDay last() const;
    int dayCount() const;
    // Every month from `first` through `last`, at most 240.
    static QList<FinanceMonth> between(FinanceMonth first, FinanceMonth last);
    QString description() const;

    auto operator<=>(const FinanceMonth&) const = default;
    bool operator==(const FinanceMonth&) const = default;
};

inline size_t qHash(const FinanceMonth& m, size_t seed = 0)
{
    return qHashMulti(seed, m.year, m.month);
}
