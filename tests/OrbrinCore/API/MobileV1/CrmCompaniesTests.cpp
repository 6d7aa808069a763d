/*
 * Checks the contract of the CRM companies call in both directions. The recorded answer is decoded
 * once and compared value by value, then decoded again with single values changed or removed to
 * show which deviations are errors and at which path. Further tests cover empty lists, damaged
 * text and the encoding of the request. Throughout, a missing key, a null and an empty list are
 * kept apart where the model does so.
 */
#include "OrbrinCore/API/MobileV1/CrmCompanies.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmCompanies::Response;
using Case = AnswerFixture::Case<Response>;

TEST(CrmCompanies, RecordedAnswerDecodes)
{
    const auto answer = JSONCodec::fromJSON<Response>(AnswerFixture::load("crm-companies.json"));
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.orgName, QStringLiteral("Studio Vlna"));
    EXPECT_EQ(answer.timeZone, QStringLiteral("Europe/Prague"));
    // ASSERT stops the test here on a wrong size, since the indexing below would otherwise read
    // past the end of the list.
    ASSERT_EQ(answer.companies.size(), 2);

    const auto& bakery = answer.companies[0];
    EXPECT_EQ(bakery.name, QStringLiteral("Pekárna Novák s.r.o."));
    EXPECT_EQ(bakery.status, CrmCompanies::Status::client);
    EXPECT_EQ(bakery.openDeals, 2);
    // Open value is a list of amounts that each carry a currency, so a company can have several
    // and they are not summed into one number.
    ASSERT_EQ(bakery.openValue.size(), 2);
    EXPECT_EQ(bakery.openValue[1].currency, QStringLiteral("EUR"));
    // Exact comparison is fine because 2400.5 is representable in binary without rounding.
    EXPECT_EQ(bakery.openValue[1].value, 2400.5);
    EXPECT_EQ(bakery.nextStepOn, QStringLiteral("2025-03-18"));
    EXPECT_EQ(bakery.lastContactAt, QStringLiteral("2025-03-10T09:15:00.000+01:00"));
    // nextUp stays generic JSON and is read by key, so its inner keys are not checked during
    // decoding.
    EXPECT_EQ(bakery.nextUp[QStringLiteral("title")], JSONValue("Poslat nabídku na e-shop"));
    EXPECT_EQ(bakery.custom.value(QStringLiteral("f-employees")), JSONValue(45));
    // A custom value of null keeps its entry. contains is tested as well, because isNull alone
    // might not tell a null entry from an absent one.
    EXPECT_TRUE(bakery.custom.contains(QStringLiteral("f-note")));
    EXPECT_TRUE(bakery.custom.value(QStringLiteral("f-note")).isNull());
    ASSERT_TRUE(bakery.wonThisYear);
    EXPECT_EQ(bakery.wonThisYear->at(0).value, 95000.0);

    const auto& chalet = answer.companies[1];
    EXPECT_EQ(chalet.status, CrmCompanies::Status::prospect);
    // For generic JSON members null is a value of its own. The key must still be present: the
    // strictness cases below remove it and expect an error.
    EXPECT_TRUE(chalet.nextUp.isNull());
    EXPECT_TRUE(chalet.health.isNull());
    // Optional members read null and a missing key alike as nullopt; the next lines cover both
    // forms.
    EXPECT_EQ(chalet.ownerName, std::nullopt); // null
    EXPECT_EQ(chalet.website, std::nullopt);
    EXPECT_EQ(chalet.ico, std::nullopt); // missing
    EXPECT_EQ(chalet.wonThisYear, std::nullopt);
    EXPECT_TRUE(chalet.openValue.isEmpty());

    ASSERT_EQ(answer.people.size(), 2);
    EXPECT_EQ(answer.people[0].phone, QStringLiteral("+420 602 123 456"));
    EXPECT_TRUE(answer.people[0].hasAccount);
    // A person's company status is free text, whereas the same "lead" in a company's own status is
    // an error, because that one is an enum.
    EXPECT_EQ(answer.people[1].companyStatus, QStringLiteral("lead")); // any text
    EXPECT_EQ(answer.people[1].role, std::nullopt);

    EXPECT_EQ(answer.owners.size(), 2);
    ASSERT_EQ(answer.duplicates.size(), 1);
    EXPECT_EQ(answer.duplicates[0][QStringLiteral("reason")], JSONValue("same_ico"));
    // The member is fields_, but its JSON key is "fields", as the paths in the strictness cases
    // show.
    ASSERT_EQ(answer.fields_.size(), 2);
    EXPECT_EQ(answer.fields_[0].options[0].color, QStringLiteral("teal"));
    EXPECT_EQ(answer.fields_[0].options[1].color, std::nullopt);
    EXPECT_EQ(answer.fields_[0].archivedAt, std::nullopt);
    // An archived field is still part of the answer, marked by its time; nullopt means there is no
    // such time.
    EXPECT_EQ(answer.fields_[1].archivedAt, QStringLiteral("2025-01-05T10:00:00Z"));
    ASSERT_EQ(answer.views.size(), 2);
    EXPECT_EQ(answer.views[0].object, CrmCompanies::Object::companies);
    // Positions can be fractional, so they must not be narrowed to an integer.
    EXPECT_EQ(answer.views[0].position, 1.5);
    // Comparing the optional with false also proves that it holds a value: nullopt, as in the
    // second view, would not be equal.
    EXPECT_EQ(answer.views[0].system, false);
    EXPECT_TRUE(answer.views[1].config.isNull());
    EXPECT_EQ(answer.views[1].system, std::nullopt);
}

// Each case changes one place in a fresh copy of the fixture, so failures don't influence each
// other. The error path must name the exact spot, even for a key that is gone: removing the
// currency of an amount reports companies[0].wonThisYear[0].currency.
TEST(CrmCompanies, StrictnessOfTheAnswer)
{
    // In this table removed takes the key away, while QJsonValue() sets it to null. Types are not
    // converted: "2" is no integer, nor is 2.5, and "true" is no bool. For wonThisYear an empty
    // list decodes to an empty list and null to nullopt, so the two must not be merged.
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-companies.json"), {
        Case::fails("duplicates", removed, "duplicates"),
        Case::fails("orgName", removed, "orgName"),
        Case::fails("ok", QJsonValue(), "ok"),
        Case::fails("companies[0].status", "lead", "companies[0].status"),
        Case::fails("companies[0].status", "Client", "companies[0].status"),
        Case::fails("companies[1].nextUp", removed, "companies[1].nextUp"),
        Case::fails("companies[1].health", removed, "companies[1].health"),
        Case::fails("companies[0].openDeals", 2.5, "companies[0].openDeals"),
        Case::fails("companies[0].openDeals", "2", "companies[0].openDeals"),
        Case::fails("companies[0].openValue[0].value", "185000", "companies[0].openValue[0].value"),
        Case::fails("companies[0].createdAt", QJsonValue(), "companies[0].createdAt"),
        Case::fails("companies[0].custom", json("[]"), "companies[0].custom"),
        Case::fails("companies[0].wonThisYear[0].currency", removed, "companies[0].wonThisYear[0].currency"),
        Case::fails("people[0].hasAccount", "true", "people[0].hasAccount"),
        Case::fails("people[1].companyStatus", QJsonValue(), "people[1].companyStatus"),
        Case::fails("fields[0].options[0].label", removed, "fields[0].options[0].label"),
        Case::fails("views[0].object", "deal", "views[0].object"),
        Case::fails("views[1].config", removed, "views[1].config"),
        Case::fails("views[0].position", "1.5", "views[0].position"),
        Case::decodes("companies[0].wonThisYear", json("[]"),
                      [](const Response& r) { EXPECT_EQ(r.companies[0].wonThisYear, QList<CrmCompanies::Amount>()); }),
        Case::decodes("companies[0].wonThisYear", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.companies[0].wonThisYear, std::nullopt); }),
        Case::decodes("companies[0].health", json("[1, \"x\", null]"),
                      [](const Response& r) { EXPECT_EQ(r.companies[0].health.kind(), JSONValue::Kind::array); }),
        Case::decodes("companies[0].ownerId", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.companies[0].ownerId, std::nullopt); }),
        Case::decodes("people[0].companyStatus", "", {}),
        Case::decodes("views[0].object", "deals",
                      [](const Response& r) { EXPECT_EQ(r.views[0].object, CrmCompanies::Object::deals); }),
        Case::decodes("companies[0].rating", "A+", {}),
        Case::decodes("views[0].config.columns", json("[\"name\"]"), {}),
    });
}

TEST(CrmCompanies, EmptyListsDecode)
{
    QJsonValue answer = AnswerFixture::load("crm-companies.json");
    // Each pass feeds its result into the next, so after the loop the six lists are empty at the
    // same time. They have to be present though empty; a removed "duplicates" key fails above.
    for (const char* key : {"companies", "people", "owners", "duplicates", "fields", "views"})
        answer = AnswerFixture::mutate(answer, QString::fromLatin1(key), json("[]"));
    const auto decoded = JSONCodec::fromJSON<Response>(answer);
    EXPECT_TRUE(decoded.companies.isEmpty());
    EXPECT_TRUE(decoded.people.isEmpty());
    EXPECT_TRUE(decoded.owners.isEmpty());
    EXPECT_TRUE(decoded.duplicates.isEmpty());
    EXPECT_TRUE(decoded.fields_.isEmpty());
    EXPECT_TRUE(decoded.views.isEmpty());
}

// An unset tab must leave its key out of the request, not send it as null. A set one is sent as
// the enum's raw text.
TEST(CrmCompanies, RequestLeavesAnAbsentTabOut)
{
    EXPECT_EQ(JSONCodec::toJSON(CrmCompanies::Request {QStringLiteral("studio-vlna"), std::nullopt}),
              json(R"({"orgSlug":"studio-vlna"})"));
    EXPECT_EQ(JSONCodec::toJSON(CrmCompanies::Request {QStringLiteral("studio-vlna"), CrmCompanies::Tab::people}),
              json(R"({"orgSlug":"studio-vlna","tab":"people"})"));
}

TEST(CrmCompanies, TruncatedOrMistypedAnswerFails)
{
    const QByteArray text = AnswerFixture::loadText("crm-companies.json");
    // Cutting two bytes off the end loses the closing brace even when the file ends with a single
    // newline; cutting one might remove just that newline and leave valid JSON. The explicit
    // qsizetype casts give the list one element type.
    for (const qsizetype length : {qsizetype(0), qsizetype(1), text.size() / 2, text.size() - 2})
        EXPECT_THROW(JSONCodec::decode<Response>(text.left(length)), JSONCodec::DecodingError) << length;
    // These two are well-formed JSON, but the top level is not an object, which must raise the
    // same DecodingError as broken text.
    EXPECT_THROW(JSONCodec::decode<Response>("[]"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<Response>("null"), JSONCodec::DecodingError);
}
