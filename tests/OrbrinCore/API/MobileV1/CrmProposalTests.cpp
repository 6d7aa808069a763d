/*
 * Checks the answer for one proposal, including its earlier version, sender and version list. The
 * recorded answer is decoded as it stands, then with single changes, and finally with a group of
 * optional keys removed together.
 */
#include "OrbrinCore/API/MobileV1/CrmProposal.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmProposal::Response;
using Case = AnswerFixture::Case<Response>;

TEST(CrmProposal, RecordedAnswerDecodes)
{
    const auto answer = JSONCodec::fromJSON<Response>(AnswerFixture::load("crm-proposal.json"));
    const auto& proposal = answer.proposal;
    EXPECT_EQ(proposal.status, CrmProposal::Status::sent);
    EXPECT_EQ(proposal.agency, QStringLiteral("Studio Vlna"));
    ASSERT_TRUE(proposal.companyDetails);
    EXPECT_EQ(proposal.companyDetails->dic, QStringLiteral("CZ27082440"));
    // The content is a raw JSON document read by key, so its inner structure is not checked by the
    // decoder's types.
    EXPECT_EQ(proposal.content[QStringLiteral("type")], JSONValue("doc"));
    EXPECT_EQ(proposal.lineItems.size(), 5);
    EXPECT_EQ(proposal.respondedAt, std::nullopt);
    ASSERT_TRUE(proposal.previous);
    // The previous version is present although its content is null, so code that shows it must not
    // take one for the other.
    EXPECT_TRUE(proposal.previous->content.isNull());
    EXPECT_EQ(proposal.previous->note, QStringLiteral("Prosíme bez blogu."));
    ASSERT_TRUE(proposal.sentBy);
    EXPECT_EQ(proposal.sentBy->color, QStringLiteral("violet"));
    ASSERT_EQ(proposal.versions.size(), 2);
    // Version entries use the same status enum as the proposal, so each can hold a state different
    // from the current one, here changesRequested against sent.
    EXPECT_EQ(proposal.versions[0].status, CrmProposal::Status::changesRequested);
}

// Company details given as {} become a present record with default fields, while null becomes
// nullopt. Line items are a list of raw values: a number, a text and a null all pass and give a
// size of 3, but an object in place of the list fails.
TEST(CrmProposal, StrictnessOfTheAnswer)
{
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-proposal.json"), {
        Case::decodes("proposal.status", "changes_requested", {}),
        Case::fails("proposal.status", "changesRequested", "proposal.status"),
        Case::fails("proposal.versions[1].status", "expired", "proposal.versions[1].status"),
        Case::decodes("proposal.companyDetails", json("{}"),
                      [](const Response& r) { EXPECT_EQ(r.proposal.companyDetails, CrmProposal::CompanyDetails {}); }),
        Case::decodes("proposal.companyDetails", QJsonValue(),
                      [](const Response& r) { EXPECT_EQ(r.proposal.companyDetails, std::nullopt); }),
        Case::decodes("proposal.content", QJsonValue(), [](const Response& r) { EXPECT_TRUE(r.proposal.content.isNull()); }),
        Case::fails("proposal.content", removed, "proposal.content"),
        Case::decodes("proposal.lineItems", json(R"([1, "x", null])"),
                      [](const Response& r) { EXPECT_EQ(r.proposal.lineItems.size(), 3); }),
        Case::decodes("proposal.versions", json("[]"), {}),
        Case::fails("proposal.lineItems", json("{}"), "proposal.lineItems"),
        Case::decodes("proposal.previous.note", removed, {}),
        Case::fails("proposal.previous.sentAt", removed, "proposal.previous.sentAt"),
        Case::fails("proposal.sentBy.color", removed, "proposal.sentBy.color"),
        Case::fails("ok", removed, "ok"),
        Case::fails("ok", QJsonValue(), "ok"),
        Case::fails("proposal.agency", removed, "proposal.agency"),
        Case::decodes("proposal.signature", json("{}"), {}),
    });
}

// Removes the optional parts together, so a field that decodes just because another one is present
// would show up here.
TEST(CrmProposal, ProposalWithoutItsOptionalPartsDecodes)
{
    QJsonValue answer = AnswerFixture::load("crm-proposal.json");
    // Each pass works on the previous result, so after the loop nine keys are gone from the same
    // answer.
    for (const char* key : {"companyId", "recipientEmail", "viewedAt", "company", "companyDetails", "recipient", "expiresOn",
                            "previous", "sentBy"})
        answer = AnswerFixture::mutate(answer, QStringLiteral("proposal.") + QLatin1String(key), AnswerFixture::removed);
    const auto proposal = JSONCodec::fromJSON<Response>(answer).proposal;
    EXPECT_EQ(proposal.companyId, std::nullopt);
    EXPECT_EQ(proposal.viewedAt, std::nullopt);
    EXPECT_EQ(proposal.companyDetails, std::nullopt);
    EXPECT_EQ(proposal.previous, std::nullopt);
    EXPECT_EQ(proposal.sentBy, std::nullopt);
    // This field and the note are not in the list of removed keys, so these two checks depend on
    // the recording having no value for them.
    EXPECT_EQ(proposal.respondedName, std::nullopt);
    EXPECT_EQ(proposal.note, std::nullopt);
}
