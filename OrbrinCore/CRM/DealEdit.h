#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMEnums.h"
#include "OrbrinCore/CRM/LossCategory.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QString>

#include <optional>

struct Deal;

// The terms, next step and loss of an existing deal, as its edit sheet holds them.
struct DealEdit {
    QString title;
    double value = 0;
    QString currency;
    std::optional<int> probability;
    std::optional<CalendarDay> expectedCloseOn;
    QString nextStep;
    std::optional<CalendarDay> nextStepOn;
    QString lostReason;
    std::optional<LossCategory> lossCategory;
    // Billed monthly: the value is then not sent.
    bool isRetainer = false;
    DealStage stage = DealStage::lead;

    static DealEdit from(const Deal& deal);

    bool isValid() const;
    // The body of the deal update without its id; the loss is sent only for
    // a lost deal, the value only for a deal that is no retainer.
    JSONValue::Object fields() const;

    bool operator==(const DealEdit&) const = default;
};

inline size_t qHash(const DealEdit& e, size_t seed = 0)
{
    return Hashing::values(seed, e.title, e.value, e.currency, e.probability, e.expectedCloseOn, e.nextStep,
                           e.nextStepOn, e.lostReason, e.lossCategory, e.isRetainer, e.stage);
}
