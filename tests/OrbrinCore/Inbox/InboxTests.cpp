/*
 * Pins down how the inbox value types derive what they show. A sales signal must build its web
 * path and keep its identity apart from its contents, enum texts must match exactly, and targets
 * must differ by case as well as by payload. The notification tests go through one helper that
 * fixes the constructor arguments other than kind, path and verb, and set further members
 * afterwards where a case needs them. A last test checks the icon names of space items.
 */
#include "OrbrinCore/Inbox/InboxSalesSignal.h"
#include "OrbrinCore/Inbox/InboxTarget.h"
#include "OrbrinCore/Inbox/NotificationItem.h"
#include "OrbrinCore/Items/SpaceItem.h"

#include <gtest/gtest.h>

namespace {

// The constructor is positional, so the constants here must keep its parameter order. A test that
// needs a snooze time or a target sets that member on the result.
NotificationItem notification(QString kind, QString path = {}, std::optional<QString> verb = std::nullopt)
{
    return NotificationItem(QStringLiteral("n"), QStringLiteral("o"), std::nullopt, std::move(kind), QStringLiteral("t"),
                            std::nullopt, std::move(path), Instant {}, false, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::move(verb), false, PersonGender::other, std::nullopt,
                            std::nullopt, std::nullopt);
}

} // namespace

TEST(SalesSignal, WebPathAndIdentity)
{
    auto s = InboxSalesSignal::make(QStringLiteral("k1"), InboxSignalKind::quiet, InboxSignalSubject::proposal,
                                    QStringLiteral("p1"), QStringLiteral("o1"), QStringLiteral("Org"), QStringLiteral("T"),
                                    std::nullopt, 3, std::nullopt, true, QStringLiteral("proposals/p1"));
    EXPECT_EQ(s.id(), QStringLiteral("k1"));
    EXPECT_EQ(s.orgName, QStringLiteral("Org"));
    EXPECT_EQ(s.href, QStringLiteral("proposals/p1"));
    // With no, one or three leading slashes the result is the same: they are dropped and a single
    // slash follows the workspace name.
    for (const char* href : {"proposals/p1", "/proposals/p1", "///proposals/p1"}) {
        s.href = QString::fromLatin1(href);
        EXPECT_EQ(s.webPath(QStringLiteral("acme")), QStringLiteral("/acme/proposals/p1")) << href;
    }
    // An empty href still leaves the slash after the workspace name.
    s.href.clear();
    EXPECT_EQ(s.webPath(QStringLiteral("acme")), QStringLiteral("/acme/"));
    auto other = s;
    // The id stays the key while equality also looks at the contents: changing days from 3 to 9
    // keeps the id but makes the two signals unequal, so equal ids do not mean an unchanged
    // signal.
    other.days = 9;
    EXPECT_EQ(other.id(), s.id());
    EXPECT_NE(other, s);
}

TEST(SalesSignal, Enumerations)
{
    // Lookup takes the exact text only: neither a different case nor the C++ enumerator name
    // closePassed is accepted.
    EXPECT_FALSE(EnumText::from<InboxSignalKind>(u"Close_passed"));
    EXPECT_FALSE(EnumText::from<InboxSignalKind>(u"closePassed"));
    const auto all = EnumText::allValues<InboxSignalKind>();
    // Adding a kind means raising this count, and a new first or last enumerator changes the two
    // checks below.
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(all.front(), InboxSignalKind::closePassed);
    EXPECT_EQ(all.back(), InboxSignalKind::startProject);
    EXPECT_EQ(EnumText::from<InboxSignalSubject>(u"company"), InboxSignalSubject::company);
    EXPECT_FALSE(EnumText::from<PersonGender>(u"Female"));
}

TEST(InboxTarget, EqualityByCaseAndPayload)
{
    const InboxTarget a {InboxTarget::Task {QStringLiteral("web"), 3, std::nullopt}};
    const InboxTarget b {InboxTarget::Task {QStringLiteral("web"), 3, QStringLiteral("w1")}};
    EXPECT_NE(a, b);
    // Both targets carry the payload "x", so only the case tells them apart; equality and the hash
    // must each take it into account.
    EXPECT_NE((InboxTarget {InboxTarget::Event {QStringLiteral("x")}}), (InboxTarget {InboxTarget::Deal {QStringLiteral("x")}}));
    EXPECT_NE(qHash(InboxTarget {InboxTarget::Event {QStringLiteral("x")}}), qHash(InboxTarget {InboxTarget::Deal {QStringLiteral("x")}}));
}

TEST(NotificationItem, IconsVerbAndSnooze)
{
    EXPECT_EQ(notification(QStringLiteral("reminder")).iconName(), QStringLiteral("Bell"));
    // An unknown kind falls back to the same bell that a reminder shows.
    EXPECT_EQ(notification(QStringLiteral("unknown")).iconName(), QStringLiteral("Bell"));
    EXPECT_EQ(notification(QStringLiteral("client_message")).iconName(), QStringLiteral("MessageSquare"));
    EXPECT_EQ(notification(QStringLiteral("ask")).iconName(), QStringLiteral("ShieldCheck"));
    // Without an explicit verb the kind stands in for it; a given verb wins.
    EXPECT_EQ(notification(QStringLiteral("assigned")).verb, QStringLiteral("assigned"));
    EXPECT_EQ(notification(QStringLiteral("assigned"), {}, QStringLiteral("gave")).verb, QStringLiteral("gave"));

    NotificationItem n = notification(QStringLiteral("comment"));
    EXPECT_FALSE(n.isSnoozed(Instant {100}));
    n.snoozedUntil = Instant {100};
    // The end of a snooze is exclusive: at 100 the item is already awake, at 99.5 it still sleeps.
    EXPECT_FALSE(n.isSnoozed(Instant {100}));
    EXPECT_TRUE(n.isSnoozed(Instant {99.5}));
}

TEST(NotificationItem, TaskReference)
{
    using Ref = std::optional<std::pair<QString, int>>;
    struct Case {
        const char16_t* path;
        Ref expected;
    };
    // Empty path segments are skipped, so "//w//web//t//7/" gives web and 7. The last segment must
    // start with an ASCII digit, and a suffix as in "12-fix-login" is ignored. Arabic digits are
    // refused, and 99999999999 does not fit an int, so it gives no reference instead of a wrapped
    // number.
    const Case cases[] = {
        {u"/w/web/t/12", std::pair {QStringLiteral("web"), 12}},
        {u"w/web/t/12-fix-login", std::pair {QStringLiteral("web"), 12}},
        {u"//w//web//t//7/", std::pair {QStringLiteral("web"), 7}},
        {u"/w/web/t/", std::nullopt},
        {u"/w/web/d/12", std::nullopt},
        {u"/w/web/t/x12", std::nullopt},
        {u"/w/web/t/\u0661\u0662", std::nullopt},
        {u"/w/web/t/99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notification(QStringLiteral("comment"), QString::fromUtf16(c.path)).taskReference(), c.expected)
            << QString::fromUtf16(c.path).toStdString();
    NotificationItem n = notification(QStringLiteral("comment"), QStringLiteral("/w/web/t/12"));
    // A task target beats the path: ops and 3 are expected although the path says web and 12.
    n.target = InboxTarget {InboxTarget::Task {QStringLiteral("ops"), 3, std::nullopt}};
    EXPECT_EQ(n.taskReference(), (Ref {std::pair {QStringLiteral("ops"), 3}}));
}

TEST(SpaceItem, Icons)
{
    // Only the third value differs between these items, so it alone picks the icon.
    EXPECT_EQ((SpaceItem {QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("Doc"), std::nullopt, std::nullopt}).iconName(), QStringLiteral("FileText"));
    EXPECT_EQ((SpaceItem {QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("whiteboard"), std::nullopt, std::nullopt}).iconName(), QStringLiteral("Pencil"));
    EXPECT_EQ((SpaceItem {QStringLiteral("i"), QStringLiteral("t"), QStringLiteral("database"), std::nullopt, std::nullopt}).iconName(), QStringLiteral("Table2"));
}
