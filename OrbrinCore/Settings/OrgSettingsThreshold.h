/*
 * Names the deal thresholds and pairs each with its text through an enumTexts overload, whose
 * parameter serves only to select the enum type.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <array>

// The deal thresholds of the deals module, each named like its answer field.
enum class OrgSettingsThreshold {
    stalledDays, quietDays, proposalNudgeDays, healthQuietWatch, healthQuietRisk,
    overdueRisk, waitingRiskDays, burnSpent, burnAhead, renewalDays
};

constexpr auto enumTexts(OrgSettingsThreshold)
{
    using T = OrgSettingsThreshold;
    // The array takes its length from this list, so a new enumerator left out here still compiles
    // but has no text.
    return std::to_array<EnumEntry<T>>({{T::stalledDays, "stalledDays"}, {T::quietDays, "quietDays"},
                                        {T::proposalNudgeDays, "proposalNudgeDays"}, {T::healthQuietWatch, "healthQuietWatch"},
                                        {T::healthQuietRisk, "healthQuietRisk"}, {T::overdueRisk, "overdueRisk"},
                                        {T::waitingRiskDays, "waitingRiskDays"}, {T::burnSpent, "burnSpent"},
                                        {T::burnAhead, "burnAhead"}, {T::renewalDays, "renewalDays"}});
}
