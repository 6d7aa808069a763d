/*
 * Checks smaller CRM records and the arithmetic behind them: when a linked task is closed, which
 * retainers add to a company's monthly value, how numbers are read, written and totalled, and how
 * register data is decoded. Dates are compared with a fixed day that is handed in, so results
 * don't change with the calendar. The pricing tests pin down where rounding happens, since doing
 * it at another step changes the cents.
 */
#include "OrbrinCore/CRM/CRMCompanyValue.h"
#include "OrbrinCore/CRM/CRMLinkedTask.h"
#include "OrbrinCore/CRM/CRMPricing.h"
#include "OrbrinCore/CRM/CRMRegistry.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

const CalendarDay today {2025, 6, 15};

// The two dates default to none, which stands for a retainer running without an end.
CRMCompanyDeal retainer(DealStage stage, QString currency, std::optional<double> monthly,
                        std::optional<CalendarDay> endsOn = std::nullopt, std::optional<CalendarDay> cancelledOn = std::nullopt)
{
    CRMCompanyDeal d;
    d.stage = stage;
    d.currency = std::move(currency);
    d.monthly = monthly;
    d.endsOn = endsOn;
    d.cancelledOn = cancelledOn;
    return d;
}

} // namespace

TEST(CRMLinkedTask, ClosedByExactStatusOrCompletion)
{
    CRMLinkedTask t;
    // The status is compared with its case, so Done doesn't close the task. A completion time
    // closes it whatever the status says.
    t.status = QStringLiteral("Done");
    EXPECT_FALSE(t.isClosed());
    t.status = QStringLiteral("cancelled");
    EXPECT_TRUE(t.isClosed());
    t.status = QStringLiteral("in_progress");
    t.completedAt = Instant {1};
    EXPECT_TRUE(t.isClosed());
    EXPECT_FALSE(EnumText::from<CRMLinkedTask::Via>(u"Company"));
    EXPECT_EQ(EnumText::from<CRMLinkedTask::Via>(u"deal"), CRMLinkedTask::Via::deal);
}

TEST(CRMCompanyValue, MonthlyCountsRunningWonRetainers)
{
    CRMCompanyValue base;
    base.wonTotal = {{QStringLiteral("CZK"), 5}};
    // EUR adds up to 100 + 50 = 150. CZK counts because a retainer cancelled today still runs
    // today. Left out are the one cancelled yesterday despite its later end, the one that ended
    // yesterday, the one without an amount and the one not yet won, so USD doesn't appear at all.
    const QList<CRMCompanyDeal> deals {
        retainer(DealStage::won, QStringLiteral("EUR"), 100, today.addingDays(30)),
        retainer(DealStage::won, QStringLiteral("CZK"), 2000, std::nullopt, today),
        retainer(DealStage::won, QStringLiteral("EUR"), 50),
        retainer(DealStage::won, QStringLiteral("EUR"), 70, today.addingDays(30), today.addingDays(-1)),
        retainer(DealStage::won, QStringLiteral("USD"), 10, today.addingDays(-1)),
        retainer(DealStage::won, QStringLiteral("USD"), std::nullopt),
        retainer(DealStage::negotiation, QStringLiteral("USD"), 10),
    };
    const auto value = base.withRetainers(deals, today);
    EXPECT_EQ(value.monthly, (QList<Money> {{QStringLiteral("EUR"), 150}, {QStringLiteral("CZK"), 2000}}));
    // Amounts already won are carried over; the monthly list is the part worked out from the
    // deals.
    EXPECT_EQ(value.wonTotal, base.wonTotal);
    EXPECT_TRUE(base.withRetainers({}, today).monthly.isEmpty());
}

TEST(CRMPricing, Number)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Spaces may group digits and one comma may serve as the decimal sign, so 1 500,50 is 1500.5,
    // but two commas are unreadable. Blank text is zero, not an error. Negative numbers pass, so a
    // caller that can't use them has to check. 1e400 doesn't fit a double and gives nothing.
    const Case cases[] = {
        {"1 500,50", 1500.5}, {"1,500,50", std::nullopt}, {"", 0}, {" \n", 0}, {"abc", std::nullopt},
        {"-5", -5},           {"1e400", std::nullopt},    {"12.5", 12.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRMPricing::number(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(CRMPricing, NumberText)
{
    EXPECT_EQ(CRMPricing::numberText(12), QStringLiteral("12"));
    EXPECT_EQ(CRMPricing::numberText(-3), QStringLiteral("-3"));
    EXPECT_EQ(CRMPricing::numberText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(CRMPricing::numberText(0.1), QStringLiteral("0.1"));
    // Very large and very small numbers switch to an exponent of at least two digits. At 1e15 the
    // digits are still written out, but with .0 at the end, unlike 12 above.
    EXPECT_EQ(CRMPricing::numberText(1e16), QStringLiteral("1e+16"));
    EXPECT_EQ(CRMPricing::numberText(0.00001), QStringLiteral("1e-05"));
    EXPECT_EQ(CRMPricing::numberText(1e15), QStringLiteral("1000000000000000.0"));
}

TEST(CRMPricing, TotalsRoundEachStepToCents)
{
    // Each line is rounded before adding: 3 × 0.335 = 1.005 becomes 1.01 and 0.005 becomes 0.01,
    // so the net at rate 21 is 1.02. Rounding just the sum of 1.01 would lose a cent. The tax of
    // 0.2142 is then rounded to 0.21.
    const QList<CRMLineItem> lines {
        {QStringLiteral("a"), 3, std::nullopt, 0.335, 21},
        {QStringLiteral("b"), 1, QStringLiteral("h"), 100, 0},
        {QStringLiteral("c"), 1, std::nullopt, 0.005, 21},
    };
    const auto t = CRMPricing::totals(lines);
    ASSERT_EQ(t.byRate.size(), 2);
    EXPECT_EQ(t.byRate[0].rate, 21);
    EXPECT_DOUBLE_EQ(t.byRate[0].net, 1.02);
    EXPECT_DOUBLE_EQ(t.byRate[0].vat, 0.21);
    EXPECT_DOUBLE_EQ(t.net, 101.02);
    EXPECT_DOUBLE_EQ(t.vat, 0.21);
    // Gross is the sum of the rounded parts: 101.02 + 0.21.
    EXPECT_DOUBLE_EQ(t.gross, 101.23);
    EXPECT_EQ(CRMPricing::totals({}), CRMPricing::Totals {});
}

TEST(CRMRegistry, DecodesTheRegisterData)
{
    // A null dic decodes to no value and the unknown key x is ignored, but a missing defunct flag
    // or a registry without insert throws.
    const auto company = JSONCodec::decode<CRMAresCompany>(
        R"({"ico":"1","name":"A","dic":null,"registry":{"court":"P","section":"C","insert":"1"},"defunct":false,"x":1})");
    EXPECT_EQ(company.registry, (CRMRegistry {QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("1")}));
    EXPECT_FALSE(company.dic);
    EXPECT_THROW(JSONCodec::decode<CRMAresCompany>(R"({"ico":"1","name":"A"})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CRMRegistry>(R"({"court":"P","section":"C"})"), JSONCodec::DecodingError);
    EXPECT_EQ(JSONCodec::toJSON(CRMRegistry {QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("1")}).toObject().size(), 3);
    // A change with no earlier value is valid; the middle member is then empty.
    const auto change = JSONCodec::decode<CRMAresChange>(R"({"field":"name","to":"B"})");
    EXPECT_EQ(change, (CRMAresChange {QStringLiteral("name"), std::nullopt, QStringLiteral("B")}));
}
