/*
 * Pins down the rules behind the optional organization modules, the task setting defaults, the
 * checks on custom fields and the mobile settings models. The tests call static functions or
 * decode JSON held in the source and compare the results, so they share no state and can run in
 * any order. Module lists are compared element by element, which makes their order part of what is
 * checked.
 */
#include "OrbrinCore/API/MobileV1/SettingsModuleModels.h"
#include "OrbrinCore/Settings/OrgSettingsModules.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

enum class FakeDealStage { lead, qualified, proposal, negotiation, won, lost };
// The parameter is never read; its type alone picks this overload for FakeDealStage. The texts
// must cover those of the pipeline stages, because the last test converts from one enum to the
// other by text.
constexpr auto enumTexts(FakeDealStage)
{
    using S = FakeDealStage;
    return std::to_array<EnumEntry<S>>({{S::lead, "lead"}, {S::qualified, "qualified"}, {S::proposal, "proposal"},
                                        {S::negotiation, "negotiation"}, {S::won, "won"}, {S::lost, "lost"}});
}

OrgSettingsFieldOption option(QString id, QString label)
{
    return {std::move(id), std::move(label), LabelColor::blue};
}

} // namespace

TEST(OrgSettingsModules, OfferedAndCounted)
{
    using namespace OrgSettingsModules;
    EXPECT_EQ(offeredOptional({}, false), (QList<QString> {"deals", "time"}));
    // A module that is already on stays on offer although the flag is false, so brand joins deals
    // and time here.
    EXPECT_EQ(offeredOptional({"brand"}, false), (QList<QString> {"deals", "time", "brand"}));
    EXPECT_EQ(offeredOptional({}, true).size(), 5);
    // Deals and time are on offer and only deals is on, hence the gap of one between 7 and 8.
    EXPECT_EQ(count({"deals", "reports"}, {}, false), (Count {7, 8}));
}

TEST(OrgSettingsModules, ToggleAndRequirements)
{
    using namespace OrgSettingsModules;
    // Turning time off takes invoicing with it, in line with withRequirements, which drops
    // invoicing when it stands alone.
    EXPECT_EQ(toggle("time", {"time", "invoicing", "deals"}), (QList<QString> {"deals"}));
    EXPECT_EQ(toggle("brand", {"deals"}), (QList<QString> {"deals", "brand"}));
    EXPECT_EQ(toggle("deals", {"brand", "deals", "deals"}), (QList<QString> {"brand"}));
    // The result has its own order, not that of the input, and loses the second deals and the
    // unknown mystery.
    EXPECT_EQ(withRequirements({"brand", "deals", "deals", "mystery"}), (QList<QString> {"deals", "brand"}));
    EXPECT_EQ(withRequirements({"invoicing"}), QList<QString> {});
    EXPECT_TRUE(sameSet({"a", "b", "a"}, {"b", "a"}));
    EXPECT_FALSE(sameSet({"a"}, {"a", "b"}));
}

TEST(OrgSettingsTaskSettings, Defaults)
{
    const auto& d = OrgSettingsTaskSettings::defaults();
    EXPECT_EQ(d.defaultView, QStringLiteral("list"));
    EXPECT_EQ(d.defaultAssignee, QStringLiteral("none"));
    // The reminder defaults to nullopt and not to 0, so a reader has to handle a missing value.
    EXPECT_EQ(d.remindDaysBefore, std::nullopt);
    EXPECT_TRUE(d.subtasks && d.recurring && d.guestsCreate && d.guestsComment && d.templateShiftDates);
    EXPECT_FALSE(d.weekendToFriday || d.approvalCloses);
    EXPECT_EQ(d.templatesBy, QStringLiteral("team"));
    EXPECT_EQ(OrgSettingsTaskSettings::remindDays().size(), 6);
}

TEST(OrgSettingsFields, LabelAndOptionChecks)
{
    EXPECT_FALSE(OrgSettingsFields::isValidLabel("   "));
    // The limit of 80 characters is inclusive.
    EXPECT_TRUE(OrgSettingsFields::isValidLabel(QString(80, 'l')));
    EXPECT_FALSE(OrgSettingsFields::isValidLabel(QString(81, 'l')));
    EXPECT_EQ(OrgSettingsFields::maxOptions(), 100);

    EXPECT_TRUE(OrgSettingsFields::isValidOptions({}));
    EXPECT_TRUE(OrgSettingsFields::isValidOptions({option("a", "A"), option("b", "B")}));
    EXPECT_FALSE(OrgSettingsFields::isValidOptions({option("a", "A"), option("a", "B")}));
    EXPECT_FALSE(OrgSettingsFields::isValidOptions({option("a", "  ")}));
    // The 101 options have distinct ids and a usable label, so only their number can fail the
    // check. Dropping one reaches the limit of 100, which passes and also shows that labels may
    // repeat.
    QList<OrgSettingsFieldOption> many;
    for (int i = 0; i < 101; ++i)
        many.push_back(option(QString::number(i), "x"));
    EXPECT_FALSE(OrgSettingsFields::isValidOptions(many));
    many.pop_back();
    EXPECT_TRUE(OrgSettingsFields::isValidOptions(many));

    for (const auto type : EnumText::allValues<OrgSettingsFieldType>())
        EXPECT_EQ(hasOptions(type), type == OrgSettingsFieldType::select || type == OrgSettingsFieldType::multiSelect);
    const QRegularExpression shape(QStringLiteral("^[0-9a-z]{8}$"));
    // Draws several ids, because a single one could fit the shape by luck.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(shape.match(OrgSettingsFields::newOptionId()).hasMatch());
    EXPECT_EQ(EnumText::from<OrgSettingsFieldType>(u"long_text"), OrgSettingsFieldType::longText);
}

TEST(MobileV1Settings, ThresholdsPipelineShareAndStages)
{
    // Each key gets a different number, so two swapped keys would show up.
    const auto thresholds = JSONCodec::decode<MobileV1::ModulePage::Thresholds>(
        R"({"stalledDays":1,"quietDays":2,"healthQuietWatch":3,"healthQuietRisk":4,"overdueRisk":5,"waitingRiskDays":6,
            "burnSpent":7,"burnAhead":8,"renewalDays":9,"proposalNudgeDays":10})");
    EXPECT_EQ(thresholds[OrgSettingsThreshold::proposalNudgeDays], 10);
    EXPECT_EQ(thresholds[OrgSettingsThreshold::healthQuietWatch], 3);

    MobileV1::PipelineSettings::Response response;
    EXPECT_EQ(response.share(), std::nullopt);
    // The share is won divided by target and needs both: 5000 / 20000 gives 0.25. It is not
    // capped, so 25000 gives 1.25, and a target of 0 gives nullopt instead of a division by zero.
    response.target = MobileV1::PipelineSettings::SalesTarget {20000, "CZK"};
    EXPECT_EQ(response.share(), std::nullopt);
    response.won = 5000;
    EXPECT_DOUBLE_EQ(*response.share(), 0.25);
    response.won = 25000;
    EXPECT_DOUBLE_EQ(*response.share(), 1.25);
    response.target->amount = 0;
    EXPECT_EQ(response.share(), std::nullopt);

    for (const auto stage : EnumText::allValues<MobileV1::PipelineSettings::Stage>()) {
        MobileV1::PipelineSettings::StageRow row;
        row.stage = stage;
        // The result is dereferenced at once, so FakeDealStage needs a value for each stage text.
        EXPECT_EQ(EnumText::raw(*row.dealStage<FakeDealStage>()), EnumText::raw(stage));
    }
}
