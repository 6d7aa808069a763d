/*
 * Recounts the monthly sums into a copy, leaving the other figures and the object itself as they
 * were.
 */
#include "OrbrinCore/CRM/CRMCompanyValue.h"

#include "OrbrinCore/CRM/DealCurrency.h"

CRMCompanyValue CRMCompanyValue::withRetainers(const QList<CRMCompanyDeal>& deals, const CalendarDay& today) const
{
    QList<Money> amounts;
    for (const auto& deal : deals) {
        if (deal.stage != DealStage::won || !deal.monthly)
            continue;
        // A cancellation day replaces endsOn even when it is later; with neither, the retainer
        // counts.
        const auto end = deal.cancelledOn ? deal.cancelledOn : deal.endsOn;
        if (end && *end < today)
            continue;
        amounts.push_back({deal.currency, *deal.monthly});
    }
    CRMCompanyValue out = *this;
    out.monthly = DealCurrency::totals(amounts);
    return out;
}
