/*
 * Checks finance months, project budgets, totals, cash flow and the overview built from a server
 * answer. Small helpers fill the fields a test does not care about, and results are compared with
 * hand-worked figures. Where there is nothing to work from, remaining, spentShare and change give
 * an empty optional instead of a misleading zero. The last test decodes a JSON answer and converts
 * it, showing which bad fields are dropped and which are replaced.
 */
#include "OrbrinCore/Finance/FinanceMonth.h"
#include "OrbrinCore/Finance/FinanceOverview.h"

#include <gtest/gtest.h>

namespace {

FinanceProject project(std::optional<double> budget, double spent, QString currency = "CZK",
                       FinanceMedia media = {})
{
    return {"p", "w", "P", "active", budget, std::move(currency), spent, std::move(media)};
}

FinanceCashflowMonth cashMonth(int month, double won, double recurring)
{
    return {FinanceMonth::make(2025, month), won, recurring, 0};
}

} // namespace

TEST(FinanceMonth, ReadsTheTextForm)
{
    // A day after the month is accepted and ignored, but the dash, the year-first order, a
    // two-digit month and the range 01..12 are required.
    const std::vector<std::pair<std::optional<QString>, std::optional<FinanceMonth>>> cases = {
        {"2025-03", FinanceMonth {2025, 3}}, {"2025-03-17", FinanceMonth {2025, 3}}, {"2025-3", std::nullopt},
        {"2025-00", std::nullopt},           {"2025-13", std::nullopt},             {"-2025-03", std::nullopt},
        {"2025/03", std::nullopt},           {"03-2025", std::nullopt},             {std::nullopt, std::nullopt},
    };
    for (const auto& [text, month] : cases)
        EXPECT_EQ(FinanceMonth::fromString(text), month) << text.value_or("<none>").toStdString();
    EXPECT_EQ((FinanceMonth {2025, 3}).description(), QStringLiteral("2025-03"));
}

TEST(FinanceMonth, Arithmetic)
{
    // Months outside 1..12 carry into the year. For -12, counting months from zero gives -13,
    // which floors to two years back with 11 left over: December 2022. Truncating division would
    // land in the wrong year.
    EXPECT_EQ(FinanceMonth::make(2024, 13), (FinanceMonth {2025, 1}));
    EXPECT_EQ(FinanceMonth::make(2024, 0), (FinanceMonth {2023, 12}));
    EXPECT_EQ(FinanceMonth::make(2024, -11), (FinanceMonth {2023, 1}));
    EXPECT_EQ(FinanceMonth::make(2024, -12), (FinanceMonth {2022, 12}));
    EXPECT_EQ((FinanceMonth {2025, 1}).addingMonths(-1), (FinanceMonth {2024, 12}));
    EXPECT_EQ((FinanceMonth {2024, 2}).addingMonths(12), (FinanceMonth {2025, 2}));
    EXPECT_EQ((FinanceMonth {2024, 2}).dayCount(), 29);
    EXPECT_EQ((FinanceMonth {2025, 2}).dayCount(), 28);
    EXPECT_EQ((FinanceMonth {2025, 12}).dayCount(), 31);
    EXPECT_EQ((FinanceMonth {2025, 12}).last(), (CalendarDay {2025, 12, 31}));
    EXPECT_LT((FinanceMonth {2024, 12}), (FinanceMonth {2025, 1}));

    EXPECT_EQ(FinanceMonth::between({2025, 11}, {2026, 2}),
              (QList<FinanceMonth> {{2025, 11}, {2025, 12}, {2026, 1}, {2026, 2}}));
    // The list holds at most 240 months and is cut at the far end: 20 years from January 2000
    // reach December 2019.
    const auto capped = FinanceMonth::between({2000, 1}, {2030, 12});
    EXPECT_EQ(capped.size(), 240);
    EXPECT_EQ(capped.back(), (FinanceMonth {2019, 12}));
    EXPECT_TRUE(FinanceMonth::between({2026, 1}, {2025, 1}).isEmpty());
    EXPECT_EQ(FinanceMonth::between({2025, 1}, {2025, 1}).size(), 1);
}

TEST(FinanceProject, BudgetFigures)
{
    struct Case {
        std::optional<double> budget;
        double spent;
        bool over;
        int percent;
        std::optional<double> remaining;
    };
    // Spending exactly the budget is not yet over. The percentage is rounded (0.499 gives 0, 0.5
    // gives 1) and capped at 100, but it can go below zero; remaining is not capped and shows
    // -1500. A budget of 0 gives 0 percent, so nothing is divided by zero. One value is written as
    // 1000 - 1000.01 because EXPECT_EQ compares doubles exactly.
    const std::vector<Case> cases = {
        {1000, 1000, false, 100, 0},   {1000, 1000.01, true, 100, 1000 - 1000.01}, {0, 1, true, 0, -1},
        {1000, 2500, true, 100, -1500}, {1000, 4.99, false, 0, 995.01},           {1000, 5, false, 1, 995},
        {std::nullopt, 10, false, 0, std::nullopt}, {1000, -100, false, -10, 1100},
    };
    for (const Case& c : cases) {
        const auto p = project(c.budget, c.spent);
        EXPECT_EQ(p.isOver(), c.over) << c.spent;
        EXPECT_EQ(p.meterPercent(), c.percent) << c.spent;
        EXPECT_EQ(p.remaining(), c.remaining) << c.spent;
    }
}

TEST(FinanceTotals, SumsTheFirstCurrency)
{
    // The first project sets the currency, so EUR amounts stay out of the sums: spent is 50 + 30 =
    // 80, including the project with no budget, and the media figures 5 and 7 make 12. The share
    // is 80 / 100. USD is the fallback for an empty list.
    const QList<FinanceProject> projects = {project(100, 50, "CZK", {20, "B", 5}), project(10, 20, "EUR"),
                                            project(std::nullopt, 30, "CZK", {std::nullopt, std::nullopt, 7})};
    const auto totals = FinanceTotals::make(projects, "USD");
    EXPECT_EQ(totals, (FinanceTotals {"CZK", 100, 80, 1, 2, 12, 20}));
    EXPECT_DOUBLE_EQ(*totals.spentShare(), 0.8);
    const auto none = FinanceTotals::make({}, "USD");
    EXPECT_EQ(none, (FinanceTotals {"USD", 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(none.spentShare(), std::nullopt);
}

TEST(FinanceCashflow, MonthsAndChange)
{
    // The change compares won plus recurring of the later month with the earlier one: (125 - 100)
    // / 100 = 0.25. It is empty with a single month, or when the earlier month sums to 0 and
    // cannot be a divisor.
    FinanceCashflow one {"CZK", {cashMonth(1, 10, 0)}};
    EXPECT_TRUE(one.thisMonth());
    EXPECT_FALSE(one.lastMonth());
    EXPECT_EQ(one.change(), std::nullopt);
    FinanceCashflow zero {"CZK", {cashMonth(1, 0, 0), cashMonth(2, 10, 0)}};
    EXPECT_EQ(zero.change(), std::nullopt);
    FinanceCashflow grown {"CZK", {cashMonth(1, 60, 40), cashMonth(2, 100, 25)}};
    EXPECT_DOUBLE_EQ(*grown.change(), 0.25);
}

TEST(FinanceOverview, UnbilledSumsInvoiceKeysAndEquality)
{
    FinanceOverview overview;
    // The item without an amount still adds its 30 minutes and counts as 0 in the money sum.
    overview.unbilled = {{"a", "A", 90, 100.5}, {"b", "B", 30, std::nullopt}};
    EXPECT_EQ(overview.unbilledMinutes(), 120);
    EXPECT_DOUBLE_EQ(overview.unbilledAmount(), 100.5);

    FinanceInvoice invoice;
    EXPECT_EQ(invoice.issuedKey(), QString());
    invoice.issuedOn = CalendarDay {2025, 3, 7};
    EXPECT_EQ(invoice.issuedKey(), QStringLiteral("2025-03-07"));

    EXPECT_EQ(EnumText::from<FinanceBillingModel>(u"Hourly"), std::nullopt);
    EXPECT_EQ(EnumText::from<FinanceBillingModel>(u"hourly"), FinanceBillingModel::hourly);

    // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would
    // break the rule that equal values hash the same.
    const FinanceAmount plusZero {"CZK", 0.0};
    const FinanceAmount minusZero {"CZK", -0.0};
    EXPECT_EQ(plusZero, minusZero);
    EXPECT_EQ(qHash(plusZero), qHash(minusZero));
    EXPECT_EQ(FinanceRates::empty(), FinanceRates {});
    EXPECT_EQ(FinanceProfit::empty("EUR").currency, QStringLiteral("EUR"));
}

#include "OrbrinCore/API/MobileV1/Finances.h"

TEST(FinanceOverview, BuiltFromTheAnswer)
{
    const auto answer = JSONCodec::decode<MobileV1::Finances::Response>(R"({"ok":true,"today":"not a day","months":6,
        "projects":[{"id":"p","workspaceId":"w","name":"P","status":"active","budgetAmount":100,"currency":"CZK",
                     "actualAmount":50,"media":{"brandId":"b","brandName":"B","spent":5}}],
        "cashflow":{"currency":"CZK","months":[{"month":"2025-13","won":1,"recurring":0,"out":0},
                                              {"month":"2025-03","won":2,"recurring":3,"out":1}]},
        "unbilled":[{"id":"s","name":"S","color":"red","minutes":90.5},{"id":"t","name":"T","minutes":-0.5,"amount":3}],
        "invoices":[{"id":"i","number":"1","url":"not a url at all","issuedOn":"2025-03-07","company":"C","minutes":59.4},
                    {"id":"j","number":"2","url":"https://x.cz/i","issuedOn":"bad","company":"C","minutes":1}],
        "billLink":"https://bill","currency":"CZK",
        "year":{"minutes":10.5,"billableMinutes":2,"revenue":1,"labour":1,"expenses":1,"cost":1,"margin":0,"currency":"CZK","model":"hourly"}})");
    // The unreadable today is replaced by the day passed in, and month 2025-13 is dropped from the
    // list, while an invoice with a bad url or date stays with that field empty. Minutes round
    // half away from zero: 90.5 to 91, -0.5 to -1.
    const auto o = MobileV1::Finances::overview(answer, {2026, 1, 2});
    EXPECT_EQ(o.today, (CalendarDay {2026, 1, 2}));
    EXPECT_EQ(o.projects[0].media, (FinanceMedia {std::nullopt, "B", 5}));
    ASSERT_TRUE(o.cashflow);
    EXPECT_EQ(o.cashflow->months, (QList<FinanceCashflowMonth> {{{2025, 3}, 2, 3, 1}}));
    EXPECT_EQ(o.unbilled[0].minutes, 91);
    EXPECT_EQ(o.unbilled[1].minutes, -1);
    EXPECT_EQ(o.invoices[0].url, std::nullopt);
    EXPECT_EQ(o.invoices[0].minutes, 59);
    EXPECT_EQ(o.invoices[1].issuedOn, std::nullopt);
    EXPECT_TRUE(o.invoices[1].url);
    EXPECT_EQ(o.year->minutes, 11);
    EXPECT_TRUE(o.canBill);
}
