/*
 * Checks how proposal line items are read from loosely typed JSON. Reading is lenient: an unusable
 * number or unit gets a default, an element without a text name is dropped, and input that is not
 * a list gives no lines. Expected lines are built with a helper and compared whole, first for a
 * recorded answer and then for a table of small literals.
 */
#include "OrbrinCore/CRM/CRMPricing.h"
#include "OrbrinCore/API/MobileV1/CrmProposal.h"

#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <gtest/gtest.h>

namespace {

QList<CRMLineItem> linesOf(const char* json)
{
    return CRMLineItem::lines(JSONValue::fromQJsonValue(AnswerFixture::json(json)));
}

// Arguments follow the member order of CRMLineItem, as the aggregate-style return relies on it:
// quantity, unit, price, then VAT.
CRMLineItem line(const char* name, double qty, std::optional<QString> unit, double price, double vat)
{
    return {QString::fromUtf8(name), qty, std::move(unit), price, vat};
}

} // namespace

TEST(CRMLineItem, ReadsTheLinesOfARecordedProposal)
{
    const auto answer = JSONCodec::fromJSON<MobileV1::CrmProposal::Response>(AnswerFixture::load("crm-proposal.json"));
    const auto lines = CRMLineItem::lines(JSONValue(answer.proposal.lineItems));
    // Hosting keeps its VAT of 0: a rate that is present and readable is not replaced by the
    // default 21.
    const QList<CRMLineItem> expected {
        line("Návrh", 1, std::nullopt, 60000, 21),
        line("Vývoj", 12.5, QStringLiteral("hod"), 1800, 21),
        line("Hosting", 1, std::nullopt, 450.5, 0),
    };
    EXPECT_EQ(lines, expected);
}

// The defaults are quantity 1, price 0, VAT 21 and no unit, applied to each value separately:
// "2,5" is read as 2.5 while "1 000" beside it falls back to 0. Surrounding spaces, "nan" and
// "inf" make a text unreadable, but "1e2" gives 100.
TEST(CRMLineItem, NumbersFallBackWhenTheyCannotBeRead)
{
    // The last case shows what drops an element: a name that is a number, no name, null, plain
    // text or a nested list. Only E remains of six. An empty name is still a name and keeps its
    // line.
    const struct {
        const char* json;
        QList<CRMLineItem> expected;
    } cases[] = {
        {R"({"a":1})", {}},
        {R"("x")", {}},
        {"null", {}},
        {"[]", {}},
        {R"([{"name":"A"}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":"A","qty":null,"price":null,"vat":null,"unit":null}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":"A","qty":"2,5","price":"1 000","vat":"dvacet"}])", {line("A", 2.5, std::nullopt, 0, 21)}},
        {R"([{"name":"A","qty":"","price":" 5","vat":"15 "}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":"A","qty":true,"price":[1],"vat":{"v":1}}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":"A","qty":"1e2","price":"-3.5","vat":"0"}])", {line("A", 100, std::nullopt, -3.5, 0)}},
        {R"([{"name":"A","qty":"nan","price":"inf","vat":"1,2,3"}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":"A","unit":5}])", {line("A", 1, std::nullopt, 0, 21)}},
        {R"([{"name":""}])", {line("", 1, std::nullopt, 0, 21)}},
        {R"([{"name":7},{"title":"B"},null,"C",[{"name":"D"}],{"name":"E","qty":3}])", {line("E", 3, std::nullopt, 0, 21)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.json), c.expected) << c.json;
}
