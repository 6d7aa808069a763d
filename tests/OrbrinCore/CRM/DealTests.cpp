/*
 * Checks the deal value type and its enums: the text each tested case has in JSON, and the rules
 * for win probability, overdue follow-ups, retainers, search and equality. The deal tests start
 * from one small helper that fills a few fields, then change the fields under test and ask again.
 * Nothing is shared between tests, but within a test the assignments build on each other, so their
 * order matters.
 */
#include "OrbrinCore/CRM/Deal.h"
#include "OrbrinCore/CRM/DealCurrency.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

Deal deal(DealStage stage, std::optional<int> probability = std::nullopt)
{
    Deal d;
    d.id = QStringLiteral("d1");
    d.title = QStringLiteral("Website");
    d.stage = stage;
    d.probability = probability;
    d.currency = QStringLiteral("CZK");
    return d;
}

} // namespace

TEST(CRMEnums, RawValuesAreExactAndSnakeCase)
{
    // Decoding takes the snake_case text and throws on the C++ spelling, so an enumerator can't
    // simply be renamed or its text derived from its name.
    EXPECT_THROW(JSONCodec::decode<ProposalStatus>("\"changesRequested\""), JSONCodec::DecodingError);
    EXPECT_EQ(JSONCodec::decode<ProposalStatus>("\"changes_requested\""), ProposalStatus::changesRequested);
    EXPECT_THROW(JSONCodec::decode<DealBilling>("\"oneOff\""), JSONCodec::DecodingError);
    EXPECT_EQ(JSONCodec::decode<DealBilling>("\"one_off\""), DealBilling::oneOff);
    EXPECT_EQ(JSONCodec::encode(DealBilling::oneOff), QByteArrayLiteral("\"one_off\""));
    EXPECT_EQ(JSONCodec::encode(ProposalStatus::changesRequested), QByteArrayLiteral("\"changes_requested\""));
    EXPECT_THROW(JSONCodec::decode<DealStage>("\"Won\""), JSONCodec::DecodingError);
    EXPECT_FALSE(EnumText::from<TouchKind>(u"Email"));

    // Position in this list matters: the four open stages fill 0 to 3, then won is 4 and lost is
    // 5. The pipeline lanes are read by the same indexes.
    const auto all = EnumText::allValues<DealStage>();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[4], DealStage::won);
    EXPECT_EQ(all[5], DealStage::lost);
    EXPECT_EQ(openDealStages.size(), 4u);
    for (auto s : openDealStages)
        EXPECT_TRUE(isOpen(s));
    EXPECT_EQ(defaultProbability(DealStage::lost), 0);
    EXPECT_EQ(defaultProbability(DealStage::won), 100);
    EXPECT_EQ(color(DealStage::lead), LabelColor::gray);
    EXPECT_EQ(DealCurrency::codes(), (QStringList {QStringLiteral("CZK"), QStringLiteral("EUR"), QStringLiteral("USD")}));
}

TEST(Deal, WinProbabilityPrefersTheDealsOwn)
{
    // With no value of its own the deal takes 50 from its stage. An explicit 0 stays 0, so the
    // fallback must test for presence, not for a non-zero number.
    EXPECT_EQ(deal(DealStage::proposal).winProbability(), 50);
    EXPECT_EQ(deal(DealStage::proposal, 0).winProbability(), 0);
    EXPECT_EQ(deal(DealStage::lost).winProbability(), 0);
}

TEST(Deal, FollowUpIsOverdueStrictlyBeforeTheDay)
{
    const CalendarDay today {2025, 1, 1};
    Deal d = deal(DealStage::qualified);
    EXPECT_FALSE(d.isFollowUpOverdue(today));
    d.nextStepOn = today;
    EXPECT_FALSE(d.isFollowUpOverdue(today));
    d.nextStepOn = CalendarDay {2024, 12, 31};
    EXPECT_TRUE(d.isFollowUpOverdue(today));
    // The next step is still dated 2024-12-31, a day before today, so the change of stage alone
    // clears the overdue state.
    d.stage = DealStage::won;
    EXPECT_FALSE(d.isFollowUpOverdue(today));
}

TEST(Deal, RetainerNeedsMonthlyBillingAndAnAmount)
{
    Deal d = deal(DealStage::won);
    d.billing = DealBilling::monthly;
    EXPECT_FALSE(d.isRetainer());
    // An amount of 0 still counts as an amount. Only an unset one stops a monthly deal from being
    // a retainer.
    d.monthlyAmount = 0;
    EXPECT_TRUE(d.isRetainer());
    d.billing = DealBilling::oneOff;
    EXPECT_FALSE(d.isRetainer());
}

TEST(Deal, SearchIgnoresCaseAndDiacriticsInFiveTexts)
{
    Deal d = deal(DealStage::lead);
    d.ownerName = QStringLiteral("Ji\u0159\u00ed \u010cern\u00fd");
    // These three fields hold the very texts queried below, which shows that search leaves them
    // out.
    d.companyId = QStringLiteral("acme-id");
    d.position = QStringLiteral("a0V");
    d.lostReason = QStringLiteral("budget");
    struct Case {
        const char16_t* query;
        bool expected;
    };
    // Queries are trimmed first, so blank text matches the deal and "  site " is found inside
    // "Website".
    const Case cases[] = {
        {u"  \n", true},      {u"jiri cerny", true}, {u"WEBSITE", true}, {u"  site ", true},
        {u"acme-id", false},  {u"a0V", false},       {u"budget", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.matches(QString::fromUtf16(c.query)), c.expected) << QString::fromUtf16(c.query).toStdString();
}

TEST(Deal, EqualityCoversEveryField)
{
    Deal a = deal(DealStage::lead);
    Deal b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Position only affects ordering, yet it must take part in equality, or a moved deal would
    // compare as unchanged.
    b.position = QStringLiteral("a1");
    EXPECT_NE(a, b);
}
