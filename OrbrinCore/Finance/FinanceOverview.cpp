/*
 * Derives the figures of the finance overview from its records: budget use per project, totals,
 * income change and unbilled work, and hashes the record types. Missing amounts count as zero in
 * the sums, while a ratio or remainder without a usable base gives no value. Sums of money are
 * plain doubles without conversion between currencies.
 */
#include "OrbrinCore/Finance/FinanceOverview.h"

#include "OrbrinCore/Base/Hashing.h"

#include <cmath>
#include <cstdlib>

bool FinanceProject::isOver() const
{
    // Spending exactly the budget is not over it, and a project without a budget is never over.
    return budget && spent > *budget;
}

std::optional<double> FinanceProject::remaining() const
{
    if (!budget)
        return std::nullopt;
    // Negative once the project is over its budget.
    return *budget - spent;
}

int FinanceProject::meterPercent() const
{
    if (!budget || *budget == 0)
        return 0;
    // Halves round up: 50 spent of 80 is 62.5 percent and gives 63. The cap comes before the cast,
    // so a tiny budget cannot push the value past the int range; there is no lower cap.
    const double percent = std::floor(spent / *budget * 100.0 + 0.5);
    return static_cast<int>(std::min(percent, 100.0));
}

// The first project sets the currency, so the order of the list matters. With budget 100 and 120
// spent in EUR, then 50 and 60 in USD, the totals are 100 and 120 in EUR, yet `overCount` is 2.
FinanceTotals FinanceTotals::make(const QList<FinanceProject>& projects, const QString& fallbackCurrency)
{
    FinanceTotals out;
    out.currency = projects.isEmpty() ? fallbackCurrency : projects.front().currency;
    for (const FinanceProject& p : projects) {
        // Counted before the currency check, because being over budget needs no common currency.
        if (p.isOver())
            ++out.overCount;
        if (p.currency != out.currency)
            continue;
        out.budget += p.budget.value_or(0.0);
        out.spent += p.spent;
        // A media budget is added only along with a media spend, so both sums cover the same
        // projects.
        if (p.media.spent) {
            ++out.mediaProjects;
            out.mediaSpent += *p.media.spent;
            out.mediaBudget += p.media.budget.value_or(0.0);
        }
    }
    return out;
}

std::optional<double> FinanceTotals::spentShare() const
{
    // Not capped: a share above 1 means more was spent than budgeted.
    if (budget > 0)
        return spent / budget;
    return std::nullopt;
}

// The month is chosen by position, not by date: the list must run from oldest to newest.
std::optional<FinanceCashflowMonth> FinanceCashflow::thisMonth() const
{
    if (months.isEmpty())
        return std::nullopt;
    return months.back();
}

std::optional<FinanceCashflowMonth> FinanceCashflow::lastMonth() const
{
    if (months.size() < 2)
        return std::nullopt;
    return months[months.size() - 2];
}

std::optional<double> FinanceCashflow::change() const
{
    // This check also guarantees that both months dereferenced below exist.
    if (months.size() < 2)
        return std::nullopt;
    const double previous = lastMonth()->income();
    // Written as a negation so that NaN is refused along with zero and negative income. Income
    // rising from 200 to 250 gives 0.25.
    if (!(previous > 0))
        return std::nullopt;
    return (thisMonth()->income() - previous) / previous;
}

QString FinanceInvoice::issuedKey() const
{
    if (!issuedOn)
        return {};
    // Zero padding makes the keys of four-digit years sort as text in date order.
    return QString::asprintf("%04d-%02d-%02d", issuedOn->year, issuedOn->month, issuedOn->day);
}

const FinanceRates& FinanceRates::empty()
{
    // One shared instance, built on the first call and kept until the program ends, so the
    // returned reference stays valid.
    static const FinanceRates value;
    return value;
}

FinanceProfit FinanceProfit::empty(const QString& currency)
{
    FinanceProfit out;
    out.currency = currency;
    return out;
}

int FinanceOverview::unbilledMinutes() const
{
    int total = 0;
    // A sum beyond the int range ends the program instead of wrapping to a wrong total.
    for (const FinanceUnbilled& u : unbilled)
        if (__builtin_add_overflow(total, u.minutes, &total))
            std::abort();
    return total;
}

double FinanceOverview::unbilledAmount() const
{
    double total = 0;
    for (const FinanceUnbilled& u : unbilled)
        total += u.amount.value_or(0.0);
    return total;
}


// In the hashes below, a field may be listed only if equality compares it too; otherwise equal
// values could hash differently and be missed in a QHash or QSet.
size_t qHash(const FinanceAmount& r, size_t seed) { return Hashing::values(seed, r.currency, r.value); }
size_t qHash(const FinanceMedia& r, size_t seed) { return Hashing::values(seed, r.budget, r.brandName, r.spent); }
size_t qHash(const FinanceProject& r, size_t seed)
{
    return Hashing::values(seed, r.id, r.workspaceId, r.name, r.status, r.budget, r.currency, r.spent, r.media);
}
size_t qHash(const FinanceTotals& r, size_t seed)
{
    return Hashing::values(seed, r.currency, r.budget, r.spent, r.overCount, r.mediaProjects, r.mediaSpent, r.mediaBudget);
}
size_t qHash(const FinanceExpense& r, size_t seed) { return Hashing::values(seed, r.amount, r.spentOn); }
size_t qHash(const FinanceCashflowMonth& r, size_t seed) { return Hashing::values(seed, r.month, r.won, r.recurring, r.out); }
size_t qHash(const FinanceCashflow& r, size_t seed) { return Hashing::values(seed, r.currency, r.months); }
size_t qHash(const FinanceUnbilled& r, size_t seed) { return Hashing::values(seed, r.id, r.name, r.minutes, r.amount); }
size_t qHash(const FinanceInvoice& r, size_t seed)
{
    return Hashing::values(seed, r.id, r.number, r.url, r.issuedOn, r.company, r.minutes);
}
size_t qHash(const FinanceRates& r, size_t seed) { return Hashing::values(seed, r.billing, r.company, r.cost); }
size_t qHash(const FinanceProfit& r, size_t seed)
{
    return Hashing::values(seed, r.minutes, r.billableMinutes, r.revenue, r.labour, r.expenses, r.cost, r.margin, r.effectiveRate,
                   r.currency);
}
size_t qHash(const FinanceOverview& r, size_t seed)
{
    return Hashing::values(seed, r.today, r.months, r.projects, r.cashflow, r.unbilled, r.invoices, r.currency, r.year, r.canBill);
}
