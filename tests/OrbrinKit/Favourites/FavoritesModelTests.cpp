#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinKit/Favourites/FavoritesModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/support/RunTask.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

class Refused final : public OrbrinException {
public:
    Refused() : OrbrinException(QStringLiteral("refused")) { }
};

class FakeFavoritesStore final : public FavoritesStore {
public:
    QCoro::Task<> setPosition(QString id, QString position) override
    {
        if (fail)
            throw Refused();
        positions.insert(id, position);
        co_return;
    }
    QCoro::Task<> remove(QString id) override
    {
        if (fail)
            throw Refused();
        removed.append(id);
        co_return;
    }
    bool fail = false;
    QHash<QString, QString> positions;
    QStringList removed;
};

FavoriteEntry entry(const char* id, const char* position)
{
    FavoriteEntry e;
    e.id = QString::fromLatin1(id);
    e.space.id = QStringLiteral("s-") + e.id;
    e.position = QString::fromLatin1(position);
    return e;
}

QStringList ids(const FavoritesModel& model)
{
    QStringList out;
    for (const auto& e : model.entries())
        out.append(e.id);
    return out;
}

bool ascending(const FavoritesModel& model)
{
    const auto& list = model.entries();
    for (qsizetype i = 1; i < list.size(); ++i)
        if (!(list[i - 1].position < list[i].position))
            return false;
    return true;
}

struct MoveCase {
    const char* name;
    const char* id;
    const char* target;
    SidebarDropPlace place;
    QStringList expected;
};

class FavoritesMoveTest : public ::testing::TestWithParam<MoveCase> { };

TEST_P(FavoritesMoveTest, GivesAPositionBetweenTheNewNeighbours)
{
    const auto& c = GetParam();
    FakeFavoritesStore store;
    FavoritesModel model(&store);
    model.setEntries({entry("a", "a0"), entry("b", "a1"), entry("c", "a2"), entry("d", "a3")});
    const auto version = WorkChanges::shared().version();
    runTask(model.move(QString::fromLatin1(c.id), QString::fromLatin1(c.target), c.place));
    EXPECT_EQ(ids(model), c.expected);
    EXPECT_TRUE(ascending(model));
    if (c.expected != QStringList {"a", "b", "c", "d"}) {
        EXPECT_EQ(store.positions.size(), 1);
        EXPECT_EQ(WorkChanges::shared().version(), version + 1);
    } else {
        EXPECT_TRUE(store.positions.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FavoritesMoveTest,
    ::testing::Values(MoveCase {"BeforeFirst", "c", "a", SidebarDropPlace::before, {"c", "a", "b", "d"}},
                      MoveCase {"Between", "d", "b", SidebarDropPlace::after, {"a", "b", "d", "c"}},
                      MoveCase {"AfterLast", "a", "d", SidebarDropPlace::after, {"b", "c", "d", "a"}},
                      MoveCase {"OntoItself", "b", "b", SidebarDropPlace::before, {"a", "b", "c", "d"}},
                      MoveCase {"UnknownTarget", "b", "zz", SidebarDropPlace::before, {"a", "b", "c", "d"}},
                      MoveCase {"Into", "b", "c", SidebarDropPlace::into, {"a", "b", "c", "d"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FavoritesModelTest, FailedMoveRestoresTheListAndKeepsTheError)
{
    FakeFavoritesStore store;
    store.fail = true;
    FavoritesModel model(&store);
    const QList<FavoriteEntry> start {entry("a", "a0"), entry("b", "a1"), entry("c", "a2")};
    model.setEntries(start);
    runTask(model.move(QStringLiteral("c"), QStringLiteral("a"), SidebarDropPlace::before));
    EXPECT_EQ(model.entries(), start);
    EXPECT_TRUE(model.error());
}

TEST(FavoritesModelTest, ShiftMovesNextToTheNewNeighbour)
{
    FakeFavoritesStore store;
    FavoritesModel model(&store);
    model.setEntries({entry("a", "a0"), entry("b", "a1"), entry("c", "a2")});
    const QStringList shown {"a", "b", "c"};
    runTask(model.shift(QStringLiteral("b"), -1, shown));
    EXPECT_EQ(ids(model), (QStringList {"b", "a", "c"}));
    runTask(model.shift(QStringLiteral("b"), +1, ids(model)));
    EXPECT_EQ(ids(model), (QStringList {"a", "b", "c"}));
    store.positions.clear();
    runTask(model.shift(QStringLiteral("c"), +1, ids(model)));
    EXPECT_TRUE(store.positions.isEmpty());
    EXPECT_TRUE(ascending(model));
}

TEST(FavoritesModelTest, RemoveKeepsUndoAndRestoresOnFailure)
{
    FakeFavoritesStore store;
    FavoritesModel model(&store);
    model.setEntries({entry("a", "a0"), entry("b", "a1"), entry("c", "a2")});
    runTask(model.remove(model.entries()[1]));
    EXPECT_EQ(ids(model), (QStringList {"a", "c"}));
    EXPECT_EQ(store.removed, QStringList {"b"});
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.undo()->id, QStringLiteral("b"));

    store.fail = true;
    runTask(model.remove(model.entries()[0]));
    EXPECT_EQ(ids(model), (QStringList {"a", "c"}));
    EXPECT_TRUE(model.error());
}

TEST(FavoritesModelTest, ContainsMatchesSpaceAndItem)
{
    FakeFavoritesStore store;
    FavoritesModel model(&store);
    auto item = entry("i", "a1");
    item.space.id = QStringLiteral("s-a");
    item.item = SpaceItem {QStringLiteral("42"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}};
    model.setEntries({item});
    EXPECT_TRUE(model.contains(QStringLiteral("s-a"), QStringLiteral("42")));
    EXPECT_FALSE(model.contains(QStringLiteral("s-a"), std::nullopt));
    model.setEntries({entry("a", "a0")});
    EXPECT_TRUE(model.contains(QStringLiteral("s-a"), std::nullopt));
    EXPECT_FALSE(model.contains(QStringLiteral("s-a"), QStringLiteral("42")));
}

} // namespace
