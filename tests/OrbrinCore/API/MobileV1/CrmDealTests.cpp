/*
 * Checks the answer for a single deal and the request for it. Compile-time assertions first tie
 * its types to those of CrmDeals and CrmCompany, then a recorded answer is decoded and compared,
 * and single changes to it show what the decoder accepts or refuses. The last test covers the
 * written request.
 */
#include "OrbrinCore/API/MobileV1/CrmDeal.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace MobileV1;
using AnswerFixture::json;
using AnswerFixture::removed;
using Response = CrmDeal::Response;
using Case = AnswerFixture::Case<Response>;

// The deal page shares its wire forms with the pipeline and the company page.
static_assert(std::is_same_v<CrmDeal::Deal, CrmDeals::Deal>);
// These assertions require the very same type, not one with equal members. Giving this page its
// own copy of a struct would stop the file from compiling, even if the fields matched.
static_assert(std::is_same_v<CrmDeal::Company, CrmCompany::Company>);
static_assert(std::is_same_v<CrmDeal::Entry, CrmCompany::Entry>);
static_assert(std::is_same_v<CrmDeal::DealProject, CrmCompany::DealProject>);

TEST(CrmDeal, RecordedAnswerDecodes)
{
    // The parsed JSON is kept because it is decoded twice: once as the whole answer and once, at
    // the end, just for the part under "deal".
    const QJsonValue fixture = AnswerFixture::load("crm-deal.json");
    const auto answer = JSONCodec::fromJSON<Response>(fixture);
    EXPECT_EQ(answer.deal.id, QStringLiteral("d-301"));
    EXPECT_EQ(answer.deal.workspaceSlug, QStringLiteral("pekarna-novak"));
    // The company is optional in this answer, so its presence is settled before the lines below
    // dereference it.
    ASSERT_TRUE(answer.company);
    EXPECT_EQ(answer.company->registered.ico, QStringLiteral("27082440"));
    // Ties two parts of the recording together: the company's first proposal must point at the
    // deal being shown.
    EXPECT_EQ(answer.company->proposals[0].dealId, answer.deal.id);
    ASSERT_EQ(answer.entries.size(), 4);
    EXPECT_EQ(answer.entries[0].kind, CrmDeal::Kind::touch);
    EXPECT_EQ(answer.entries[3].kind, CrmDeal::Kind::dealOpened);
    // Tasks stay raw JSON, so the test fixes that an array arrived but nothing about its elements.
    EXPECT_EQ(answer.tasks.kind(), JSONValue::Kind::array);
    EXPECT_EQ(answer.dealSpaces.size(), 1);
    EXPECT_EQ(answer.fields_.size(), 2);

    // A reader of the deal alone gets the same record as the pipeline's.
    EXPECT_EQ(JSONCodec::fromJSON<CrmDeals::Deal>(AnswerFixture::at(fixture, QStringLiteral("deal"))), answer.deal);
}

// The company may be missing or null, yet once present it is decoded strictly, so one without
// "registered" fails the answer. The status "archived" is refused in the company, where it is an
// enum, but accepted in the deal's companyStatus. A probability of 40 decodes while 40.5 fails,
// because that field holds whole numbers.
TEST(CrmDeal, StrictnessOfTheAnswer)
{
    AnswerFixture::runCases<Response>(AnswerFixture::load("crm-deal.json"), {
        Case::decodes("company", removed, [](const Response& r) { EXPECT_EQ(r.company, std::nullopt); }),
        Case::decodes("company", QJsonValue(), [](const Response& r) { EXPECT_EQ(r.company, std::nullopt); }),
        Case::fails("company.registered", removed, "company.registered"),
        Case::fails("company.status", "archived", "company.status"),
        Case::decodes("deal.companyStatus", "archived", {}),
        Case::fails("deal", removed, "deal"),
        Case::fails("deal.billing", "oneOff", "deal.billing"),
        Case::decodes("deal.billing", "monthly", [](const Response& r) { EXPECT_EQ(r.deal.billing, CrmDeal::Billing::monthly); }),
        Case::decodes("deal.lossCategory", "no_response",
                      [](const Response& r) { EXPECT_EQ(r.deal.lossCategory, CrmDeal::LossCategory::noResponse); }),
        Case::fails("deal.furthestStage", "closed", "deal.furthestStage"),
        Case::decodes("deal.probability", 40, {}),
        Case::fails("deal.probability", 40.5, "deal.probability"),
        Case::fails("deal.termMonths", "12", "deal.termMonths"),
        Case::fails("tasks", removed, "tasks"),
        Case::decodes("tasks", QJsonValue(), [](const Response& r) { EXPECT_TRUE(r.tasks.isNull()); }),
        Case::fails("entries[1].kind", "dealMoved", "entries[1].kind"),
        Case::fails("companies[0].hasSpace", removed, "companies[0].hasSpace"),
        Case::fails("dealSpaces[0].id", QJsonValue(), "dealSpaces[0].id"),
        Case::decodes("deal.custom", json(R"({"f1":null})"),
                      [](const Response& r) { EXPECT_TRUE(r.deal.custom.value(QStringLiteral("f1")).isNull()); }),
        Case::decodes("entries", json("[]"), {}),
        Case::decodes("owners", json("[]"), {}),
        Case::decodes("deal.stageHistory", json("[]"), {}),
    });
}

// Uses one filled and one empty value to show that each lands under its own key and that the empty
// one is not dropped.
TEST(CrmDeal, RequestWritesBothKeys)
{
    EXPECT_EQ(JSONCodec::toJSON(CrmDeal::Request {QStringLiteral("studio-vlna"), QString()}),
              json(R"({"orgSlug":"studio-vlna","dealId":""})"));
}
