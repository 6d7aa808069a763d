#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMCompanyDeal.h"
#include "OrbrinCore/CRM/Money.h"

#include <QList>

#include <optional>

// The money won with a company, one amount per currency.
struct CRMCompanyValue {
    QList<Money> wonTotal;
    QList<Money> wonLastYear;
    std::optional<Instant> clientSince;
    QList<Money> monthly;

    // `monthly` recounted from the won retainers still running on the day
    // (their end, the cancellation day first, not before it).
    CRMCompanyValue withRetainers(const QList<CRMCompanyDeal>& deals, const CalendarDay& today) const;

    bool operator==(const CRMCompanyValue&) const = default;
};

inline size_t qHash(const CRMCompanyValue& v, size_t seed = 0)
{
    return Hashing::values(seed, v.wonTotal, v.wonLastYear, v.clientSince, v.monthly);
}
