/*
 * Checks the rules that turn what a user types into a deal form into a request body, and how
 * proposals and the answers to CRM actions are read. The form keeps amounts as text, so the same
 * strings are followed through validation, through the numeric getters and finally through
 * fields(), which trims, clamps, nulls or leaves out entries depending on billing and stage. The
 * proposal and action tests feed small JSON texts to JSONCodec to fix which keys are required. No
 * test here needs a server or an event loop.
 */
#include "OrbrinCore/CRM/CRMActionResults.h"
#include "OrbrinCore/CRM/CRMDealForm.h"
#include "OrbrinCore/CRM/CRMDealRow.h"
#include "OrbrinCore/CRM/CRMProposal.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <gtest/gtest.h>

namespace {

// Starts from a one-off deal in the qualified stage, so a probability that can't be read falls
// back to that stage's 25 in the tests below.
CRMDealForm form(const char* title = "Web")
{
    CRMDealForm f = CRMDealForm::blank(DealStage::qualified, QString(), QStringLiteral("EUR"));
    f.title = QString::fromUtf8(title);
    return f;
}

// Leaves the plain value text untouched; the total of such a form comes from the monthly amount
// times the term.
CRMDealForm monthlyForm(const QString& amount, std::optional<int> term)
{
    CRMDealForm f = form();
    f.billing = DealBilling::monthly;
    f.monthly = amount;
    f.termMonths = term;
    return f;
}

} // namespace

TEST(CRMProposal, DerivedValues)
{
    CRMProposalRow row;
    EXPECT_FALSE(row.netTotal());
    // The product is rounded, not the unit price: 2 × 10.005 gives 20.01, while rounding 10.005 to
    // cents first would give 20.00 or 20.02.
    row.lineItems = {{QStringLiteral("a"), 2, std::nullopt, 10.005, 21}};
    EXPECT_DOUBLE_EQ(*row.netTotal(), 20.01);

    CRMProposalDetail d;
    d.id = QStringLiteral("p2");
    EXPECT_FALSE(d.recipientLabel());
    d.recipientEmail = QStringLiteral("eva@acme.cz");
    EXPECT_EQ(d.recipientLabel(), QStringLiteral("eva@acme.cz"));
    // A recipient that is set but empty still wins over the e-mail address, because the fallback
    // looks at presence and not at content.
    d.recipient = QString();
    EXPECT_EQ(d.recipientLabel(), QString());
    d.versions = {{QStringLiteral("p1"), ProposalStatus::declined, {}}, {QStringLiteral("p2"), ProposalStatus::sent, {}},
                  {QStringLiteral("p3"), ProposalStatus::sent, {}}};
    // The index is the zero-based place of the proposal's own id among its versions, so p2 gives 1
    // and the unlisted p9 gives nothing.
    EXPECT_EQ(d.versionIndex(), 1);
    d.id = QStringLiteral("p9");
    EXPECT_FALSE(d.versionIndex());
}

TEST(CRMProposal, SendingAnswer)
{
    // Unknown keys are ignored, but a missing emailed flag or text in its place fails the whole
    // decode instead of counting as false.
    EXPECT_EQ(JSONCodec::decode<CRMSentProposal>(R"({"id":"p","link":"https://x","emailed":true,"extra":0})"),
              (CRMSentProposal {QStringLiteral("p"), QStringLiteral("https://x"), true}));
    EXPECT_THROW(JSONCodec::decode<CRMSentProposal>(R"({"id":"p","link":"https://x"})"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CRMSentProposal>(R"({"id":"p","link":"x","emailed":"yes"})"), JSONCodec::DecodingError);
}

TEST(CRMActionResults, Decoding)
{
    const auto setup = JSONCodec::decode<CRMSpaceSetup>(R"({"orgSlug":"a","slug":"b","invited":0,"links":[],"failed":0})");
    EXPECT_TRUE(setup.links.isEmpty());
    // An empty links list is fine, yet a missing failed count is an error, as is a link entry that
    // holds nothing but an e-mail.
    EXPECT_THROW(JSONCodec::decode<CRMSpaceSetup>(R"({"orgSlug":"a","slug":"b","invited":0,"links":[]})"),
                 JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CRMSpaceSetup>(R"({"orgSlug":"a","slug":"b","invited":0,"links":[{"email":"e"}],"failed":0})"),
                 JSONCodec::DecodingError);
    // A fractional count is refused, not cut down to 2.
    EXPECT_THROW(JSONCodec::decode<CRMImportResult>(R"({"created":1,"matched":0,"contacts":0,"skipped":2.5})"),
                 JSONCodec::DecodingError);
    EXPECT_EQ(JSONCodec::decode<CRMImportResult>(R"({"created":1,"matched":2,"contacts":3,"skipped":4})"),
              (CRMImportResult {1, 2, 3, 4}));

    // Spliced into the previews below so that just the outer keys vary. It has no registry key,
    // which must decode to no value.
    const QByteArray company = R"({"ico":"1","name":"A","defunct":false})";
    const auto preview = JSONCodec::decode<CRMAresPreview>(R"({"ico":"1","company":)" + company + R"(,"changes":[],"sameIco":null})");
    EXPECT_FALSE(preview.sameIco);
    EXPECT_FALSE(preview.company.registry);
    // An absent sameIco means the same as an explicit null, unlike changes and the company's
    // defunct flag, whose absence throws below.
    EXPECT_FALSE(JSONCodec::decode<CRMAresPreview>(R"({"ico":"1","company":)" + company + R"(,"changes":[]})").sameIco);
    EXPECT_EQ(JSONCodec::decode<CRMAresPreview>(R"({"ico":"1","company":)" + company
                                                + R"(,"changes":[],"sameIco":{"id":"c","name":"B"}})")
                  .sameIco->name,
              QStringLiteral("B"));
    EXPECT_THROW(JSONCodec::decode<CRMAresPreview>(R"({"ico":"1","company":)" + company + "}"), JSONCodec::DecodingError);
    EXPECT_THROW(JSONCodec::decode<CRMAresPreview>(R"({"ico":"1","company":{"ico":"1","name":"A"},"changes":[]})"),
                 JSONCodec::DecodingError);
}

TEST(CRMDealForm, BlankAndFilled)
{
    // The offered currency is kept just on an exact match: GBP and lowercase eur both become CZK,
    // whereas from() below carries over the gbp of a stored deal unchanged.
    EXPECT_EQ(CRMDealForm::blank(DealStage::lead, QString(), QStringLiteral("GBP")).currency, QStringLiteral("CZK"));
    EXPECT_EQ(CRMDealForm::blank(DealStage::lead, QString(), QStringLiteral("eur")).currency, QStringLiteral("CZK"));
    const auto blank = CRMDealForm::blank(DealStage::won, QStringLiteral("Acme"), QStringLiteral("USD"));
    EXPECT_EQ(blank.termMonths, 12);
    EXPECT_EQ(blank.billing, DealBilling::oneOff);
    // Passing a company name to blank() doesn't make it the original company; from() does set
    // that, out of the stored deal.
    EXPECT_FALSE(blank.originalCompany);

    CRMDealRow row;
    row.deal.title = QStringLiteral("Care");
    row.deal.company = QStringLiteral("Acme");
    row.deal.value = 12;
    row.deal.currency = QStringLiteral("gbp");
    row.deal.monthlyAmount = 12.5;
    row.deal.probability = 40;
    row.deal.lossCategory = QStringLiteral("budget");
    row.terms.includedHours = 20;
    row.terms.startsOn = CalendarDay {2025, 1, 1};
    const auto f = CRMDealForm::from(row);
    EXPECT_EQ(f.value, QStringLiteral("12"));
    EXPECT_EQ(f.monthly, QStringLiteral("12.5"));
    EXPECT_EQ(f.includedHours, QStringLiteral("20"));
    EXPECT_EQ(f.probability, QStringLiteral("40"));
    EXPECT_EQ(f.currency, QStringLiteral("gbp"));
    EXPECT_EQ(f.effortHours, QString());
    // The stored text budget is no known loss category, so the form starts with none selected.
    EXPECT_FALSE(f.lossCategory);
    EXPECT_EQ(f.originalCompany, QStringLiteral("Acme"));
    // A missing term stays missing for an existing deal; the default of 12 belongs to blank()
    // alone.
    EXPECT_FALSE(f.termMonths);
}

TEST(CRMDealForm, Validity)
{
    struct Case {
        CRMDealForm form;
        bool expected;
    };
    // Varies the one-off value text while billing stays one-off, so the monthly rules don't
    // interfere.
    auto withValue = [](const char* v) {
        CRMDealForm f = form();
        f.value = QString::fromLatin1(v);
        return f;
    };
    CRMDealForm lostLong = form();
    // The stage is still qualified here, so the length of the reason counts even when the deal is
    // not lost.
    lostLong.lostReason = QString(301, QLatin1Char('x'));
    // Titles may have 200 characters but not 201, and must not be blank. A monthly deal needs a
    // readable amount above zero, while a one-off deal accepts an unreadable value such as abc,
    // though not a negative one. The value limit of 1000000000000 is inclusive. The temporary
    // strings behind c_str() may die afterwards because form() has already copied their text.
    const Case cases[] = {
        {form(std::string(200, 'x').c_str()), true},
        {form(std::string(201, 'x').c_str()), false},
        {form(" \n "), false},
        {monthlyForm(QString(), 12), false},
        {monthlyForm(QStringLiteral("0"), 12), false},
        {monthlyForm(QStringLiteral("abc"), 12), false},
        {monthlyForm(QStringLiteral("-5"), 12), false},
        {monthlyForm(QStringLiteral("1 500,50"), 12), true},
        {monthlyForm(QStringLiteral("1,500,50"), 12), false},
        {withValue("abc"), true},
        {withValue("-1"), false},
        {withValue("1000000000000"), true},
        {withValue("1000000000000.5"), false},
        {lostLong, false},
    };
    int index = 0;
    for (const auto& c : cases)
        EXPECT_EQ(c.form.isValid(), c.expected) << "case " << index++;
}

TEST(CRMDealForm, Values)
{
    EXPECT_EQ(monthlyForm(QStringLiteral("1 500,50"), 12).monthlyAmount(), 1500.5);
    // The total is amount times months: 2500 × 6 is 15000. Without a term twelve months are
    // counted, giving 30000, and 0.125 for one month rounds up to 0.13.
    EXPECT_EQ(monthlyForm(QStringLiteral("2 500"), 6).totalValue(), 15000);
    EXPECT_EQ(monthlyForm(QStringLiteral("2 500"), std::nullopt).totalValue(), 30000);
    EXPECT_EQ(monthlyForm(QStringLiteral("0.125"), 1).totalValue(), 0.13);
    CRMDealForm f = form();
    f.value = QStringLiteral("1000");
    struct Case {
        const char16_t* text;
        int expected;
    };
    // Non-digits are dropped before reading, so 75 % gives 75 and -5 gives 5, and results above
    // 100 are capped. With no ASCII digits, or with too many for an integer, the stage default of
    // 25 applies.
    const Case cases[] = {
        {u"75 %", 75}, {u"150", 100}, {u"", 25}, {u"x", 25}, {u"99999999999999999999", 25}, {u"\u0665", 25}, {u"-5", 5},
    };
    for (const auto& c : cases) {
        f.probability = QString::fromUtf16(c.text);
        EXPECT_EQ(f.probabilityValue(), c.expected) << f.probability.toStdString();
    }
    f.probability = QStringLiteral("40");
    // The pair holds the percentage used and the weighted amount: 40 % of 1000 is 400.
    EXPECT_EQ(f.weightedValue(), (std::pair<int, double> {40, 400}));
}

TEST(CRMDealForm, Fields)
{
    // Fills in entries that don't fit a won one-off deal, such as a cancellation day and a loss
    // reason, to show that fields() filters them by state and doesn't pass them on.
    CRMDealForm f = form("  Web ");
    f.value = QStringLiteral("1 000");
    f.effortHours = QStringLiteral("250000");
    f.includedHours = QStringLiteral("20000");
    f.stage = DealStage::won;
    f.cancelledOn = CalendarDay {2025, 2, 1};
    f.lostReason = QStringLiteral("x");
    f.lossCategory = LossCategory::price;
    auto body = f.fields(QStringLiteral("Acme"));
    EXPECT_EQ(body.size(), 19);
    EXPECT_EQ(body.value(QStringLiteral("title")), JSONValue(QStringLiteral("Web")));
    EXPECT_EQ(body.value(QStringLiteral("company")), JSONValue(QStringLiteral("Acme")));
    EXPECT_EQ(body.value(QStringLiteral("value")), JSONValue(1000));
    EXPECT_EQ(body.value(QStringLiteral("probability")), JSONValue::null());
    // Effort is capped at 100000 hours instead of being refused.
    EXPECT_EQ(body.value(QStringLiteral("effortHours")), JSONValue(100000));
    // The deal is won, but a cancellation day is sent just for a monthly one, so the entered day
    // becomes null.
    EXPECT_EQ(body.value(QStringLiteral("cancelledOn")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("lostReason")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("lossCategory")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("billing")), JSONValue(QStringLiteral("one_off")));
    EXPECT_EQ(body.value(QStringLiteral("monthlyAmount")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("termMonths")), JSONValue::null());
    // Included hours are left out altogether for a one-off deal, not sent as null, so the key
    // count of 19 above doesn't include them.
    EXPECT_FALSE(body.contains(QStringLiteral("includedHours")));
    EXPECT_EQ(f.fields(std::nullopt).value(QStringLiteral("company")), JSONValue::null());

    // Blank effort clears the field with null, whereas unreadable or negative text becomes zero.
    for (const auto& [effort, expected] : {std::pair {"-3", JSONValue(0)}, std::pair {"abc", JSONValue(0)},
                                           std::pair {" \t", JSONValue::null()}}) {
        f.effortHours = QString::fromLatin1(effort);
        EXPECT_EQ(f.fields({}).value(QStringLiteral("effortHours")), expected) << effort;
    }

    CRMDealForm m = monthlyForm(QStringLiteral("100"), 6);
    m.stage = DealStage::won;
    m.startsOn = CalendarDay {2025, 1, 1};
    m.cancelledOn = CalendarDay {2025, 2, 1};
    m.includedHours = QStringLiteral("20000");
    // Twenty nines overflow an integer, so the stage default is sent: 100 while won, and 75 once
    // the stage is negotiation.
    m.probability = QString(20, QLatin1Char('9'));
    body = m.fields({});
    EXPECT_EQ(body.value(QStringLiteral("billing")), JSONValue(QStringLiteral("monthly")));
    EXPECT_EQ(body.value(QStringLiteral("monthlyAmount")), JSONValue(100));
    EXPECT_EQ(body.value(QStringLiteral("termMonths")), JSONValue(6));
    // The value is derived from 100 × 6 months, as the form's own value text is empty.
    EXPECT_EQ(body.value(QStringLiteral("value")), JSONValue(600));
    EXPECT_EQ(body.value(QStringLiteral("startsOn")), JSONValue(QStringLiteral("2025-01-01")));
    EXPECT_EQ(body.value(QStringLiteral("cancelledOn")), JSONValue(QStringLiteral("2025-02-01")));
    EXPECT_EQ(body.value(QStringLiteral("includedHours")), JSONValue(10000));
    EXPECT_EQ(body.value(QStringLiteral("probability")), JSONValue(100));
    // Moving away from won drops the cancellation day even though billing is still monthly.
    m.stage = DealStage::negotiation;
    EXPECT_EQ(m.fields({}).value(QStringLiteral("cancelledOn")), JSONValue::null());
    EXPECT_EQ(m.fields({}).value(QStringLiteral("probability")), JSONValue(75));
    // Zero, unreadable and empty hours all leave the key out; a real entry above the limit was cut
    // to 10000 earlier.
    for (const char* hours : {"0", "abc", ""}) {
        m.includedHours = QString::fromLatin1(hours);
        EXPECT_FALSE(m.fields({}).contains(QStringLiteral("includedHours"))) << hours;
    }
    // Loss details are sent now that the stage is lost, with the reason trimmed and the category
    // in its snake_case form.
    m.stage = DealStage::lost;
    m.lostReason = QStringLiteral(" late ");
    m.lossCategory = LossCategory::noResponse;
    EXPECT_EQ(m.fields({}).value(QStringLiteral("lostReason")), JSONValue(QStringLiteral("late")));
    EXPECT_EQ(m.fields({}).value(QStringLiteral("lossCategory")), JSONValue(QStringLiteral("no_response")));
}
