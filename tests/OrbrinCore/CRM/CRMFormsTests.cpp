/*
 * Checks what the CRM edit forms accept and what they send. Company and VAT numbers are first
 * brought to one written form; the edits are then tested for validity and for the body they
 * produce. A deal edit builds a full set of fields whose content depends on its stage and billing,
 * while a company edit yields just the differences from the stored company. Validity and body are
 * separate questions: a body can be built from an edit that is not valid.
 */
#include "OrbrinCore/CRM/CompanyEdit.h"
#include "OrbrinCore/CRM/CompanyNumbers.h"
#include "OrbrinCore/CRM/Deal.h"
#include "OrbrinCore/CRM/DealEdit.h"
#include "OrbrinCore/CRM/TouchDraft.h"

#include <gtest/gtest.h>

namespace {

// Makes text of an exact length for the tests at the length limits.
QString repeated(qsizetype n)
{
    return QString(n, QLatin1Char('x'));
}

// The smallest edit that passes validation: a title and a currency, with the defaults for the
// rest. The cases change one thing at a time from here.
DealEdit validEdit()
{
    DealEdit e;
    e.title = QStringLiteral("Web");
    e.currency = QStringLiteral("CZK");
    return e;
}

// The stored state that company edits are compared with. Its number has a correct check digit, so
// an untouched edit is valid, and the fields not set here stay at their defaults.
CRMCompanyDetail storedCompany()
{
    CRMCompanyDetail c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Acme");
    c.ico = QStringLiteral("12345679");
    c.notes = QStringLiteral("a");
    c.website = QStringLiteral("acme.cz");
    return c;
}

} // namespace

TEST(CompanyNumbers, Normalise)
{
    struct Case {
        const char16_t* text;
        std::optional<QString> expected;
    };
    // Spaces are dropped and short numbers are padded with zeros on the left to eight digits, so "
    // 60 " becomes "00000060". Nine digits, an empty text or a hyphen give none. Digits of other
    // scripts are refused too, as is a digit carrying a combining accent.
    const Case cases[] = {
        {u"123 456 79", QStringLiteral("12345679")}, {u"1", QStringLiteral("00000001")}, {u" 60 ", QStringLiteral("00000060")},
        {u"123456789", std::nullopt}, {u"", std::nullopt}, {u"   ", std::nullopt}, {u"1234-5679", std::nullopt},
        {u"1234567a", std::nullopt}, {u"\uff11\uff12", std::nullopt}, {u"\u0661\u0662", std::nullopt},
        {u"1\u0301", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyNumbers::normalise(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(CompanyNumbers, CheckDigit)
{
    // The last digit has to fit the seven before it. For 12345679, weights 8 down to 2 give
    // 8+14+18+20+20+18+14 = 112, which leaves 2 when divided by 11, and 11 - 2 = 9. For "60",
    // padded to 00000060, the sum is 12, the remainder 1, and 11 - 1 = 10 is written as 0. Eight
    // zeros fail because a sum of 0 calls for a final 1.
    for (const char* good : {"12345679", "1", "60", "2 5596641"})
        EXPECT_TRUE(CompanyNumbers::isValid(QString::fromLatin1(good))) << good;
    for (const char* bad : {"12345678", "00000000", "0", "abc", ""})
        EXPECT_FALSE(CompanyNumbers::isValid(QString::fromLatin1(bad))) << bad;
}

TEST(CompanyNumbers, NormaliseVAT)
{
    struct Case {
        const char16_t* text;
        std::optional<QString> expected;
    };
    // Spaces, dots and hyphens are removed and letters upper-cased, but a slash is refused. Bare
    // numbers of 8 or 10 digits get the CZ prefix; 11 digits do not fit. What follows CZ must be
    // digits of a suitable length, so "CZ1" and "CZABC" fail, while other prefixes are looser and
    // let "DE123" and the letter in "ATU12345678" through.
    const Case cases[] = {
        {u"12345678", QStringLiteral("CZ12345678")},
        {u"cz 1234-5678", QStringLiteral("CZ12345678")},
        {u"1234567890", QStringLiteral("CZ1234567890")},
        {u"12345678901", std::nullopt},
        {u"SK1234567890", QStringLiteral("SK1234567890")},
        {u"DE123", QStringLiteral("DE123")},
        {u"CZ1", std::nullopt},
        {u"CZ12345678901234567890", std::nullopt},
        {u"ATU12345678", QStringLiteral("ATU12345678")},
        {u"at.u 1234.5678", QStringLiteral("ATU12345678")},
        {u"CZABC", std::nullopt},
        {u"CZ1A", std::nullopt},
        {u"C1234567", std::nullopt},
        {u"\u010cZ12345678", std::nullopt},
        {u"CZ1234/5678", std::nullopt},
        {u"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanyNumbers::normaliseVAT(QString::fromUtf16(c.text)), c.expected)
            << QString::fromUtf16(c.text).toStdString();
    // An empty text counts as all digits, so a caller that needs at least one digit has to check
    // for emptiness itself.
    EXPECT_TRUE(CompanyNumbers::allASCIIDigits(u""));
    EXPECT_TRUE(CompanyNumbers::allASCIIDigits(u"0123"));
    EXPECT_FALSE(CompanyNumbers::allASCIIDigits(u"\u0663"));
}

TEST(LossCategory, RawValues)
{
    // The stored spelling is matched exactly: neither the enumerator's name nor a different case
    // is recognised.
    EXPECT_EQ(EnumText::from<LossCategory>(u"no_budget"), LossCategory::noBudget);
    for (const char16_t* bad : {u"noBudget", u"No_budget", u""})
        EXPECT_FALSE(EnumText::from<LossCategory>(bad));
    EXPECT_EQ(EnumText::raw(LossCategory::noResponse), QStringLiteral("no_response"));
    // Adding a category makes this count fail until it is updated too.
    EXPECT_EQ(EnumText::allValues<LossCategory>().size(), 7u);
}

TEST(DealEdit, FilledFromADeal)
{
    Deal d;
    d.title = QStringLiteral("T");
    d.billing = DealBilling::monthly;
    // The deal holds its loss category as text, and "budget" is not a known spelling. The edit
    // then starts without a category instead of failing, while "scope" below is carried over.
    d.lossCategory = QStringLiteral("budget");
    const DealEdit e = DealEdit::from(d);
    EXPECT_TRUE(e.isRetainer);
    EXPECT_FALSE(e.lossCategory);
    EXPECT_TRUE(e.nextStep.isEmpty());
    d.lossCategory = QStringLiteral("scope");
    EXPECT_EQ(DealEdit::from(d).lossCategory, LossCategory::scope);
}

TEST(DealEdit, Validity)
{
    struct Case {
        void (*change)(DealEdit&);
        bool expected;
    };
    // The value may run from 0 to 1e12 and the probability from 0 to 100, ends included. The next
    // step is trimmed before it is measured, so 300 characters with spaces and a line break around
    // them pass.
    const Case cases[] = {
        {[](DealEdit&) {}, true},
        {[](DealEdit& e) { e.value = 1e12; }, true},
        {[](DealEdit& e) { e.value = -0.01; }, false},
        {[](DealEdit& e) { e.value = 1e12 + 1; }, false},
        {[](DealEdit& e) { e.probability = 100; }, true},
        {[](DealEdit& e) { e.probability = 101; }, false},
        {[](DealEdit& e) { e.probability = -1; }, false},
        {[](DealEdit& e) { e.currency = QStringLiteral("czk"); }, false},
        {[](DealEdit& e) { e.nextStep = QStringLiteral("  ") + repeated(300) + QStringLiteral("\n"); }, true},
        {[](DealEdit& e) { e.nextStep = repeated(301); }, false},
        {[](DealEdit& e) { e.lostReason = repeated(301); }, false},
        {[](DealEdit& e) { e.title = QStringLiteral("   "); }, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        DealEdit e = validEdit();
        c.change(e);
        EXPECT_EQ(e.isValid(), c.expected) << "case " << index++;
    }
}

TEST(DealEdit, Fields)
{
    DealEdit e = validEdit();
    // The loss fields are filled in although the deal is won, to show that fields() sends them as
    // null for this stage.
    e.stage = DealStage::won;
    e.lostReason = QStringLiteral("price");
    e.lossCategory = LossCategory::price;
    e.nextStep = QStringLiteral("  call back ");
    e.expectedCloseOn = CalendarDay {2025, 3, 7};
    auto body = e.fields();
    EXPECT_EQ(body.value(QStringLiteral("lostReason")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("lossCategory")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("nextStep")), JSONValue(QStringLiteral("call back")));
    // Unset optional fields are sent as null, so saving clears them rather than leaving them out
    // of the body.
    EXPECT_EQ(body.value(QStringLiteral("probability")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("expectedCloseOn")), JSONValue(QStringLiteral("2025-03-07")));
    EXPECT_EQ(body.value(QStringLiteral("nextStepOn")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("value")), JSONValue(0));
    EXPECT_EQ(body.size(), 9);

    e.stage = DealStage::lost;
    e.lostReason = QStringLiteral("  ");
    e.lossCategory.reset();
    e.nextStep = QStringLiteral("   ");
    // A retainer's body leaves out the value key altogether, unlike the nulls used for empty
    // fields.
    e.isRetainer = true;
    body = e.fields();
    EXPECT_EQ(body.value(QStringLiteral("lostReason")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("lossCategory")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("nextStep")), JSONValue::null());
    EXPECT_FALSE(body.contains(QStringLiteral("value")));
    // With the stage still lost, the category goes out in its stored spelling and the reason
    // trimmed.
    e.lossCategory = LossCategory::scope;
    e.lostReason = QStringLiteral(" too big ");
    body = e.fields();
    EXPECT_EQ(body.value(QStringLiteral("lossCategory")), JSONValue(QStringLiteral("scope")));
    EXPECT_EQ(body.value(QStringLiteral("lostReason")), JSONValue(QStringLiteral("too big")));
}

TEST(CompanyEdit, Changes)
{
    const CompanyEdit untouched = CompanyEdit::from(storedCompany());
    EXPECT_TRUE(untouched.changes().isEmpty());

    CompanyEdit e = untouched;
    // Spaces around the name are trimmed before the comparison, so they are no change.
    e.name = QStringLiteral(" Acme ");
    EXPECT_TRUE(e.changes().isEmpty());

    // The stored name is compared as it is, while the edited one is trimmed first. A name stored
    // with a trailing space therefore shows up as a change even though nobody has edited it.
    CRMCompanyDetail trailing = storedCompany();
    trailing.name = QStringLiteral("Acme ");
    EXPECT_EQ(CompanyEdit::from(trailing).changes(), (QJsonObject {{QStringLiteral("name"), QStringLiteral("Acme")}}));

    e = untouched;
    // A cleared field is sent as null, not as an empty string.
    e.website.clear();
    EXPECT_EQ(e.changes(), (QJsonObject {{QStringLiteral("website"), QJsonValue::Null}}));

    e = untouched;
    // The typed text differs from the stored number, so it counts as a change even though it
    // normalises to the same digits. The check timestamp is cleared along with it, as it belonged
    // to the earlier entry.
    e.ico = QStringLiteral("1234 5679");
    EXPECT_EQ(e.changes(), (QJsonObject {{QStringLiteral("ico"), QStringLiteral("12345679")},
                                         {QStringLiteral("ares_checked_at"), QJsonValue::Null}}));
    // The check digit is wrong here, yet the number is still part of the changes. Judging it is
    // the task of isValid(), so ask that before sending.
    e.ico = QStringLiteral("12345678");
    EXPECT_EQ(e.changes().value(QStringLiteral("ico")), QJsonValue(QStringLiteral("12345678")));

    e = untouched;
    // A new address also clears the stored address parts, which would otherwise still describe the
    // old one.
    e.address = QStringLiteral("Dlouh\u00e1 5");
    EXPECT_EQ(e.changes(), (QJsonObject {{QStringLiteral("address"), QStringLiteral("Dlouh\u00e1 5")},
                                         {QStringLiteral("address_parts"), QJsonValue::Null}}));

    e = untouched;
    e.notes = QStringLiteral("a ");
    EXPECT_TRUE(e.changes().isEmpty());

    e = untouched;
    e.status = CompanyStatus::client;
    e.dic = QStringLiteral("cz12345678");
    EXPECT_EQ(e.changes(), (QJsonObject {{QStringLiteral("status"), QStringLiteral("client")},
                                         {QStringLiteral("dic"), QStringLiteral("CZ12345678")}}));
}

TEST(CompanyEdit, Validity)
{
    struct Case {
        void (*change)(CompanyEdit&);
        bool expected;
    };
    // Notes are measured with their surrounding spaces, unlike a deal's next step: 1 + 4998 + 1 =
    // 5000 passes and 5001 does not. The company number and VAT number may be blank, but once
    // filled in they must be correct; the name may not be blank.
    const Case cases[] = {
        {[](CompanyEdit&) {}, true},
        {[](CompanyEdit& e) { e.notes = QStringLiteral(" ") + repeated(4998) + QStringLiteral(" "); }, true},
        {[](CompanyEdit& e) { e.notes = QStringLiteral(" ") + repeated(4999) + QStringLiteral(" "); }, false},
        {[](CompanyEdit& e) { e.ico = QStringLiteral("12345678"); }, false},
        {[](CompanyEdit& e) { e.ico = QStringLiteral("  "); }, true},
        {[](CompanyEdit& e) { e.dic = QString(); }, true},
        {[](CompanyEdit& e) { e.dic = QStringLiteral("CZ1"); }, false},
        {[](CompanyEdit& e) { e.name = QStringLiteral(" \n"); }, false},
        {[](CompanyEdit& e) { e.website = repeated(301); }, false},
        {[](CompanyEdit& e) { e.address = repeated(501); }, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        CompanyEdit e = CompanyEdit::from(storedCompany());
        c.change(e);
        EXPECT_EQ(e.isValid(), c.expected) << "case " << index++;
    }
    CompanyEdit e = CompanyEdit::from(storedCompany());
    e.ico = QStringLiteral("12345678");
    // The two numbers are judged separately, so a wrong company number does not mark the empty VAT
    // number as invalid.
    EXPECT_TRUE(e.icoIsInvalid());
    EXPECT_FALSE(e.dicIsInvalid());
}

TEST(TouchDraft, Validity)
{
    // A body of nothing but line breaks counts as empty and makes the draft invalid; 5000
    // characters are the most it may hold.
    TouchDraft t {TouchKind::call, QStringLiteral("\n\n"), std::nullopt, CalendarDay {2025, 1, 1}};
    EXPECT_FALSE(t.isValid());
    t.body = repeated(5000);
    EXPECT_TRUE(t.isValid());
    t.body = repeated(5001);
    EXPECT_FALSE(t.isValid());
    t.body = QStringLiteral(" hi \n");
    EXPECT_EQ(t.trimmedBody(), QStringLiteral("hi"));
}
