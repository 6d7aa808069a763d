/*
 * Checks the answer for one contact person, with that person's company, deals and timeline. The
 * recorded answer is decoded and compared first, then single values or one whole entry are
 * replaced to show what is required, optional or left as plain text.
 */
#include "OrbrinCore/API/MobileV1/CrmPerson.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmPerson::Response;
using Case = AnswerFixture::Case<Response>;

TEST(CrmPerson, RecordedAnswerDecodes)
{
    const auto answer = JSONCodec::fromJSON<Response>(AnswerFixture::load("crm-person.json"));
    const auto& person = answer.person;
    EXPECT_EQ(person.role, QStringLiteral("jednatel"));
    EXPECT_EQ(person.phone, std::nullopt);
    // A custom value may itself be null, which is allowed inside the map.
    EXPECT_TRUE(person.custom.value(QStringLiteral("f-vip")).isNull());
    // The company's status is plain text here, not the enum used on the company page, so the
    // strictness test can put "archived" in it and still decode.
    EXPECT_EQ(person.company.status, QStringLiteral("client"));
    ASSERT_EQ(answer.deals.size(), 2);
    EXPECT_TRUE(answer.deals[0].open);
    EXPECT_EQ(answer.deals[1].stage, CrmPerson::Stage::won);
    EXPECT_EQ(answer.deals[1].value, 144000.5);
    // Fixes the number of entries first, because the lines below index up to the third.
    ASSERT_EQ(answer.entries.size(), 3);
    EXPECT_EQ(answer.entries[0].touch, CrmPerson::Touch::meeting);
    EXPECT_EQ(answer.entries[1].kind, CrmPerson::Kind::dealWon);
    EXPECT_EQ(answer.entries[2].name, QStringLiteral("Petr Novák"));
    EXPECT_TRUE(answer.tasks.isNull());
    EXPECT_EQ(answer.fields_[0].type, QStringLiteral("date"));
    EXPECT_EQ(answer.owners.size(), 1);
}

// An empty {} is accepted for custom values but [] is not, since they form a map. Timeline kinds
// must use their wire text, so the C++ name dealWon fails.
TEST(CrmPerson, StrictnessOfTheAnswer)
{
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-person.json"), {
        Case::decodes("person.role", removed, [](const Response& r) { EXPECT_EQ(r.person.role, std::nullopt); }),
        Case::fails("person.hasAccount", removed, "person.hasAccount"),
        Case::fails("person.createdAt", QJsonValue(), "person.createdAt"),
        Case::decodes("person.custom", json("{}"), [](const Response& r) { EXPECT_TRUE(r.person.custom.isEmpty()); }),
        Case::fails("person.custom", json("[]"), "person.custom"),
        Case::fails("person.company", removed, "person.company"),
        Case::decodes("person.company.status", "archived", {}),
        Case::fails("deals[0].stage", "closed", "deals[0].stage"),
        Case::fails("deals[0].value", "100", "deals[0].value"),
        Case::decodes("deals[0].value", 0, {}),
        Case::fails("deals[0].open", removed, "deals[0].open"),
        Case::fails("entries[1].kind", "dealWon", "entries[1].kind"),
        Case::fails("entries[0].touch", "visit", "entries[0].touch"),
        Case::decodes("entries[1]", json(R"({"kind":"task-done","id":"e-9","at":"2025-03-01T10:00:00Z"})"),
                      [](const Response& r) {
                          // The replacement entry has nothing but a kind, an id and a time, which
                          // shows that those three are enough. Comparing against an otherwise
                          // default entry also checks that the remaining fields stay empty.
                          CrmPerson::Entry bare;
                          bare.kind = CrmPerson::Kind::taskDone;
                          bare.id = QStringLiteral("e-9");
                          bare.at = QStringLiteral("2025-03-01T10:00:00Z");
                          EXPECT_EQ(r.entries[1], bare);
                      }),
        Case::fails("tasks", removed, "tasks"),
        Case::decodes("fields[0].archivedAt", QJsonValue(), {}),
        Case::decodes("person.nickname", "Péťa", {}),
    });
}
