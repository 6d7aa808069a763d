/*
 * Looks up a threshold by its enumerator and works out the won share of a sales target.
 */
#include "OrbrinCore/API/MobileV1/SettingsModuleModels.h"

namespace MobileV1 {

int ModulePage::Thresholds::operator[](OrgSettingsThreshold threshold) const
{
    using T = OrgSettingsThreshold;
    // There is no default case, so compilers can warn when a new enumerator is not handled.
    switch (threshold) {
    case T::stalledDays: return stalledDays;
    case T::quietDays: return quietDays;
    case T::proposalNudgeDays: return proposalNudgeDays;
    case T::healthQuietWatch: return healthQuietWatch;
    case T::healthQuietRisk: return healthQuietRisk;
    case T::overdueRisk: return overdueRisk;
    case T::waitingRiskDays: return waitingRiskDays;
    case T::burnSpent: return burnSpent;
    case T::burnAhead: return burnAhead;
    case T::renewalDays: return renewalDays;
    }
    return 0;
}

std::optional<double> PipelineSettings::Response::share() const
{
    // Zero, negative and NaN targets give no share. The result is not capped: 300 won of 200 gives
    // 1.5.
    if (!target || !won || !(target->amount > 0))
        return std::nullopt;
    return *won / target->amount;
}

} // namespace MobileV1
