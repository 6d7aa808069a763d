/*
 * Checks the CRM value types that work without a server: what a company detail derives from its
 * deals, when the deal and contact drafts count as valid, and how names and e-mail addresses are
 * taken apart. Most limits are tested in pairs, the longest or largest accepted value next to the
 * first refused one. The tables hold either small edits applied to a good draft or plain inputs
 * with their expected results.
 */
#include "OrbrinCore/CRM/CRMCompanyDetail.h"
#include "OrbrinCore/CRM/CRMText.h"
#include "OrbrinCore/CRM/ContactDraft.h"
#include "OrbrinCore/CRM/DealDraft.h"
#include "OrbrinCore/CRM/PersonName.h"

#include <gtest/gtest.h>

namespace {

// Builds a deal with just the fields that the company totals and the next-deal choice depend on;
// without `next` the deal has no next step date.
DealRef ref(QString id, DealStage stage, double value, QString currency, std::optional<CalendarDay> next = std::nullopt)
{
    DealRef d;
    d.id = std::move(id);
    d.stage = stage;
    d.value = value;
    d.currency = std::move(currency);
    d.nextStepOn = next;
    return d;
}

// Makes text of an exact length for the tests at the length limits.
QString repeated(qsizetype n)
{
    return QString(n, QLatin1Char('x'));
}

} // namespace

TEST(CRMCompanyDetail, OpenDealsAndValueLargestFirst)
{
    CRMCompanyDetail c;
    // The won deal has the largest value but is left out of both results. Open deals keep their
    // stored order, so "e" stays first, while the totals are sorted by size and put CZK 300 before
    // EUR 100.
    c.deals = {ref(QStringLiteral("w"), DealStage::won, 9999, QStringLiteral("CZK")),
               ref(QStringLiteral("e"), DealStage::lead, 100, QStringLiteral("EUR")),
               ref(QStringLiteral("c"), DealStage::proposal, 300, QStringLiteral("CZK"))};
    ASSERT_EQ(c.openDeals().size(), 2);
    EXPECT_EQ(c.openDeals()[0].id, QStringLiteral("e"));
    EXPECT_EQ(c.openValue(), (QList<Money> {{QStringLiteral("CZK"), 300}, {QStringLiteral("EUR"), 100}}));

    // Values are summed per currency before sorting: EUR 50 + 50 = 100 comes ahead of CZK 50.
    c.deals = {ref(QStringLiteral("1"), DealStage::lead, 50, QStringLiteral("EUR")),
               ref(QStringLiteral("2"), DealStage::lead, 50, QStringLiteral("CZK")),
               ref(QStringLiteral("3"), DealStage::lead, 50, QStringLiteral("EUR"))};
    EXPECT_EQ(c.openValue(), (QList<Money> {{QStringLiteral("EUR"), 100}, {QStringLiteral("CZK"), 50}}));
    // With the third deal gone both currencies total 50, and the tie goes to EUR because it
    // appears first among the deals.
    c.deals.removeLast();
    EXPECT_EQ(c.openValue(), (QList<Money> {{QStringLiteral("EUR"), 50}, {QStringLiteral("CZK"), 50}}));
    c.deals.clear();
    EXPECT_TRUE(c.openValue().isEmpty());
}

TEST(CRMCompanyDetail, NextDealIsTheEarliestOpenOne)
{
    CRMCompanyDetail c;
    // The won deal has the earliest date, 1 May, but is not open. Two open deals share 3 May and
    // the first of them is chosen; the deal without a date does not compete.
    c.deals = {ref(QStringLiteral("won"), DealStage::won, 0, {}, CalendarDay {2025, 5, 1}),
               ref(QStringLiteral("fifth"), DealStage::lead, 0, {}, CalendarDay {2025, 5, 5}),
               ref(QStringLiteral("third"), DealStage::lead, 0, {}, CalendarDay {2025, 5, 3}),
               ref(QStringLiteral("third2"), DealStage::lead, 0, {}, CalendarDay {2025, 5, 3}),
               ref(QStringLiteral("none"), DealStage::lead, 0, {})};
    EXPECT_EQ(c.nextDeal()->id, QStringLiteral("third"));
    c.deals = {ref(QStringLiteral("none"), DealStage::lead, 0, {})};
    // An open deal without a next step date does not count as a next deal.
    EXPECT_FALSE(c.nextDeal());
    c.website = QStringLiteral("https://www.acme.cz/x");
    EXPECT_EQ(c.websiteLabel(), QStringLiteral("acme.cz"));
    EXPECT_EQ(c.websiteURL()->host(), QStringLiteral("www.acme.cz"));
}

TEST(DealDraft, Validity)
{
    const DealDraft good {QStringLiteral("Web"), QString(), DealStage::lead, 0, QStringLiteral("CZK")};
    EXPECT_TRUE(good.isValid());
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(DealDraft&);
        bool expected;
    };
    // The title is trimmed before it is measured, so 200 characters between two spaces pass. The
    // value may run from 0 to 1e12 inclusive, and NaN is refused. The currency is not trimmed or
    // upper-cased, which is why "CZK " and "czk" fail.
    const Case cases[] = {
        {[](DealDraft& d) { d.title = QStringLiteral(" \n "); }, false},
        {[](DealDraft& d) { d.title = QStringLiteral(" ") + repeated(200) + QStringLiteral(" "); }, true},
        {[](DealDraft& d) { d.title = repeated(201); }, false},
        {[](DealDraft& d) { d.company = repeated(201); }, false},
        {[](DealDraft& d) { d.value = 1e12; }, true},
        {[](DealDraft& d) { d.value = -0.01; }, false},
        {[](DealDraft& d) { d.value = 1e12 + 1; }, false},
        {[](DealDraft& d) { d.value = std::nan(""); }, false},
        {[](DealDraft& d) { d.currency = QStringLiteral("czk"); }, false},
        {[](DealDraft& d) { d.currency = QStringLiteral("CZK "); }, false},
        {[](DealDraft& d) { d.currency = QStringLiteral("USD"); }, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Starting from a fresh copy keeps one case's change from leaking into the next.
        DealDraft d = good;
        c.change(d);
        EXPECT_EQ(d.isValid(), c.expected) << "case " << index;
        ++index;
    }
}

TEST(ContactDraft, ValidityAndBody)
{
    struct Case {
        ContactDraft draft;
        bool expected;
    };
    // The fields are name, role, email and phone in that order. A blank e-mail is allowed, but one
    // with text must look like an address after trimming. Its limit covers the whole address: 312
    // characters plus the 8 of "@acme.cz" make 320 and pass, 321 do not.
    const Case cases[] = {
        {{QStringLiteral("Jana"), {}, {}, {}}, true},
        {{QStringLiteral("  "), {}, {}, {}}, false},
        {{QStringLiteral("Jana"), repeated(121), {}, {}}, false},
        {{QStringLiteral("Jana"), {}, {}, repeated(60)}, true},
        {{QStringLiteral("Jana"), {}, {}, repeated(61)}, false},
        {{QStringLiteral("Jana"), {}, QStringLiteral("   "), {}}, true},
        {{QStringLiteral("Jana"), {}, QStringLiteral(" jana@acme.cz "), {}}, true},
        {{QStringLiteral("Jana"), {}, QStringLiteral("jana@acme"), {}}, false},
        {{QStringLiteral("Jana"), {}, QStringLiteral("ja na@acme.cz"), {}}, false},
        {{QStringLiteral("Jana"), {}, repeated(312) + QStringLiteral("@acme.cz"), {}}, true},
        {{QStringLiteral("Jana"), {}, repeated(313) + QStringLiteral("@acme.cz"), {}}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.draft.isValid(), c.expected) << c.draft.name.toStdString() << "/" << c.draft.email.toStdString();

    // A blank role and an empty phone go out as explicit nulls, and the phone key must be present
    // rather than left out.
    const ContactDraft d {QStringLiteral(" Jana \n"), QStringLiteral("  "), QStringLiteral(" a@b.cz "), QString()};
    EXPECT_EQ(d.trimmedName(), QStringLiteral("Jana"));
    const JSONValue::Object body = d.fields();
    EXPECT_EQ(body.value(QStringLiteral("name")), JSONValue(QStringLiteral("Jana")));
    EXPECT_EQ(body.value(QStringLiteral("role")), JSONValue::null());
    EXPECT_EQ(body.value(QStringLiteral("email")), JSONValue(QStringLiteral("a@b.cz")));
    EXPECT_TRUE(body.contains(QStringLiteral("phone")));
    EXPECT_EQ(body.value(QStringLiteral("phone")), JSONValue::null());

    CRMContact contact;
    contact.name = QStringLiteral("Eva");
    contact.email = QStringLiteral("eva@acme.cz");
    EXPECT_EQ(ContactDraft::from(contact), (ContactDraft {QStringLiteral("Eva"), QString(), QStringLiteral("eva@acme.cz"), QString()}));
}

TEST(PersonName, SplitAndInitials)
{
    struct Case {
        const char16_t* name;
        const char16_t* given;
        const char16_t* family;
        const char16_t* initials;
    };
    const Case cases[] = {
        {u"", u"", u"", u""},
        {u" \t\n", u"", u"", u""},
        {u"Cher", u"Cher", u"", u"C"},
        {u"jana nov\u00e1", u"jana", u"nov\u00e1", u"JN"},
        {u"Jan  Maria\tvon Novak\n", u"Jan Maria von", u"Novak", u"JN"},
        {u"\u00e9va \u0161imkov\u00e1", u"\u00e9va", u"\u0161imkov\u00e1", u"\u00c9\u0160"},
        {u"\u00dfa b", u"\u00dfa", u"b", u"SSB"},
    };
    for (const auto& c : cases) {
        const auto split = PersonName::split(QString::fromUtf16(c.name));
        EXPECT_EQ(split.given, QString::fromUtf16(c.given));
        EXPECT_EQ(split.family, QString::fromUtf16(c.family));
        EXPECT_EQ(PersonName::initials(QString::fromUtf16(c.name)), QString::fromUtf16(c.initials));
    }
}

TEST(CRMText, TrimmedOrNilAndEmailCheck)
{
    EXPECT_EQ(CRMText::trimmedOrNil(QStringLiteral("  word ")), QStringLiteral("word"));
    EXPECT_FALSE(CRMText::trimmedOrNil(QStringLiteral(" \n ")));
    struct Case {
        const char* text;
        bool expected;
    };
    // One "@" with text before it, no whitespace, and a domain holding a dot with something on
    // both sides. "a@.bc" fails because nothing precedes its sole dot, while "a@.b.c" passes on
    // its second dot. The input is not trimmed, so a trailing line break fails.
    const Case cases[] = {
        {"a@b.c", true},    {"@b.c", false},   {"a@bc", false},   {"a@b.", false},  {"a@.bc", false},
        {"a@@b.c", false},  {"a@b@c.d", false}, {"a @b.c", false}, {"a@b.c\n", false}, {"a@.b.c", true},
        {"a@b..c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRMText::looksLikeEmail(QString::fromLatin1(c.text)), c.expected) << c.text;
}
