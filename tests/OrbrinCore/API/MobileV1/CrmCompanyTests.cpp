/*
 * Checks how a recorded company answer turns into Response and how strict that decoding is. One
 * test reads the recording unchanged and compares values from its company, record and list parts;
 * another replays it with single values replaced or removed. The rest cover a version with emptied
 * lists, the text form of the timeline kinds and the JSON written for a request. The tests that
 * need the recording load it themselves, so they share no state and can run in any order.
 */
#include "OrbrinCore/API/MobileV1/CrmCompany.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmCompany::Response;
using Case = AnswerFixture::Case<Response>;

// Walks the decoded answer from the company block through the record to the lists beside them.
// ASSERT is used where later lines index a list or dereference an optional, since a plain EXPECT
// would carry on into an element that is not there.
TEST(CrmCompany, RecordedAnswerDecodes)
{
    const auto answer = JSONCodec::fromJSON<Response>(AnswerFixture::load("crm-company.json"));
    const auto& company = answer.company;
    EXPECT_EQ(company.status, CrmCompany::Status::client);
    // The space is optional, so the test ends here when it is missing instead of dereferencing an
    // empty optional on the next line.
    ASSERT_TRUE(company.space);
    EXPECT_EQ(company.space->href, QStringLiteral("/studio-vlna/spaces/pekarna-novak"));
    ASSERT_EQ(company.contacts.size(), 2);
    // The second contact covers the sparse case: a missing role is an empty optional, which is
    // different from an empty string.
    EXPECT_EQ(company.contacts[1].role, std::nullopt);
    EXPECT_FALSE(company.contacts[1].hasAccount);

    ASSERT_EQ(company.deals.size(), 2);
    EXPECT_EQ(company.deals[0].stage, CrmCompany::Stage::proposal);
    // The two deals complement each other. The first has a project and no retainer, the second has
    // a retainer, so both the filled and the empty state of that optional are covered.
    ASSERT_TRUE(company.deals[0].project);
    EXPECT_EQ(company.deals[0].project->id, QStringLiteral("pr-9"));
    EXPECT_EQ(company.deals[0].retainer, std::nullopt);
    ASSERT_TRUE(company.deals[1].retainer);
    EXPECT_EQ(company.deals[1].retainer->monthly, 12000.0);
    // Dates stay text in the decoded record, so this compares the exact characters and not a
    // calendar date.
    EXPECT_EQ(company.deals[1].retainer->endsOn, QStringLiteral("2025-08-31"));
    EXPECT_EQ(company.deals[1].retainer->cancelledOn, std::nullopt);

    // Health must be present as a key but may hold null. Here it is null, and the strictness test
    // below shows that removing the key fails.
    EXPECT_TRUE(company.health.isNull());
    EXPECT_EQ(company.value.wonLastYear.size(), 2);
    ASSERT_EQ(company.value.projects.size(), 2);
    // A null inside this list keeps its place, so the size above counts it and later indexes do
    // not shift.
    EXPECT_TRUE(company.value.projects[1].isNull());

    ASSERT_EQ(company.proposals.size(), 1);
    const auto& proposal = company.proposals[0];
    // Proposals use an enum of their own, Status2, separate from the company's Status. The
    // enumerator's name is not its wire text: the strictness test has the spelling
    // "changesRequested" refused.
    EXPECT_EQ(proposal.status, CrmCompany::Status2::changesRequested);
    EXPECT_EQ(proposal.note, QStringLiteral("Prosíme bez blogu."));
    EXPECT_EQ(proposal.lineItems.size(), 2);

    EXPECT_EQ(company.registered.legalForm, QStringLiteral("Společnost s ručením omezeným"));
    ASSERT_TRUE(company.registered.registry);
    EXPECT_EQ(company.registered.registry->insert, QStringLiteral("98765"));

    // One entry type serves the different timeline kinds, with optional fields that are filled or
    // empty depending on the entry. The five recorded entries are checked by position, so changing
    // their order in the recording breaks these lines.
    const auto& entries = answer.record.entries;
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].kind, CrmCompany::Kind::email);
    // The from and to values keep whatever JSON type was sent: text here, the number 40 in entry
    // 3, and an object in that entry's to. That is why the comparisons wrap the expected value in
    // JSONValue.
    EXPECT_EQ(entries[0].from, JSONValue("petr@pekarna-novak.cz"));
    EXPECT_EQ(entries[0].title, QStringLiteral("Re: rozpočet")); // fields beyond the kind's are kept
    EXPECT_EQ(entries[1].touch, CrmCompany::Touch::call);
    EXPECT_EQ(entries[2].kind, CrmCompany::Kind::dealMoved);
    EXPECT_EQ(entries[2].to, JSONValue("proposal"));
    EXPECT_EQ(entries[3].kind, CrmCompany::Kind::fieldChanged);
    EXPECT_EQ(entries[3].from, JSONValue(40));
    // Checks just the JSON type, so the object's contents may change in the recording without
    // affecting this test.
    EXPECT_EQ(entries[3].to->kind(), JSONValue::Kind::object);
    EXPECT_EQ(entries[4].kind, CrmCompany::Kind::proposalAnswered);
    // The timeline keeps the answer as its raw wire text, while the proposal above decodes its
    // status into an enum.
    EXPECT_EQ(entries[4].answer, QStringLiteral("changes_requested"));
    EXPECT_EQ(entries[4].touch, std::nullopt);
    EXPECT_EQ(entries[4].from, std::nullopt); // null is absent, not the null value

    // The summary is raw JSON read by key, not a typed record, so the number is compared as a
    // JSONValue.
    EXPECT_EQ(answer.record.summary[QStringLiteral("emails")], JSONValue(14));
    ASSERT_EQ(answer.record.projects.size(), 2);
    EXPECT_EQ(answer.record.projects[1].dueOn, std::nullopt);
    EXPECT_EQ(answer.record.collections.size(), 1);

    EXPECT_EQ(answer.profit[QStringLiteral("cost")], JSONValue(250000));
    EXPECT_TRUE(answer.tasks.isNull());
    // The member has a trailing underscore, but its JSON key is plain "fields", as the paths in
    // the strictness test show.
    ASSERT_EQ(answer.fields_.size(), 1);
    EXPECT_EQ(answer.fields_[0].archivedAt, std::nullopt);
    EXPECT_EQ(answer.fields_[0].options[0].color, std::nullopt);
    ASSERT_EQ(answer.services.size(), 2);
    EXPECT_EQ(answer.services[1].unit, std::nullopt);
    // 990.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(answer.services[1].price, 990.5);
    EXPECT_TRUE(answer.projectHomes[0].client);
    EXPECT_EQ(answer.duplicates[0].reason, QStringLiteral("same_ico"));
    EXPECT_EQ(answer.docs[0].space, QStringLiteral("Obchod"));
}

// Separates three rules. A required key fails when removed, an optional one becomes nullopt when
// removed or null, and a raw JSON value such as profit accepts null but still needs its key. Types
// are not converted either: the text "1800" is no price and the number 1 is no boolean.
TEST(CrmCompany, StrictnessOfTheAnswer)
{
    // Paths use dots for keys and brackets for list positions, and a failing case also gives the
    // path expected for the failure. An empty {} in place of a check asks just for a successful
    // decode. Enum texts must match exactly, so "Proposal" with a capital fails, while raw or
    // plain text fields take "not-a-stage" and "yesterday" because nothing interprets them.
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-company.json"), {
        // the envelope
        Case::fails("profit", removed, "profit"),
        Case::decodes("profit", QJsonValue(), [](const Response& r) { EXPECT_TRUE(r.profit.isNull()); }),
        Case::fails("tasks", removed, "tasks"),
        Case::fails("projectHomes", QJsonValue(), "projectHomes"),
        Case::fails("fields[0].position", removed, "fields[0].position"),
        Case::decodes("fields[0].archivedAt", removed, {}),
        Case::fails("services[0].price", "1800", "services[0].price"),
        Case::decodes("services[0].unit", removed, [](const Response& r) { EXPECT_EQ(r.services[0].unit, std::nullopt); }),
        Case::fails("projectHomes[0].client", 1, "projectHomes[0].client"),
        Case::fails("docs[0].space", removed, "docs[0].space"),
        Case::decodes("duplicates[0].score", 0.9, {}),
        // the company block
        Case::fails("company.health", removed, "company.health"),
        Case::fails("company.status", "lost", "company.status"),
        Case::fails("company.deals[0].stage", "Proposal", "company.deals[0].stage"),
        Case::fails("company.proposals[0].status", "changesRequested", "company.proposals[0].status"),
        Case::decodes("company.deals[1].retainer", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.company.deals[1].retainer, std::nullopt); }),
        Case::fails("company.deals[1].retainer.monthly", removed, "company.deals[1].retainer.monthly"),
        Case::fails("company.registered", removed, "company.registered"),
        Case::decodes("company.registered", json(R"({"name":"Pekárna Novák"})"),
                      [](const Response& r) {
                          // Starts from a default record and sets the name alone, so the
                          // comparison also covers the registration fields that the replacement
                          // JSON leaves out.
                          CrmCompany::Registered nameOnly;
                          nameOnly.name = QStringLiteral("Pekárna Novák");
                          EXPECT_EQ(r.company.registered, nameOnly);
                      }),
        Case::fails("company.registered.registry.court", removed, "company.registered.registry.court"),
        Case::fails("company.proposals[0].sentAt", removed, "company.proposals[0].sentAt"),
        Case::decodes("company.proposals[0].viewedAt", removed, {}),
        Case::decodes("company.proposals[0].respondedAt", removed, {}),
        Case::fails("company.contacts[0].custom", json("[]"), "company.contacts[0].custom"),
        Case::decodes("company.custom", json("{}"), [](const Response& r) { EXPECT_TRUE(r.company.custom.isEmpty()); }),
        Case::fails("company.value.wonTotal[0].value", QJsonValue(), "company.value.wonTotal[0].value"),
        Case::fails("company.space.href", removed, "company.space.href"),
        // the record block and its timeline
        Case::fails("record.summary", removed, "record.summary"),
        Case::decodes("record.summary", QJsonValue(), [](const Response& r) { EXPECT_TRUE(r.record.summary.isNull()); }),
        Case::fails("record.projects[0].status", removed, "record.projects[0].status"),
        Case::fails("record.collections[0].href", QJsonValue(), "record.collections[0].href"),
        Case::fails("record.entries[2].kind", "deal_moved", "record.entries[2].kind"),
        Case::fails("record.entries[2].kind", "dealMoved", "record.entries[2].kind"),
        Case::fails("record.entries[0].at", removed, "record.entries[0].at"),
        Case::fails("record.entries[0].id", QJsonValue(), "record.entries[0].id"),
        Case::fails("record.entries[1].touch", "visit", "record.entries[1].touch"),
        Case::decodes("record.entries[1].touch", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.record.entries[1].touch, std::nullopt); }),
        Case::decodes("record.entries[0].from", 5, [](const Response& r) { EXPECT_EQ(r.record.entries[0].from, JSONValue(5)); }),
        Case::decodes("record.entries[2].from", "not-a-stage", {}),
        Case::decodes("record.entries[0].at", "yesterday", {}),
    });
}

// An empty list is a valid answer and differs from a missing one, so the decoder must accept it in
// each of these places.
TEST(CrmCompany, EmptyListsDecode)
{
    QJsonValue answer = AnswerFixture::load("crm-company.json");
    // Each pass feeds the previous result back into mutate, so the replacements add up: after the
    // loop a single answer holds fifteen empty lists.
    for (const char* path : {"fields", "owners", "docs", "services", "projectHomes", "duplicates", "company.contacts",
                             "company.deals", "company.proposals", "company.value.wonTotal", "company.value.wonLastYear",
                             "company.value.projects", "record.entries", "record.projects", "record.collections"})
        answer = AnswerFixture::mutate(answer, QString::fromLatin1(path), json("[]"));
    // Custom values form a map, so their empty form is {} and not []. The strictness test shows []
    // being refused for a contact's custom values.
    answer = AnswerFixture::mutate(answer, QStringLiteral("company.custom"), json("{}"));
    const auto decoded = JSONCodec::fromJSON<Response>(answer);
    // Three lists stand for the rest here. The others are covered by the decode above having
    // succeeded.
    EXPECT_TRUE(decoded.services.isEmpty());
    EXPECT_TRUE(decoded.company.deals.isEmpty());
    EXPECT_TRUE(decoded.record.entries.isEmpty());
}

// Pins the mapping between timeline kinds and their texts in both directions, without going
// through a whole answer.
TEST(CrmCompany, TimelineKindsUseHyphens)
{
    EXPECT_EQ(EnumText::from<CrmCompany::Kind>(u"contact-added"), CrmCompany::Kind::contactAdded);
    // An unknown text gives nullopt and not some fallback kind, so a spelling with an underscore
    // cannot pass as a valid one.
    EXPECT_EQ(EnumText::from<CrmCompany::Kind>(u"proposal_sent"), std::nullopt);
    EXPECT_EQ(EnumText::raw(CrmCompany::Kind::projectCompleted), QStringLiteral("project-completed"));
    // The argument just picks which enum's table is returned. Adding or removing a kind changes
    // the count of 16 and must be matched here.
    EXPECT_EQ(enumTexts(CrmCompany::Kind {}).size(), 16u);
    // Pins the order of the table as well as its size: a kind appended after contactAdded fails
    // here.
    EXPECT_EQ(enumTexts(CrmCompany::Kind {}).back().value, CrmCompany::Kind::contactAdded);
}

// Empty strings must still be written as keys with empty values. Leaving them out would change the
// shape of the request.
TEST(CrmCompany, RequestWritesBothKeys)
{
    EXPECT_EQ(JSONCodec::toJSON(CrmCompany::Request {QString(), QString()}), json(R"({"orgSlug":"","companyId":""})"));
}
