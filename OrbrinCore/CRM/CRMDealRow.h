/*
 * Pairs a deal with the retainer terms held beside it; CRMDealForm::from reads both halves to fill
 * the form.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/Deal.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <optional>

// The retainer terms of a deal.
struct CRMDealTerms {
    std::optional<double> includedHours;
    std::optional<CalendarDay> startsOn;
    // Not carried into CRMDealForm, and neither are custom and furthestStage, so the form cannot
    // give them back.
    std::optional<CalendarDay> endsOn;
    std::optional<CalendarDay> cancelledOn;
    JSONValue::Object custom;
    std::optional<DealStage> furthestStage;

    bool operator==(const CRMDealTerms&) const = default;
};

// A deal with its retainer terms.
struct CRMDealRow {
    Deal deal;
    CRMDealTerms terms;

    bool operator==(const CRMDealRow&) const = default;
};
