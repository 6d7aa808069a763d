/*
 * Value records for one snapshot of the finance overview, which FinanceOverview gathers: projects,
 * monthly cash flow, unbilled work, invoices and a profit record. Figures such as income and the
 * project totals are worked out from the stored fields on request, so they follow any change to
 * those fields. Optional fields keep a missing figure apart from a real zero. Each record compares
 * member by member and has a qHash overload, so the two have to be kept in step when a field
 * changes.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Finance/FinanceMonth.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <array>
#include <optional>

// Records of the finance overview. Amounts are in the currency's main unit,
// durations in whole minutes.

enum class FinanceBillingModel { fixed, hourly, retainer };

// The unnamed parameter only selects the overload by enum type; its value plays no part.
constexpr auto enumTexts(FinanceBillingModel)
{
    return std::to_array<EnumEntry<FinanceBillingModel>>({{FinanceBillingModel::fixed, "fixed"},
                                                          {FinanceBillingModel::hourly, "hourly"},
                                                          {FinanceBillingModel::retainer, "retainer"}});
}

struct FinanceAmount {
    QString currency;
    double value = 0;
    // Doubles are compared exactly, here and in the other records, so sums reached by different
    // roundings differ, and a NaN makes a record unequal even to itself.
    bool operator==(const FinanceAmount&) const = default;
};

struct FinanceMedia {
    std::optional<double> budget;
    std::optional<QString> brandName;
    std::optional<double> spent;
    bool operator==(const FinanceMedia&) const = default;
};

struct FinanceProject {
    QString id;
    QString workspaceId;
    QString name;
    QString status;
    std::optional<double> budget;
    QString currency;
    double spent = 0;
    FinanceMedia media;

    // The meter's cap hides overspending: 1500 spent of a 1000 budget still shows 100, so ask this
    // method instead of testing the percent.
    bool isOver() const;
    std::optional<double> remaining() const;
    // Whole percent of the budget spent, at most 100.
    int meterPercent() const;

    bool operator==(const FinanceProject&) const = default;
};

// Sums over the projects of the first project's currency.
struct FinanceTotals {
    QString currency;
    double budget = 0;
    double spent = 0;
    int overCount = 0;
    int mediaProjects = 0;
    double mediaSpent = 0;
    double mediaBudget = 0;

    // FinanceOverview::totals() passes the overview's own currency as the fallback.
    static FinanceTotals make(const QList<FinanceProject>& projects, const QString& fallbackCurrency);
    // Spent as a fraction of the budget; none without a budget.
    std::optional<double> spentShare() const;

    bool operator==(const FinanceTotals&) const = default;
};

struct FinanceExpense {
    double amount = 0;
    CalendarDay spentOn;
    bool operator==(const FinanceExpense&) const = default;
};

struct FinanceCashflowMonth {
    FinanceMonth month;
    double won = 0;
    double recurring = 0;
    double out = 0;

    // Money going out is not subtracted: 1000 won and 250 recurring give 1250 whatever `out`
    // holds.
    double income() const { return won + recurring; }
    bool operator==(const FinanceCashflowMonth&) const = default;
};

struct FinanceCashflow {
    QString currency;
    QList<FinanceCashflowMonth> months;

    // Returned by value, so editing the result leaves `months` as it was.
    std::optional<FinanceCashflowMonth> thisMonth() const;
    std::optional<FinanceCashflowMonth> lastMonth() const;
    // The income's change against the month before, as a signed fraction.
    std::optional<double> change() const;

    bool operator==(const FinanceCashflow&) const = default;
};

struct FinanceUnbilled {
    QString id;
    QString name;
    int minutes = 0;
    // Kept apart from the minutes: time can be recorded here with no amount known for it.
    std::optional<double> amount;
    bool operator==(const FinanceUnbilled&) const = default;
};

struct FinanceInvoice {
    QString id;
    QString number;
    std::optional<QUrl> url;
    std::optional<CalendarDay> issuedOn;
    QString company;
    int minutes = 0;

    // The issue day as "YYYY-MM-DD", empty without one: sorts by date.
    QString issuedKey() const;
    bool operator==(const FinanceInvoice&) const = default;
};

struct FinanceRates {
    std::optional<double> billing;
    // QMap keeps its keys sorted, so two rate sets with the same entries compare equal whatever
    // order they were filled in.
    QMap<QString, double> company;
    QMap<QString, double> cost;

    // Hands out a const reference, so take a copy before filling in rates; FinanceProfit::empty()
    // returns a fresh value because it depends on the currency.
    static const FinanceRates& empty();
    bool operator==(const FinanceRates&) const = default;
};

// The figures are stored side by side and nothing in the record ties them together; whoever
// changes cost or revenue must also set the margin.
struct FinanceProfit {
    int minutes = 0;
    int billableMinutes = 0;
    double revenue = 0;
    double labour = 0;
    double expenses = 0;
    double cost = 0;
    double margin = 0;
    std::optional<double> effectiveRate;
    QString currency;

    static FinanceProfit empty(const QString& currency);
    bool operator==(const FinanceProfit&) const = default;
};

struct FinanceOverview {
    CalendarDay today;
    int months = 0;
    QList<FinanceProject> projects;
    // No value is a different state from a cash flow whose month list is empty, and the two
    // compare unequal.
    std::optional<FinanceCashflow> cashflow;
    QList<FinanceUnbilled> unbilled;
    QList<FinanceInvoice> invoices;
    QString currency;
    std::optional<FinanceProfit> year;
    bool canBill = false;

    // Built anew on each call, so keep the result when reading several totals.
    FinanceTotals totals() const { return FinanceTotals::make(projects, currency); }
    int unbilledMinutes() const;
    double unbilledAmount() const;

    bool operator==(const FinanceOverview&) const = default;
};

// These overloads let the records serve as QHash keys or QSet elements. Records that compare equal
// must give the same hash for the same seed, so a hash may use only what operator== compares.
size_t qHash(const FinanceAmount& r, size_t seed = 0);
size_t qHash(const FinanceMedia& r, size_t seed = 0);
size_t qHash(const FinanceProject& r, size_t seed = 0);
size_t qHash(const FinanceTotals& r, size_t seed = 0);
size_t qHash(const FinanceExpense& r, size_t seed = 0);
size_t qHash(const FinanceCashflowMonth& r, size_t seed = 0);
size_t qHash(const FinanceCashflow& r, size_t seed = 0);
size_t qHash(const FinanceUnbilled& r, size_t seed = 0);
size_t qHash(const FinanceInvoice& r, size_t seed = 0);
size_t qHash(const FinanceRates& r, size_t seed = 0);
size_t qHash(const FinanceProfit& r, size_t seed = 0);
size_t qHash(const FinanceOverview& r, size_t seed = 0);
