/*
 * Turns a flat list of deals into the board's lanes, counts and sums. groups() and counts() share
 * isVisible(), so for the same day their numbers agree. totals(), stats() and positions() do not
 * apply that filter, so long-closed deals still reach them.
 */
#include "OrbrinCore/CRM/Pipeline.h"

#include "OrbrinCore/CRM/DealCurrency.h"

#include <algorithm>

namespace Pipeline {

bool isVisible(const Deal& deal, const CalendarDay& today)
{
    // Without a closing day there is no age to measure, so such a closed deal stays visible.
    if (deal.isOpen() || !deal.closedOn)
        return true;
    // The limit is inclusive: a deal closed 90 days ago still shows, one closed 91 days ago does
    // not.
    return !(*deal.closedOn < today.addingDays(-closedWindowDays));
}

QList<StageGroup> groups(const QList<Deal>& deals, const CalendarDay& today, std::optional<DealStage> stage)
{
    QMap<DealStage, QList<Deal>> byStage;
    for (const auto& deal : deals)
        if (isVisible(deal, today))
            byStage[deal.stage].push_back(deal);
    QList<StageGroup> out;
    for (const DealStage s : EnumText::allValues<DealStage>()) {
        if (stage && *stage != s)
            continue;
        StageGroup group;
        group.stage = s;
        // A stage without visible deals gives an empty list, so its lane still appears, with the
        // fallback currency and a zero total.
        group.deals = byStage.value(s);
        group.currency = DealCurrency::dominant(group.deals);
        // Deals in other currencies stay in the lane but not in its total: CZK 100, CZK 50 and EUR
        // 30 give 150.
        for (const auto& deal : group.deals)
            if (deal.currency == group.currency)
                group.total += deal.value;
        out.push_back(std::move(group));
    }
    return out;
}

QMap<DealStage, int> counts(const QList<Deal>& deals, const CalendarDay& today)
{
    QMap<DealStage, int> out;
    for (const auto& deal : deals)
        if (isVisible(deal, today))
            ++out[deal.stage];
    return out;
}

QList<Money> totals(const QList<Deal>& deals)
{
    QList<Money> amounts;
    amounts.reserve(deals.size());
    for (const auto& deal : deals)
        amounts.push_back({deal.currency, deal.value});
    return DealCurrency::totals(amounts);
}

Stats stats(const QList<Deal>& deals, const CalendarDay& today)
{
    Stats s;
    s.currency = DealCurrency::dominant(deals);
    for (const auto& deal : deals) {
        if (!deal.isOpen())
            continue;
        ++s.openCount;
        if (deal.isFollowUpOverdue(today))
            ++s.overdueFollowUps;
        // This comes after the counting, so both counts cover open deals of every currency and
        // only the amounts are limited to one.
        if (deal.currency != s.currency)
            continue;
        s.open += deal.value;
        // The probability is a percentage: 40 on a value of 1000 adds 400.
        s.weighted += static_cast<double>(deal.winProbability()) * deal.value / 100.0;
    }
    return s;
}

QStringList positions(DealStage stage, const QList<Deal>& deals, const std::optional<QString>& excluding)
{
    QStringList out;
    for (const auto& deal : deals)
        if (deal.stage == stage && (!excluding || deal.id != *excluding))
            out.push_back(deal.position);
    // QString compares by code unit, so the order of the keys does not depend on the locale.
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a > b; });
    return out;
}

} // namespace Pipeline
