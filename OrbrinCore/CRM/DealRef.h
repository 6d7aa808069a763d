/*
 * A short record of a deal as a plain value, whose equality and hash cover the same fields.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"

#include <QString>

#include <optional>

// A deal as listed inside a company's or a person's record.
struct DealRef {
    QString id;
    QString title;
    DealStage stage = DealStage::lead;
    double value = 0;
    QString currency;
    std::optional<QString> nextStep;
    std::optional<CalendarDay> nextStepOn;
    std::optional<Instant> closedAt;
    std::optional<Instant> createdAt;
    std::optional<double> monthlyAmount;

    // The leading colons are needed: a bare isOpen(stage) would find this member, which takes no
    // argument, and would not compile.
    bool isOpen() const { return ::isOpen(stage); }

    bool operator==(const DealRef&) const = default;
};

inline size_t qHash(const DealRef& d, size_t seed = 0)
{
    return Hashing::values(seed, d.id, d.title, d.stage, d.value, d.currency, d.nextStep, d.nextStepOn, d.closedAt,
                           d.createdAt, d.monthlyAmount);
}
