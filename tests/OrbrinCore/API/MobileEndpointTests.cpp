/*
 * Pins the exact texts that cross the wire: which paths count as read paths and which raw strings
 * map to which enum values. Comparison is literal, so a change of case, a stray space or a
 * trailing slash gives another text.
 */
#include "OrbrinCore/API/MobileEndpoint.h"
#include "OrbrinCore/API/MobileV1/WireEnums.h"

#include <gtest/gtest.h>

TEST(MobileEndpoint, ReadPathsAreExactTexts)
{
    const std::pair<const char*, bool> cases[] = {
        {"brands/shell", true}, {"crm/deals", true}, {"onboarding/checklist", true},
        {"marketing/automations/save", false}, {"registration", false}, {"crm/deals/", false}, {"CRM/deals", false},
        {" crm/deals", false}, {"", false}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(MobileV1::isReadPath(QString::fromLatin1(path)), expected) << path;
}

TEST(WireEnums, RawTextsAreExact)
{
    using namespace MobileV1::Wire;
    // Lookup yields an optional, so an unknown text gives nullopt instead of a default value.
    EXPECT_EQ(EnumText::from<DealStage>(u"won"), DealStage::won);
    EXPECT_EQ(EnumText::from<DealStage>(u"Won"), std::nullopt);
    EXPECT_EQ(EnumText::from<DealStage>(u"won "), std::nullopt);
    // Two task category enums exist because "cancelled" is accepted by one and refused by the
    // other.
    EXPECT_EQ(EnumText::from<TaskCategory>(u"cancelled"), std::nullopt);
    EXPECT_EQ(EnumText::from<TaskCategoryWithCancelled>(u"cancelled"), TaskCategoryWithCancelled::cancelled);
    EXPECT_EQ(JSONCodec::encode(AdPeriod::value7), QByteArray("\"7\""));
    // The period is a JSON string, so the bare number 7 must fail although its digits agree.
    EXPECT_THROW(JSONCodec::decode<AdPeriod>("7"), JSONCodec::DecodingError);
    for (const auto raw : {u"changes_requested"}) {
        EXPECT_EQ(EnumText::from<ProposalStatus>(raw), ProposalStatus::changesRequested);
        EXPECT_EQ(EnumText::from<PostStatus>(raw), PostStatus::changesRequested);
        EXPECT_EQ(EnumText::from<PostAnswer>(raw), PostAnswer::changesRequested);
    }
    EXPECT_EQ(EnumText::raw(Currency::cZK), QStringLiteral("CZK"));
}
