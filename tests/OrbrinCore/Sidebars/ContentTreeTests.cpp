/*
 * Checks how a flat list of items becomes a sorted tree, and how a drag or shift in that tree
 * becomes an order to save. Items and their position keys go in; planDrop and planShift only
 * return a plan, and orderUpdates then turns the planned ids into the keys to write. Folders and
 * other items form separate groups among siblings, a rule that runs through sorting, dropping and
 * shifting alike. Broken parent links and loops are part of the input, so walks up the tree have
 * to end by themselves.
 */
#include "OrbrinCore/Sidebars/ContentTree.h"

#include <gtest/gtest.h>

namespace {

using ContentTree::Item;
using ContentTree::Positions;

// Without a parent the item belongs to the top level. Titles are read as UTF-8, while id and kind
// are plain Latin-1.
Item item(const char* id, const char* kind, const char* title, std::optional<QString> parent = std::nullopt)
{
    Item i;
    i.id = QString::fromLatin1(id);
    i.kind = QString::fromLatin1(kind);
    i.title = QString::fromUtf8(title);
    i.parentId = std::move(parent);
    return i;
}

QStringList idsOf(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items)
        out.append(i.id);
    return out;
}

TEST(ContentTree, OrderRule)
{
    const Positions keys {{QStringLiteral("k0"), QStringLiteral("a0")}, {QStringLiteral("k1"), QStringLiteral("a1")}};
    // The top level is filed under a null QString, which is the key looked up below. The two
    // documents without a key test the title order: 2 comes before 10 although text order says
    // otherwise.
    const QList<Item> items {
        item("d10", "doc", "Plan 10"), item("d2", "doc", "plan 2"), item("k1", "doc", "Zeta"),
        item("f", "folder", "Plan 10"), item("k0", "page", "Omega"),
    };
    const auto map = ContentTree::sortedChildren(items, keys);
    // Folder first, then keyed by key, then titles with numbers by value, caseless.
    EXPECT_EQ(idsOf(map.value(QString())), (QStringList {"f", "k0", "k1", "d2", "d10"}));
}

TEST(ContentTree, RootsAndOrphans)
{
    // The item orphan names a parent that is not in the list. It still has to show at the top, but
    // after the real roots: its title A would otherwise place it before B.
    const QList<Item> items {
        item("b", "doc", "B"), item("orphan", "doc", "A", QStringLiteral("gone")), item("a", "doc", "A"),
        item("child", "doc", "C", QStringLiteral("a")),
        // A loop has no root and shows nowhere.
        item("x", "doc", "X", QStringLiteral("y")), item("y", "doc", "Y", QStringLiteral("x")),
    };
    const auto map = ContentTree::sortedChildren(items, {});
    EXPECT_EQ(idsOf(ContentTree::roots(items, map)), (QStringList {"a", "b", "orphan"}));
}

TEST(ContentTree, AncestorsStopAtLoops)
{
    // The id top occurs twice, the second time below leaf. The first entry must win, or top, leaf
    // and mid would form a loop and top would have ancestors.
    const QList<Item> items {
        item("top", "folder", "T"), item("mid", "folder", "M", QStringLiteral("top")),
        item("leaf", "doc", "L", QStringLiteral("mid")), item("x", "doc", "X", QStringLiteral("y")),
        item("y", "doc", "Y", QStringLiteral("x")), item("top", "doc", "again", QStringLiteral("leaf")),
    };
    const auto parents = ContentTree::parentMap(items);
    // Ancestors are listed from the nearest upwards.
    EXPECT_EQ(ContentTree::ancestors(QStringLiteral("leaf"), parents), (QStringList {"mid", "top"}));
    // In a loop the walk ends at the first repeat, so x shows up once among its own ancestors.
    EXPECT_EQ(ContentTree::ancestors(QStringLiteral("x"), parents), (QStringList {"y", "x"}));
    EXPECT_TRUE(ContentTree::ancestors(QStringLiteral("top"), parents).isEmpty());
    EXPECT_TRUE(ContentTree::isAncestor(QStringLiteral("top"), QStringLiteral("leaf"), parents));
    EXPECT_FALSE(ContentTree::isAncestor(QStringLiteral("leaf"), QStringLiteral("top"), parents));
    // An unknown ancestor asked about inside a loop must give false and not run forever.
    EXPECT_FALSE(ContentTree::isAncestor(QStringLiteral("z"), QStringLiteral("x"), parents));
}

// Two folders without keys and three documents keyed a0 to a2 lie at the top; a document and a
// folder lie inside f1. GoogleTest builds a new fixture for each test, so tests may change items
// and keys freely.
class ContentTreeDrop : public ::testing::Test {
protected:
    QList<Item> items {
        item("f1", "folder", "F1"), item("f2", "folder", "F2"), item("d1", "doc", "D1"),
        item("d2", "doc", "D2"), item("d3", "doc", "D3"), item("in", "doc", "In", QStringLiteral("f1")),
        item("sub", "folder", "Sub", QStringLiteral("f1")),
    };
    Positions keys {{QStringLiteral("d1"), QStringLiteral("a0")}, {QStringLiteral("d2"), QStringLiteral("a1")},
                    {QStringLiteral("d3"), QStringLiteral("a2")}};

    // The id must exist in items, as the result of the search is dereferenced directly. The
    // reference points into the list, so it must not be kept across a change to items.
    const Item& find(const char* id) const
    {
        return *std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.id == QLatin1String(id); });
    }
    // Plans against the current items and keys and changes neither, so calls in one test do not
    // build on each other.
    ContentTree::DropPlan drop(const char* dragged, const char* target, SidebarDropPlace place) const
    {
        return ContentTree::planDrop(items, keys, QString::fromLatin1(dragged), find(target), place);
    }
};

TEST_F(ContentTreeDrop, BeforeAfterAndIntoPlans)
{
    using P = SidebarDropPlace;
    using ContentTree::MoveInto;
    using ContentTree::SaveOrder;
    // Reordering stays among the items of the same folder-ness.
    EXPECT_EQ(drop("d3", "d1", P::before), ContentTree::DropPlan(SaveOrder {"d3", std::nullopt, {"d3", "d1", "d2"}}));
    // The ids are the complete new order of the siblings with the dragged item included: d1 is
    // taken out of d1, d2, d3 and put back after d3.
    EXPECT_EQ(drop("d1", "d3", P::after), ContentTree::DropPlan(SaveOrder {"d1", std::nullopt, {"d2", "d3", "d1"}}));
    // The item leaves f1: the nullopt is its new parent, the top level, and it takes its place
    // among the documents there.
    EXPECT_EQ(drop("in", "d2", P::after), ContentTree::DropPlan(SaveOrder {"in", std::nullopt, {"d1", "d2", "in", "d3"}}));
    EXPECT_EQ(drop("f2", "f1", P::before), ContentTree::DropPlan(SaveOrder {"f2", std::nullopt, {"f2", "f1"}}));
    // Across kinds: a document goes first of the documents, a folder last of the folders.
    EXPECT_EQ(drop("d3", "f1", P::before), ContentTree::DropPlan(SaveOrder {"d3", std::nullopt, {"d3", "d1", "d2"}}));
    EXPECT_EQ(drop("sub", "d2", P::before), ContentTree::DropPlan(SaveOrder {"sub", std::nullopt, {"f1", "f2", "sub"}}));
    // A drop into a folder only names the new parent and carries no order.
    EXPECT_EQ(drop("d2", "f2", P::into), ContentTree::DropPlan(MoveInto {"d2", "f2"}));
}

TEST_F(ContentTreeDrop, CrossKindDropsLandAtTheEdgeOfTheirKind)
{
    // Folders carry keys above the documents' keys: a folder dropped next to a
    // document must still come after the other folders.
    keys.insert(QStringLiteral("f1"), QStringLiteral("a5"));
    keys.insert(QStringLiteral("f2"), QStringLiteral("a6"));
    // The old key of sub lies below both folder keys. Keeping it would sort sub first, although
    // the plan puts it last.
    keys.insert(QStringLiteral("sub"), QStringLiteral("a1"));
    const auto plan = std::get<ContentTree::SaveOrder>(drop("sub", "d1", SidebarDropPlace::after));
    const auto updates = ContentTree::orderUpdates(plan.itemId, plan.ids, keys);
    // Only the moved item gets a new key, so its siblings need no write.
    ASSERT_EQ(updates.size(), 1);
    EXPECT_GT(updates[0].second, QStringLiteral("a6"));
    // A document dropped before a folder comes before the first document.
    const auto first = std::get<ContentTree::SaveOrder>(drop("d3", "f2", SidebarDropPlace::before));
    const auto key = ContentTree::orderUpdates(first.itemId, first.ids, keys);
    ASSERT_EQ(key.size(), 1);
    // The first document, d1, holds a0, so the new key has to sort before that.
    EXPECT_LT(key[0].second, QStringLiteral("a0"));
}

TEST_F(ContentTreeDrop, TopLevelSiblingsIncludeOrphans)
{
    // An orphan is shown at the top, so it must be in the saved order too. It has no key and
    // therefore follows the keyed documents.
    items.append(item("lost", "doc", "Lost", QStringLiteral("gone")));
    EXPECT_EQ(drop("d1", "d3", SidebarDropPlace::after),
              ContentTree::DropPlan(ContentTree::SaveOrder {"d1", std::nullopt, {"d2", "d3", "d1", "lost"}}));
}

TEST_F(ContentTreeDrop, RefusedDrops)
{
    using P = SidebarDropPlace;
    // A default DropPlan stands for a refused drop, here an item dropped on itself.
    EXPECT_EQ(drop("d1", "d1", P::after), ContentTree::DropPlan());
    EXPECT_EQ(drop("d1", "d2", P::into), ContentTree::DropPlan());       // not a folder
    EXPECT_EQ(drop("in", "f1", P::into), ContentTree::DropPlan());       // already there
    EXPECT_EQ(drop("f1", "sub", P::into), ContentTree::DropPlan());      // into its own descendant
    EXPECT_EQ(drop("f1", "in", P::before), ContentTree::DropPlan());     // beside its own child
    // A dragged id that is not in the list is refused as well.
    EXPECT_EQ(ContentTree::planDrop(items, keys, QStringLiteral("nope"), find("d1"), P::before), ContentTree::DropPlan());
}

TEST_F(ContentTreeDrop, ShiftSwapsWithNeighbour)
{
    // A shift by 1 swaps d1 with d2 and returns the whole group in its new order.
    const auto down = ContentTree::planShift(items, keys, find("d1"), 1);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->ids, (QStringList {"d2", "d1", "d3"}));
    const auto folder = ContentTree::planShift(items, keys, find("f1"), 1);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->ids, (QStringList {"f2", "f1"}));
    // The first and the last of a kind stay where they are.
    EXPECT_FALSE(ContentTree::planShift(items, keys, find("f1"), -1));
    EXPECT_FALSE(ContentTree::planShift(items, keys, find("d1"), -1));
    // Documents follow f2 on screen, but they are not its neighbours for a shift, so the last
    // folder can't move down.
    EXPECT_FALSE(ContentTree::planShift(items, keys, find("f2"), 1));
    EXPECT_FALSE(ContentTree::planShift(items, keys, find("d3"), 1));
}

TEST(ContentTreeKeys, UpdatesBetweenNeighboursOrRenumbered)
{
    using U = QList<std::pair<QString, QString>>;
    // Keys compare as text, so a0V fits between a0 and a1, and Zz sorts before a0 because upper
    // case comes first in ASCII.
    const Positions keys {{"a", "a0"}, {"b", "a1"}, {"c", "a2"}};
    // Between, before the first, after the last.
    EXPECT_EQ(ContentTree::orderUpdates("c", {"a", "c", "b"}, keys), (U {{"c", "a0V"}}));
    EXPECT_EQ(ContentTree::orderUpdates("c", {"c", "a", "b"}, keys), (U {{"c", "Zz"}}));
    EXPECT_EQ(ContentTree::orderUpdates("a", {"b", "c", "a"}, keys), (U {{"a", "a3"}}));
    EXPECT_EQ(ContentTree::orderUpdates("lone", {"lone"}, {}), (U {{"lone", "a0"}}));
    // A neighbour without a key renumbers every sibling.
    EXPECT_EQ(ContentTree::orderUpdates("a", {"new", "a", "b"}, keys), (U {{"new", "a0"}, {"a", "a1"}, {"b", "a2"}}));
    // Neighbours out of order renumber too.
    const Positions tangled {{"x", "a5"}, {"y", "a1"}};
    EXPECT_EQ(ContentTree::orderUpdates("m", {"x", "m", "y"}, tangled), (U {{"x", "a0"}, {"m", "a1"}, {"y", "a2"}}));
    // An id outside the given order has no neighbours to go by and yields no updates.
    EXPECT_TRUE(ContentTree::orderUpdates("absent", {"a"}, keys).isEmpty());
}

} // namespace
