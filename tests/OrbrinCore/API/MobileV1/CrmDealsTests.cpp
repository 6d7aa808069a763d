/*
 * Checks the answer that carries the list of deals together with capacity, target, forecast,
 * retainers and saved views. The recorded answer is decoded and compared part by part, then
 * replayed with single values replaced or removed to fix which of them are optional and which
 * types they accept. A last test decodes one deal from inline JSON, independent of the recording,
 * to show the smallest form it can take.
 */
#include "OrbrinCore/API/MobileV1/CrmDeals.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmDeals::Response;
using Case = AnswerFixture::Case<Response>;

// Follows the answer from its top-level figures through the deals to the forecast, retainers and
// views. Lists are indexed by recorded position, so reordering the recording breaks the checks.
TEST(CrmDeals, RecordedAnswerDecodes)
{
    const auto answer = JSONCodec::fromJSON<Response>(AnswerFixture::load("crm-deals.json"));
    EXPECT_EQ(answer.until, QStringLiteral("2025-06-30"));
    ASSERT_TRUE(answer.capacity);
    EXPECT_EQ(answer.capacity->people, 4);
    // Committed minutes may have a fraction, unlike the head count above, which is a whole number.
    // The half is exact in a double, so plain equality works.
    EXPECT_EQ(answer.capacity->committedMinutes, 21000.5);
    ASSERT_TRUE(answer.target);
    EXPECT_EQ(answer.target->amount, 1500000.0);
    EXPECT_EQ(answer.renewalDays, 45);

    // The three deals differ on purpose of coverage: a one-off with a project, a monthly one with
    // a term, and a lost one with several fields empty.
    ASSERT_EQ(answer.deals.size(), 3);
    const auto& shop = answer.deals[0];
    EXPECT_EQ(shop.billing, CrmDeals::Billing::oneOff);
    EXPECT_EQ(shop.stage, CrmDeals::Stage::proposal);
    EXPECT_EQ(shop.furthestStage, CrmDeals::Stage::proposal);
    EXPECT_EQ(shop.probability, 50);
    EXPECT_EQ(shop.effortHours, 120.5);
    ASSERT_TRUE(shop.project);
    EXPECT_EQ(shop.project->href, QStringLiteral("/studio-vlna/projects/pr-9"));
    // Custom values are kept in a map by field id with their JSON type intact, so a number is
    // compared as a JSONValue.
    EXPECT_EQ(shop.custom.value(QStringLiteral("f-score")), JSONValue(7.5));
    EXPECT_TRUE(shop.custom.contains(QStringLiteral("f-extra")));
    const auto& social = answer.deals[1];
    EXPECT_EQ(social.billing, CrmDeals::Billing::monthly);
    EXPECT_EQ(social.monthlyAmount, 12000.0);
    EXPECT_EQ(social.termMonths, 12);
    // The stage is required but the furthest stage is optional. A deal without one reports nullopt
    // and does not borrow its current stage.
    EXPECT_EQ(social.furthestStage, std::nullopt);
    EXPECT_TRUE(social.renewal);
    const auto& lost = answer.deals[2];
    EXPECT_EQ(lost.lossCategory, CrmDeals::LossCategory::noBudget);
    // Zero is a real amount here and is not treated as missing, in contrast to the probability and
    // company id below, which are empty.
    EXPECT_EQ(lost.value, 0.0);
    EXPECT_EQ(lost.probability, std::nullopt);
    EXPECT_EQ(lost.companyId, std::nullopt);

    EXPECT_TRUE(answer.companies[0].hasSpace);
    // Minutes are looked up by an id used as a JSON key. The expected 450.5 is not zero, so a
    // missing entry that yields a default number would be noticed.
    EXPECT_EQ(answer.retainerMinutes.value(QStringLiteral("d-302")), 450.5);

    const auto& quarter = answer.forecast.quarter;
    EXPECT_EQ(quarter.label, QStringLiteral("Q1 2025"));
    EXPECT_EQ(quarter.daysLeft, 17);
    EXPECT_EQ(quarter.wonSum, 310000.5);
    // The two goals are separate fields: one is empty here while the other holds an amount, so
    // neither may stand in for the other.
    EXPECT_EQ(quarter.goal, std::nullopt);
    EXPECT_EQ(quarter.quarterGoal, 1500000.0);
    ASSERT_EQ(answer.forecast.months.size(), 3);
    EXPECT_EQ(answer.forecast.months[2].forecast, 90000.0);
    EXPECT_EQ(answer.forecast.byStage[1].stage, CrmDeals::Stage::proposal);
    EXPECT_EQ(answer.forecast.others[0].currency, QStringLiteral("EUR"));
    // Which details a risk carries varies: the first has a number of days, the second a date, and
    // the last, of kind noDate, has no days. Code reading a risk has to check the optional before
    // using it.
    ASSERT_EQ(answer.forecast.risks.size(), 3);
    EXPECT_EQ(answer.forecast.risks[0].kind, CrmDeals::Kind::quiet);
    EXPECT_EQ(answer.forecast.risks[0].days, 9);
    EXPECT_EQ(answer.forecast.risks[1].date, QStringLiteral("2025-03-01"));
    EXPECT_EQ(answer.forecast.risks[2].kind, CrmDeals::Kind::noDate);
    EXPECT_EQ(answer.forecast.risks[2].days, std::nullopt);
    // The delivery part may be absent from a forecast, so the test stops here before dereferencing
    // it.
    ASSERT_TRUE(answer.forecast.delivery);
    EXPECT_EQ(answer.forecast.delivery->level, CrmDeals::Level::tight);
    EXPECT_EQ(answer.forecast.delivery->unestimated, 1);

    ASSERT_EQ(answer.retainers.rows.size(), 2);
    EXPECT_EQ(answer.retainers.rows[0].daysLeft, 170);
    EXPECT_EQ(answer.retainers.rows[1].state, CrmDeals::State::upcoming);
    // The upcoming retainer has no days left at all, which is nullopt and not zero.
    EXPECT_EQ(answer.retainers.rows[1].daysLeft, std::nullopt);
    // A negative fraction shows that the delta keeps both its sign and its decimals.
    EXPECT_EQ(answer.retainers.figures.delta, -4000.5);
    EXPECT_EQ(answer.retainers.figures.metered, 2);
    EXPECT_EQ(answer.retainers.mrr.size(), 2);

    EXPECT_EQ(answer.fields_[0].options[0].color, QStringLiteral("blue"));
    EXPECT_EQ(answer.views[0].object, CrmDeals::Object::deals);
    // The flag is an optional boolean. Comparing with true checks the value, whereas EXPECT_TRUE
    // on the optional would pass for a present false as well.
    EXPECT_EQ(answer.views[0].system, true);
}

TEST(CrmDeals, StrictnessOfTheAnswer)
{
    // Enum texts are neither trimmed nor guessed: "won " with its trailing space fails, as do the
    // C++ names oneOff and noBudget. An optional enum accepts null but still refuses an unknown
    // text, as furthestStage shows with "closed". Capacity works the same way: it may be missing
    // or null, but once present it needs its people count. In the minutes map, the failing path
    // ends with the map key.
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-deals.json"), {
        // the envelope
        Case::decodes("capacity", removed, [](const Response& r) { EXPECT_EQ(r.capacity, std::nullopt); }),
        Case::decodes("capacity", QJsonValue(), [](const Response& r) { EXPECT_EQ(r.capacity, std::nullopt); }),
        Case::fails("capacity.people", removed, "capacity.people"),
        Case::decodes("target", removed, [](const Response& r) { EXPECT_EQ(r.target, std::nullopt); }),
        Case::fails("target.amount", "1500000", "target.amount"),
        Case::fails("renewalDays", 30.5, "renewalDays"),
        Case::fails("renewalDays", removed, "renewalDays"),
        Case::decodes("retainerMinutes", json("{}"), [](const Response& r) { EXPECT_TRUE(r.retainerMinutes.isEmpty()); }),
        Case::fails("retainerMinutes.d-302", QJsonValue(), "retainerMinutes.d-302"),
        Case::fails("companies[0].hasSpace", removed, "companies[0].hasSpace"),
        Case::fails("spaces[0].name", 7, "spaces[0].name"),
        // the deal
        Case::fails("deals[1].custom", removed, "deals[1].custom"),
        Case::fails("deals[1].custom", json("[]"), "deals[1].custom"),
        Case::fails("deals[1].stageChangedAt", removed, "deals[1].stageChangedAt"),
        Case::fails("deals[0].billing", "oneOff", "deals[0].billing"),
        Case::fails("deals[2].lossCategory", "noBudget", "deals[2].lossCategory"),
        Case::decodes("deals[2].lossCategory", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.deals[2].lossCategory, std::nullopt); }),
        Case::decodes("deals[0].furthestStage", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.deals[0].furthestStage, std::nullopt); }),
        Case::fails("deals[0].furthestStage", "closed", "deals[0].furthestStage"),
        Case::fails("deals[0].stage", QJsonValue(), "deals[0].stage"),
        Case::fails("deals[0].stage", "won ", "deals[0].stage"),
        Case::fails("deals[0].probability", 50.5, "deals[0].probability"),
        Case::fails("deals[1].termMonths", "12", "deals[1].termMonths"),
        Case::decodes("deals[0].value", 1250.75, [](const Response& r) { EXPECT_EQ(r.deals[0].value, 1250.75); }),
        Case::decodes("deals[0].companyStatus", "archived", {}),
        Case::fails("deals[0].project.href", removed, "deals[0].project.href"),
        // forecast and retainers
        Case::decodes("forecast.delivery", removed, [](const Response& r) { EXPECT_EQ(r.forecast.delivery, std::nullopt); }),
        Case::decodes("forecast.delivery", QJsonValue(), [](const Response& r) { EXPECT_EQ(r.forecast.delivery, std::nullopt); }),
        Case::fails("forecast.risks", removed, "forecast.risks"),
        Case::decodes("forecast.risks", json("[]"), [](const Response& r) { EXPECT_TRUE(r.forecast.risks.isEmpty()); }),
        Case::fails("forecast.quarter.estimate", removed, "forecast.quarter.estimate"),
        Case::fails("forecast.quarter.daysLeft", 12.5, "forecast.quarter.daysLeft"),
        Case::decodes("forecast.quarter.wonSum", 12.5, {}),
        Case::fails("forecast.risks[2].kind", "no_date", "forecast.risks[2].kind"),
        Case::fails("forecast.delivery.level", "under", "forecast.delivery.level"),
        Case::fails("forecast.byStage[0].stage", "closed", "forecast.byStage[0].stage"),
        Case::fails("forecast.months[0].won", QJsonValue(), "forecast.months[0].won"),
        Case::fails("forecast.months[0].forecast", removed, "forecast.months[0].forecast"),
        Case::fails("retainers.rows[0].state", "paused", "retainers.rows[0].state"),
        Case::fails("retainers.figures.metered", removed, "retainers.figures.metered"),
        Case::decodes("retainers.mrr", json("[]"), {}),
        // lists beside the deals
        Case::fails("views[0].config", removed, "views[0].config"),
        Case::decodes("views[0].config", QJsonValue(), [](const Response& r) { EXPECT_TRUE(r.views[0].config.isNull()); }),
        Case::decodes("views[0].system", removed, [](const Response& r) { EXPECT_EQ(r.views[0].system, std::nullopt); }),
        Case::fails("views[0].object", "tasks", "views[0].object"),
        Case::decodes("fields[0].options[0].color", QJsonValue(), {}),
        Case::decodes("forecast.quarter.fiscal", true, {}),
    });
}

// Shows the smallest deal this suite decodes. A newly required field in the decoder would make
// this fail, even if the recorded answer happens to contain it.
TEST(CrmDeals, MinimalDealDecodes)
{
    // The value is 0, renewal is false and custom is an empty object, yet the keys are written
    // out. The strictness test shows that custom, for one, may not be left out.
    const QJsonValue deal = json(R"({"id":"d-1","title":"Web","renewal":false,"billing":"one_off","stage":"lead",
        "stageChangedAt":"2025-01-01T00:00:00Z","value":0,"currency":"CZK","position":"a0",
        "createdAt":"2025-01-01T00:00:00Z","custom":{}})");
    const auto decoded = JSONCodec::fromJSON<CrmDeals::Deal>(deal);
    // Value, renewal and custom are not set here, so their defaults have to equal the 0, false and
    // empty object in the JSON. Optional fields likewise stay empty, and a decoder that filled one
    // in would break the comparison.
    CrmDeals::Deal expected;
    expected.id = QStringLiteral("d-1");
    expected.title = QStringLiteral("Web");
    expected.billing = CrmDeals::Billing::oneOff;
    expected.stage = CrmDeals::Stage::lead;
    expected.stageChangedAt = QStringLiteral("2025-01-01T00:00:00Z");
    expected.currency = QStringLiteral("CZK");
    expected.position = QStringLiteral("a0");
    expected.createdAt = QStringLiteral("2025-01-01T00:00:00Z");
    EXPECT_EQ(decoded, expected);
}
