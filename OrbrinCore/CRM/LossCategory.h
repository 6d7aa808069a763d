#pragma once

#include "OrbrinCore/JSON/EnumText.h"

// Why a deal was lost. Deals and request bodies carry the raw text.
enum class LossCategory { price, timing, competitor, noBudget, noResponse, scope, other };

constexpr auto enumTexts(LossCategory)
{
    return std::to_array<EnumEntry<LossCategory>>({
        {LossCategory::price, "price"},
        {LossCategory::timing, "timing"},
        {LossCategory::competitor, "competitor"},
        {LossCategory::noBudget, "no_budget"},
        {LossCategory::noResponse, "no_response"},
        {LossCategory::scope, "scope"},
        {LossCategory::other, "other"},
    });
}
