/*
 * Converts a decoded finance answer into a FinanceOverview. overview() copies most values straight
 * across and sends the delicate ones through helpers: fractional minutes become bounded integers,
 * and links, days and months become typed values. Text that cannot be read does not stop the
 * conversion; it is replaced, left unset or its entry dropped.
 */
#include "OrbrinCore/API/MobileV1/Finances.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace MobileV1::Finances {

namespace {

// Nearest whole minute, halves away from zero, kept within the integer range.
int wholeMinutes(double minutes)
{
    const double rounded = std::round(minutes);
    // The test is negated so that NaN, which fails every ordering comparison, returns here instead
    // of reaching the cast, where it would be undefined behaviour. 2.5 gives 3, and 3e9 stops at
    // 2147483647.
    if (!(rounded > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(rounded < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

std::optional<QUrl> address(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

FinanceOverview overview(const Response& answer, CalendarDay deviceToday)
{
    FinanceOverview out;
    out.today = CalendarDay::fromString(answer.today).value_or(deviceToday);
    out.months = answer.months;
    for (const Project& p : answer.projects) {
        // A project without media gets an empty Media, so its three media values come out unset.
        const Media media = p.media.value_or(Media {});
        out.projects.push_back(
            {p.id, p.workspaceId, p.name, p.status, p.budgetAmount, p.currency, p.actualAmount, {media.budget, media.brandName, media.spent}});
    }
    if (answer.cashflow) {
        FinanceCashflow cashflow {answer.cashflow->currency, {}};
        // A month whose text does not parse is skipped; the cashflow stays present even if no
        // month is left.
        for (const CashflowMonth& m : answer.cashflow->months)
            if (const auto month = FinanceMonth::fromString(m.month))
                cashflow.months.push_back({*month, m.won, m.recurring, m.out});
        out.cashflow = cashflow;
    }
    for (const Unbilled& u : answer.unbilled)
        out.unbilled.push_back({u.id, u.name, wholeMinutes(u.minutes), u.amount});
    for (const Invoice& i : answer.invoices)
        out.invoices.push_back(
            {i.id, i.number, address(i.url), CalendarDay::fromString(i.issuedOn), i.company, wholeMinutes(i.minutes)});
    out.currency = answer.currency;
    if (answer.year) {
        const Year& y = *answer.year;
        out.year = FinanceProfit {wholeMinutes(y.minutes), wholeMinutes(y.billableMinutes), y.revenue, y.labour, y.expenses,
                                  y.cost, y.margin, y.effectiveRate, y.currency};
    }
    // Only the presence of the link counts: its text is not carried over, and an empty one still
    // gives true.
    out.canBill = answer.billLink.has_value();
    return out;
}

} // namespace MobileV1::Finances
