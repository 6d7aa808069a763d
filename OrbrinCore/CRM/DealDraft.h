#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"

#include <QString>

// The quick new-deal form.
struct DealDraft {
    QString title;
    QString company;
    DealStage stage = DealStage::lead;
    double value = 0;
    QString currency = QStringLiteral("CZK");

    // Title 1-200 characters, company at most 200 (both trimmed), value 0 to
    // 1e12, currency exactly one of the deal currencies.
    bool isValid() const;

    bool operator==(const DealDraft&) const = default;
};

inline size_t qHash(const DealDraft& d, size_t seed = 0)
{
    return Hashing::values(seed, d.title, d.company, d.stage, d.value, d.currency);
}
