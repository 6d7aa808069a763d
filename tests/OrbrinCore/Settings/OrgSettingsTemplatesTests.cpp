/*
 * Checks how a template draft typed as text becomes tasks with day offsets, and how finished
 * templates are summed up and coded as JSON. Validity and conversion are tested side by side
 * because tasks() gives a usable offset even for a draft that isValid() rejects.
 */
#include "OrbrinCore/Settings/OrgSettingsTemplates.h"

#include <gtest/gtest.h>

namespace {

// Name and title are filled in, so the day text alone decides whether the draft is valid.
OrgSettingsTemplateDraft draftWithDay(QString day, QString title = "Kickoff")
{
    OrgSettingsTemplateDraft d;
    d.name = "Launch";
    d.rows = {{QUuid::createUuid(), std::move(title), std::move(day)}};
    return d;
}

} // namespace

TEST(OrgSettingsTemplateDraft, EmptyDraftAndRows)
{
    OrgSettingsTemplateDraft d;
    // A new draft starts with one untitled row for day 1. Days count from 1 and offsets from 0, so
    // it becomes offset 0.
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(d.rows[0].day, QStringLiteral("1"));
    EXPECT_FALSE(d.isValid());
    d.name = "Launch";
    d.rows[0].title = "Kickoff";
    EXPECT_TRUE(d.isValid());
    ASSERT_EQ(d.tasks().size(), 1);
    EXPECT_EQ(d.tasks()[0].offsetDays, 0);
}

TEST(OrgSettingsTemplateDraft, DayTexts)
{
    struct Case {
        QString day;
        int offset;
        bool valid;
    };
    // The offset is the day minus one, kept within 0 to 365: 366 gives 365, and 367 gives 365 too
    // but is invalid. Signs, blanks and non-ASCII digits are refused, while an empty day is valid
    // and means offset 0.
    const std::vector<Case> cases = {
        {"1", 0, true},   {"0", 0, false},   {"366", 365, true}, {"367", 365, false}, {"+5", 4, false},
        {" 5", 0, false}, {"", 0, true},     {"99999999999", 0, false}, {"-3", 0, false}, {"٣", 0, false},
    };
    for (const Case& c : cases) {
        const auto d = draftWithDay(c.day);
        EXPECT_EQ(d.tasks()[0].offsetDays, c.offset) << c.day.toStdString();
        EXPECT_EQ(d.isValid(), c.valid) << c.day.toStdString();
    }
    auto blankRow = draftWithDay("2");
    // tasks() skips the row with the blank title, yet the row still makes the draft invalid.
    blankRow.rows.push_back({QUuid::createUuid(), "   ", "x"});
    EXPECT_EQ(blankRow.tasks().size(), 1);
    EXPECT_FALSE(blankRow.isValid());
}

TEST(OrgSettingsTemplate, SpanEstimateAndCoding)
{
    OrgSettingsTemplate t;
    t.tasks = {{"a", std::nullopt, 0, 30, std::nullopt}, {"b", std::nullopt, 4, std::nullopt, std::nullopt},
               {"c", std::nullopt, 2, 45, std::nullopt}};
    // The last day is the largest offset, not that of the last task. Missing estimates add
    // nothing: 30 + 45 = 75.
    EXPECT_EQ(t.lastDay(), 4);
    EXPECT_EQ(t.minutes(), 75);
    EXPECT_EQ(OrgSettingsTemplate {}.lastDay(), 0);

    EXPECT_THROW(JSONCodec::decode<OrgSettingsTemplateTask>(R"({"title":"a"})"), JSONCodec::DecodingError);
    const auto encoded = JSONCodec::toJSON(OrgSettingsTemplateTask {"a", std::nullopt, 2, std::nullopt, std::nullopt}).toObject();
    // Unset optionals are left out of the JSON and not written as null.
    EXPECT_EQ(encoded.keys(), (QStringList {"offsetDays", "title"}));
    EXPECT_THROW(JSONCodec::decode<OrgSettingsTemplate>(R"({"id":"t","name":"n","description":"","builtIn":true,"tasks":[]})"),
                 JSONCodec::DecodingError);
}
