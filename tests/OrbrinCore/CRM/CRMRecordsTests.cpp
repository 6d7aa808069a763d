/*
 * Checks the logic that CRM records carry themselves: text search on companies and contacts,
 * derived labels, and the identity and order of history entries. The records are filled by hand
 * and queried directly, with no JSON or network involved. Search and subject rules are given as
 * tables of input and expected result, so a new edge case is one more row.
 */
#include "OrbrinCore/CRM/CRMCompany.h"
#include "OrbrinCore/CRM/CRMContact.h"
#include "OrbrinCore/CRM/CRMHistoryEntry.h"
#include "OrbrinCore/CRM/CRMTouch.h"
#include "OrbrinCore/CRM/DealRef.h"

#include <gtest/gtest.h>

namespace {

// Holds UTF-16 text so that rows can contain characters outside ASCII, such as full-width digits.
struct SearchCase {
    const char16_t* search;
    bool expected;
};

} // namespace

TEST(CRMCompany, MatchesTextsThenRegistrationDigits)
{
    CRMCompany c;
    c.name = QStringLiteral("\u0160roub\u00e1rna ACME a.s.");
    c.website = QStringLiteral("acme.cz");
    c.primaryContact = QStringLiteral("Eva Kr\u00e1lov\u00e1");
    c.ico = QStringLiteral("01234567");
    // Blank text matches everything, and names match regardless of case and accents. A search of
    // ASCII digits, with spaces removed, is also looked up inside the registration number: 12 34
    // becomes 1234, which sits within 01234567. Two digits are too few, so 23 fails although it
    // occurs there, and a dash, a slash or full-width digits rule out the number lookup.
    const SearchCase cases[] = {
        {u" \n ", true},      {u"acme", true},        {u"sroubarna", true},  {u"ACME.CZ", true},
        {u"eva kralova", true}, {u"0123", true},      {u"12 34", true},      {u"23", false},
        {u"012345670", false}, {u"0123-45", false},   {u"0123/4", false},    {u"\uff10\uff11\uff12\uff13", false},
        {u"999", false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c.matches(QString::fromUtf16(t.search)), t.expected) << QString::fromUtf16(t.search).toStdString();
    // Without a registration number the digit lookup has nothing to match, and the texts contain
    // no 0123.
    c.ico.reset();
    EXPECT_FALSE(c.matches(QStringLiteral("0123")));
}

TEST(CRMContact, MatchesFieldsWithoutDigitRule)
{
    CRMContact p;
    p.name = QStringLiteral("Jana");
    p.role = QStringLiteral("CEO");
    p.phone = QStringLiteral("+420 777 123 456");
    // The phone number is searched as plain text with its spaces, so 777 123 is found but 777123
    // is not.
    const SearchCase cases[] = {
        {u"\t", true}, {u"777 123", true}, {u"777123", false}, {u"ceo", true}, {u"jan", true}, {u"acme", false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(p.matches(QString::fromUtf16(t.search)), t.expected) << QString::fromUtf16(t.search).toStdString();
}

TEST(CRMContact, Subtitle)
{
    CRMContact p;
    EXPECT_FALSE(p.subtitle());
    p.companyName = QStringLiteral("Acme");
    // An empty role is skipped like a missing one, so no separator is left in front of the
    // company.
    p.role = QString();
    EXPECT_EQ(p.subtitle(), QStringLiteral("Acme"));
    p.role = QStringLiteral("CEO");
    EXPECT_EQ(p.subtitle(), QStringLiteral("CEO \u00b7 Acme"));
}

TEST(CRMTouch, SubjectOfAnEmail)
{
    CRMTouch t;
    t.kind = TouchKind::email;
    struct Case {
        QString body;
        std::optional<QString> expected;
    };
    // The subject is the trimmed text before the first line feed, or nothing when that is empty. A
    // carriage return followed by a line feed doesn't end it, so that row gets its whole body
    // back.
    const Case cases[] = {
        {QStringLiteral("Offer for 2025\nHello, ..."), QStringLiteral("Offer for 2025")},
        {QStringLiteral("\nHello"), std::nullopt},
        {QStringLiteral("  Re: offer  "), QStringLiteral("Re: offer")},
        {QStringLiteral("\tSubject\r\nrest"), QStringLiteral("Subject\r\nrest")},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        t.body = c.body;
        EXPECT_EQ(t.subject(), c.expected) << c.body.toStdString();
    }
    // Other kinds of touch have no subject, whatever their body says.
    t.kind = TouchKind::call;
    t.body = QStringLiteral("Subject");
    EXPECT_FALSE(t.subject());
}

TEST(DealRef, OpenUnlessWonOrLost)
{
    DealRef d;
    // Runs through the whole enum, so a stage added later must count as open or this test has to
    // change.
    for (auto stage : EnumText::allValues<DealStage>()) {
        d.stage = stage;
        EXPECT_EQ(d.isOpen(), stage != DealStage::won && stage != DealStage::lost);
    }
}

TEST(CRMHistoryEntry, Identities)
{
    const Instant at {1700000000};
    CRMTouch touch;
    touch.id = QStringLiteral("x");
    touch.happenedAt = at;
    using E = CRMHistoryEntry;
    // A touch and a deal may share the id x, as here; the prefix or suffix keeps their entries
    // apart in one list.
    EXPECT_EQ(E(touch).id(), QStringLiteral("touch:x"));
    EXPECT_EQ(E(E::DealOpened {QStringLiteral("x"), QStringLiteral("t"), at}).id(), QStringLiteral("x:opened"));
    EXPECT_EQ(E(E::DealClosed {QStringLiteral("x"), QStringLiteral("t"), DealStage::won, at}).id(), QStringLiteral("x:closed"));
    EXPECT_EQ(E(E::ContactAdded {QStringLiteral("p"), QStringLiteral("n"), at}).id(), QStringLiteral("p:added"));
    EXPECT_EQ(E(E::Task {QStringLiteral("t1"), QStringLiteral("n"), true, at}).id(), QStringLiteral("t1"));
    // A deal can make the same move twice, so the time is part of the identity. Whole seconds are
    // written with .0, and fractions are kept.
    EXPECT_EQ(E(E::DealMoved {QStringLiteral("d"), QStringLiteral("t"), DealStage::lead, DealStage::qualified, at}).id(),
              QStringLiteral("d:moved:lead:qualified:1700000000.0"));
    EXPECT_EQ(E(E::DealMoved {QStringLiteral("d"), QStringLiteral("t"), DealStage::lead, DealStage::qualified, {1700000000.5}})
                  .id(),
              QStringLiteral("d:moved:lead:qualified:1700000000.5"));
    EXPECT_EQ(E(E::DealMoved {QStringLiteral("d"), QStringLiteral("t"), DealStage::won, DealStage::lost, {0.1}}).id(),
              QStringLiteral("d:moved:won:lost:0.1"));
    EXPECT_EQ(E(touch).at(), at);
}

TEST(CRMHistoryEntry, OrderedNewestFirstAndStable)
{
    using E = CRMHistoryEntry;
    // The first three share one time and must keep their given order behind the later d, which
    // needs a stable sort.
    const QList<E> entries {
        E(E::Task {QStringLiteral("a"), {}, false, {100}}),
        E(E::Task {QStringLiteral("b"), {}, false, {100}}),
        E(E::Task {QStringLiteral("c"), {}, false, {100}}),
        E(E::Task {QStringLiteral("d"), {}, false, {101}}),
    };
    QStringList ids;
    for (const auto& e : E::ordered(entries))
        ids.push_back(e.id());
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("d,a,b,c"));
    EXPECT_TRUE(E::ordered({}).isEmpty());
    EXPECT_NE(qHash(entries[0]), qHash(entries[1]));
    // The kind of entry takes part in equality: a task and a project with the same id, title, flag
    // and time still differ.
    EXPECT_NE(E(E::Task {QStringLiteral("a"), {}, false, {100}}), E(E::Project {QStringLiteral("a"), {}, false, {100}}));
}

TEST(CRMHistoryEntry, ProposalStepRawValues)
{
    EXPECT_EQ(EnumText::from<CRMHistoryEntry::ProposalStep>(u"changes_requested"),
              CRMHistoryEntry::ProposalStep::changesRequested);
    // Raw values are matched exactly: neither the enumerator's own spelling, nor another case, nor
    // empty text is accepted.
    for (const char16_t* bad : {u"changesRequested", u"Sent", u""})
        EXPECT_FALSE(EnumText::from<CRMHistoryEntry::ProposalStep>(bad));
}
