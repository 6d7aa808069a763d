/*
 * Checks the two ways the sidebar keeps an order, as plain id lists and as text keys that sort
 * between each other, along with the drag text and the drop zones. The list functions return a new
 * list and give back the old order when a move is impossible; the key functions return the bounds
 * between which a new key must fall. An unset bound means an open end, so an unset pair and a pair
 * of unset bounds are different answers.
 */
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"
#include "OrbrinCore/Sidebars/SidebarOrder.h"

#include <gtest/gtest.h>

namespace {

using SidebarOrder::KeyedEntry;
using SidebarOrder::KeyPair;

// Empty parts are skipped, so an empty string gives an empty list and not one blank id.
QStringList ids(const char* joined)
{
    return QString::fromLatin1(joined).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

TEST(SidebarOrder, OrderedPutsSavedFirstThenNew)
{
    // The saved order puts a, b, c first; x is not in it and goes to the end.
    EXPECT_EQ(SidebarOrder::ordered(ids("c,a,x,b"), ids("a,b,c")), ids("a,b,c,x"));
    // Later duplicates in the order are ignored; ids missing from the list vanish.
    EXPECT_EQ(SidebarOrder::ordered(ids("b,a"), ids("z,b,a,b")), ids("b,a"));
    EXPECT_EQ(SidebarOrder::ordered(ids("n,m"), {}), ids("n,m"));
}

TEST(SidebarOrder, MergedKeepsLocalOrderAndAppendsSynced)
{
    // Local order wins: a, b stay in place and only c and d are appended, in their synced order.
    EXPECT_EQ(SidebarOrder::merged(ids("a,b"), ids("b,c,a,d")), ids("a,b,c,d"));
    // An id that only the local list knows is kept.
    EXPECT_EQ(SidebarOrder::merged(ids("gone,a"), ids("a")), ids("gone,a"));
}

TEST(SidebarOrder, MoveAndShift)
{
    // The flag places the id after the target when true and before it when false.
    EXPECT_EQ(SidebarOrder::move(ids("a,b,c"), "a", "c", true), ids("b,c,a"));
    EXPECT_EQ(SidebarOrder::move(ids("a,b,c"), "a", "c", false), ids("b,a,c"));
    EXPECT_EQ(SidebarOrder::move(ids("a,b,c"), "a", "zz", true), ids("a,b,c"));
    EXPECT_EQ(SidebarOrder::move(ids("a,b,c"), "b", "b", true), ids("a,b,c"));
    // A shift swaps two ids and does not slide the ones between: a and c trade places, while
    // sliding would give b, c, a, d.
    EXPECT_EQ(SidebarOrder::shift(ids("a,b,c,d"), "a", 2), ids("c,b,a,d"));
    // A step past either end changes nothing.
    EXPECT_EQ(SidebarOrder::shift(ids("a,b,c,d"), "a", -1), ids("a,b,c,d"));
    EXPECT_EQ(SidebarOrder::shift(ids("a,b,c,d"), "d", 1), ids("a,b,c,d"));
    EXPECT_EQ(SidebarOrder::shift(ids("a,b,c,d"), "c", -1), ids("a,c,b,d"));
}

TEST(SidebarOrder, NeighbourAndShiftKeys)
{
    const QList<KeyedEntry> entries {{"a", "a0"}, {"b", "a1"}, {"c", "a2"}};
    EXPECT_EQ(SidebarOrder::neighbourKeys({}, "a", true), KeyPair());
    // An unknown target means the end of the list, so only the lower bound a2 is set.
    EXPECT_EQ(SidebarOrder::neighbourKeys(entries, "zz", false), KeyPair(QStringLiteral("a2"), std::nullopt));
    EXPECT_EQ(SidebarOrder::neighbourKeys(entries, "a", false), KeyPair(std::nullopt, QStringLiteral("a0")));
    EXPECT_EQ(SidebarOrder::neighbourKeys(entries, "b", true), KeyPair(QStringLiteral("a1"), QStringLiteral("a2")));
    EXPECT_EQ(SidebarOrder::neighbourKeys(entries, "c", true), KeyPair(QStringLiteral("a2"), std::nullopt));

    // The bounds are those of the new place: a moves past b and lands between a1 and a2.
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "a", 1), KeyPair(QStringLiteral("a1"), QStringLiteral("a2")));
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "c", -1), KeyPair(QStringLiteral("a0"), QStringLiteral("a1")));
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "b", 1), KeyPair(QStringLiteral("a2"), std::nullopt));
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "a", -1), std::nullopt);
    // Two steps from c leave the list, so there is no pair, unlike b moved to the end, which still
    // has a lower bound.
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "c", 2), std::nullopt);
    EXPECT_EQ(SidebarOrder::shiftKeys(entries, "nope", 1), std::nullopt);
}

TEST(SidebarOrder, FreshKeysCountUp)
{
    EXPECT_TRUE(SidebarOrder::freshKeys(0).isEmpty());
    EXPECT_EQ(SidebarOrder::freshKeys(3), ids("a0,a1,a2"));
    const QStringList twelve = SidebarOrder::freshKeys(12);
    ASSERT_EQ(twelve.size(), 12);
    // After a9 comes aA, because digits sort before capitals in ASCII.
    EXPECT_EQ(twelve.mid(9), ids("a9,aA,aB"));
    const QStringList many = SidebarOrder::freshKeys(200);
    // Neighbours are compared as text, since the order relies on keys that keep rising. The loop
    // starts at 1 to have a key before it.
    for (qsizetype i = 1; i < many.size(); ++i)
        EXPECT_LT(many[i - 1], many[i]);
}

TEST(SidebarDragPayload, TextForm)
{
    const SidebarDragPayload favourite {SidebarDragPayload::List::favorite, QStringLiteral("abc")};
    EXPECT_EQ(favourite.string(), QStringLiteral("sidebar:favorite:abc"));
    EXPECT_EQ(SidebarDragPayload::fromString(favourite.string()), favourite);
    // Only the first two colons separate parts, so an id may contain colons itself.
    EXPECT_EQ(SidebarDragPayload::fromString(QStringLiteral("sidebar:item:a:b")),
              (SidebarDragPayload {SidebarDragPayload::List::item, QStringLiteral("a:b")}));
    // Refused are an empty or missing id, an unknown list, a missing prefix and a prefix in the
    // wrong case.
    for (const char* bad : {"sidebar:item:", "sidebar:folder:x", "sidebar:space", "space:x", "", "Sidebar:space:x"})
        EXPECT_EQ(SidebarDragPayload::fromString(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(SidebarDropPlace, Fractions)
{
    struct Case {
        double y;
        double height;
        bool into;
        SidebarDropPlace expected;
    };
    using P = SidebarDropPlace;
    // With into allowed, the span from 25 to 75 percent counts as into, both ends included: 10 /
    // 36 is about 0.28 and falls inside, 76 / 100 is past it. Without into the middle divides
    // before from after, and exactly half is after. Positions beyond the height and a height of 0
    // must still give an answer.
    const Case cases[] {
        {30, 100, true, P::into}, {20, 100, true, P::before}, {50, 100, false, P::after},
        {25, 100, true, P::into}, {75, 100, true, P::into}, {76, 100, true, P::after},
        {10, 30, false, P::before}, {10, 30, true, P::into}, {10, 36, true, P::into},
        {40, 36, false, P::after}, {0.3, 1, true, P::into}, {0.2, 0, false, P::before},
    };
    // The cases share one check, so the message prints y and height to tell which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(sidebarDropPlaceAt(c.y, c.height, c.into), c.expected) << c.y << "/" << c.height;
}

} // namespace
