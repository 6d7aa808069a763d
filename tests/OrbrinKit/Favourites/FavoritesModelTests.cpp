/*
 * Drives a FavoritesModel against a fake Supabase backend and checks the list in memory, the rows
 * stored and the requests sent. The fixture builds the backend, two spaces and the model; a test
 * then usually seeds rows, which also loads them, and runs one model call to its end. Positions
 * are text keys that sort in list order, so a move should write one new key between two
 * neighbours. The change counter is shared by the whole process, so tests compare it with a value
 * read earlier and never with a fixed number.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinKit/Favourites/FavoritesModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

// The same table under two names: the fake stores rows by table name, while queued failures and
// the request log go by REST path.
const QString table = QStringLiteral("favorites");
const QString path = QStringLiteral("/rest/v1/favorites");

// Sets up one signed-in-like workplace for user u1 with the spaces s1 and s2, and helpers that
// look at both sides: ids() and ascending() read the model, storedPosition() and sent() read the
// fake.
class FavoritesModelTest : public ::testing::Test {
protected:
    FavoritesModelTest()
    {
        // Lets the fake join a favourite to its item, which is where the title "Item i2" in the
        // toggle test comes from.
        fake.setForeignKey(table, QStringLiteral("item_id"), QStringLiteral("items"));
        fake.setTable(table, {});
        QJsonArray items;
        for (const char* id : {"i1", "i2", "i3"})
            items.append(QJsonObject {{"id", id}, {"title", QStringLiteral("Item ") + QLatin1String(id)}, {"kind", "doc"}});
        fake.setTable(QStringLiteral("items"), items);
        workplace.backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        // The auth client must have finished starting up before the first request of a test.
        runTask(workplace.backend->supabase().auth().ready());
        workplace.account.userId = QStringLiteral("u1");
        for (const char* id : {"s1", "s2"}) {
            Space space;
            space.id = QString::fromLatin1(id);
            space.name = QStringLiteral("Space ") + space.id;
            workplace.account.spaces.append(space);
        }
        // Built last, once the workplace has its backend, user and spaces.
        model = std::make_unique<FavoritesModel>(workplace);
    }

    // Stores favourites of the space s1 with these ids and positions, and loads them.
    void seed(const QList<std::pair<const char*, const char*>>& rows)
    {
        // The null item_id makes each seeded row a favourite of the space itself, not of an item
        // in it. The rows replace the whole table, and the load costs one GET that later counts
        // include.
        QJsonArray stored;
        for (const auto& [id, position] : rows)
            stored.append(QJsonObject {{"id", id}, {"user_id", "u1"}, {"workspace_id", "s1"}, {"item_id", QJsonValue()},
                                       {"position", position}});
        fake.setTable(table, stored);
        runTask(model->load());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(model->loaded());
    }

    QStringList ids() const
    {
        QStringList out;
        for (const auto& e : model->entries())
            out.append(e.id);
        return out;
    }

    // Reads the row in the fake, not the model, so it shows whether a write arrived. An unknown id
    // gives an empty string.
    QString storedPosition(const char* id) const
    {
        for (const QJsonValue& row : fake.table(table))
            if (row.toObject().value("id").toString() == QLatin1String(id))
                return row.toObject().value("position").toString();
        return {};
    }

    // Counts requests since the fixture was built, failed ones included. The const_cast lets this
    // const helper call server(), and each comparison adds 0 or 1.
    qsizetype sent(const QByteArray& method) const
    {
        qsizetype n = 0;
        for (const auto& r : const_cast<TestSupport::FakeSupabase&>(fake).server().requests())
            n += r.path == path && r.method == method;
        return n;
    }

    // Strict: two equal neighbouring keys already give false, since nothing fits between them. A
    // list with no or one entry gives true.
    bool ascending() const
    {
        const auto& list = model->entries();
        for (qsizetype i = 1; i < list.size(); ++i)
            if (!(list[i - 1].position < list[i].position))
                return false;
        return true;
    }

    // The order matters: the fake takes the address of the clock, so the clock comes first, and
    // the model comes last so that it is destroyed before the things it works with.
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    Workplace workplace;
    std::unique_ptr<FavoritesModel> model;
};

// Follows the GET count through the test: 1 for the failed load, 2 for the seed, no more while the
// counter stands still, and 3 after the next bump.
TEST_F(FavoritesModelTest, LoadsAndReloadsOnlyWhenTheCounterMoved)
{
    fake.failNext(path, TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    runTask(model->load());
    EXPECT_FALSE(model->loaded());
    ASSERT_TRUE(model->error());
    // Never loaded: a moved counter loads nothing.
    WorkChanges::shared().bump();
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(sent("GET"), 1);

    seed({{"a", "a0"}, {"b", "a1"}});
    EXPECT_EQ(ids(), (QStringList {"a", "b"}));
    // The counter was bumped before this load, and the load takes over the current version, so the
    // refresh below finds nothing new.
    EXPECT_EQ(model->seenChanges(), WorkChanges::shared().version());
    // A later success does not clear the error; only the page does.
    EXPECT_TRUE(model->error());
    model->setError(std::nullopt);

    runTask(model->refreshIfNeeded());
    EXPECT_EQ(sent("GET"), 2);
    WorkChanges::shared().bump();
    fake.failNext(path, TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(sent("GET"), 3);
    // A failed reload keeps the old entries and the loaded state, and only adds an error.
    EXPECT_EQ(ids(), (QStringList {"a", "b"}));
    EXPECT_TRUE(model->loaded());
    EXPECT_TRUE(model->error());
    // The failed load recorded the version: no retry until the counter moves again.
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(sent("GET"), 3);
}

// One move: id is dropped at place relative to target. An expected order equal to the starting one
// a, b, c, d also means that nothing may be written.
struct MoveCase {
    const char* name;
    const char* id;
    const char* target;
    SidebarDropPlace place;
    QStringList expected;
};

class FavoritesMoveTest : public FavoritesModelTest, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(FavoritesMoveTest, GivesAPositionBetweenTheNewNeighbours)
{
    const auto& c = GetParam();
    seed({{"a", "a0"}, {"b", "a1"}, {"c", "a2"}, {"d", "a3"}});
    // Read after the seed, just before the move, so that the difference shows the move alone.
    const auto version = WorkChanges::shared().version();
    runTask(model->move(QString::fromLatin1(c.id), QString::fromLatin1(c.target), c.place));
    EXPECT_EQ(ids(), c.expected);
    EXPECT_TRUE(ascending());
    if (c.expected != QStringList {"a", "b", "c", "d"}) {
        // With distinct keys only the moved row gets a new key; the other three rows stay as they
        // are.
        EXPECT_EQ(sent("PATCH"), 1);
        // The moved row sits at the index it has in the expected order, and its key must be the
        // same in the model and in the table.
        EXPECT_EQ(storedPosition(c.id), model->entries()[c.expected.indexOf(QString::fromLatin1(c.id))].position);
        EXPECT_EQ(WorkChanges::shared().version(), version + 1);
        // The model counts its own bump as seen, otherwise its next refresh would reload the list
        // for nothing.
        EXPECT_EQ(model->seenChanges(), version + 1);
    } else {
        EXPECT_EQ(sent("PATCH"), 0);
        EXPECT_EQ(WorkChanges::shared().version(), version);
    }
}

// The first three cases cover both ends and the middle: "Between" drops d after b, so its key must
// fall between a1 and a2. The last three leave the order alone: a drop onto itself, a target not
// in the list, and the place "into", which a flat list has no use for.
INSTANTIATE_TEST_SUITE_P(Cases, FavoritesMoveTest,
    ::testing::Values(MoveCase {"BeforeFirst", "c", "a", SidebarDropPlace::before, {"c", "a", "b", "d"}},
                      MoveCase {"Between", "d", "b", SidebarDropPlace::after, {"a", "b", "d", "c"}},
                      MoveCase {"AfterLast", "a", "d", SidebarDropPlace::after, {"b", "c", "d", "a"}},
                      MoveCase {"OntoItself", "b", "b", SidebarDropPlace::before, {"a", "b", "c", "d"}},
                      MoveCase {"UnknownTarget", "b", "zz", SidebarDropPlace::before, {"a", "b", "c", "d"}},
                      MoveCase {"Into", "b", "c", SidebarDropPlace::into, {"a", "b", "c", "d"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Dropping d after b puts it between b and c, which both have a1. No key lies strictly between two
// equal ones, so the whole list is numbered anew in its new order: a gets a0, b a1, d a2 and c a3.
TEST_F(FavoritesModelTest, MoveBetweenEqualKeysRewritesEveryPosition)
{
    seed({{"a", "a0"}, {"b", "a1"}, {"c", "a1"}, {"d", "a2"}});
    runTask(model->move(QStringLiteral("d"), QStringLiteral("b"), SidebarDropPlace::after));
    EXPECT_EQ(ids(), (QStringList {"a", "b", "d", "c"}));
    // Four writes, although a and b end up with the keys they had before.
    EXPECT_EQ(sent("PATCH"), 4);
    const QStringList fresh {"a0", "a1", "a2", "a3"};
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(model->entries()[i].position, fresh[i]);
        EXPECT_EQ(storedPosition(model->entries()[i].id.toLatin1().constData()), fresh[i]);
    }
}

// Covers a renumbering that breaks off halfway: the list on screen goes back, but the backend
// keeps what was already written.
TEST_F(FavoritesModelTest, FailedMoveRestoresTheListAndStopsWriting)
{
    // The key "Zz" sorts before "a0", so the seed is in order. It also differs from the first
    // fresh key, which makes the write to a visible; with a stored "a0" nothing could be told from
    // the row.
    seed({{"a", "Zz"}, {"b", "Zz"}, {"c", "a1"}});
    const QList<FavoriteEntry> before = model->entries();
    // Equal keys: a, c and b get fresh keys in that order. "c" is gone on the
    // backend, so the second write changes no row.
    fake.setTable(table, {fake.table(table)[0], fake.table(table)[1]});
    const auto version = WorkChanges::shared().version();
    runTask(model->move(QStringLiteral("c"), QStringLiteral("b"), SidebarDropPlace::before));
    EXPECT_EQ(model->entries(), before);
    ASSERT_TRUE(model->error());
    // An update that changes no row is reported as forbidden, although the request itself
    // succeeded.
    EXPECT_EQ(model->error()->kind(), OrbrinError::Kind::forbidden);
    EXPECT_EQ(sent("PATCH"), 2);
    // The write before the failure stays; the one after it is not sent.
    EXPECT_EQ(storedPosition("a"), QStringLiteral("a0"));
    // b would have got a2 as the third write; its old key shows that the loop stopped at c.
    EXPECT_EQ(storedPosition("b"), QStringLiteral("Zz"));
    // No bump on failure, even though the row of a did change.
    EXPECT_EQ(WorkChanges::shared().version(), version);
}

// The last argument is the order of ids in which the neighbour is looked up; -1 goes before the
// previous one and +1 after the next one.
TEST_F(FavoritesModelTest, ShiftMovesNextToTheNewNeighbour)
{
    seed({{"a", "a0"}, {"b", "a1"}, {"c", "a2"}});
    runTask(model->shift(QStringLiteral("b"), -1, {"a", "b", "c"}));
    EXPECT_EQ(ids(), (QStringList {"b", "a", "c"}));
    // ids() now gives b, a, c, so +1 puts b behind a and restores the first order.
    runTask(model->shift(QStringLiteral("b"), +1, ids()));
    EXPECT_EQ(ids(), (QStringList {"a", "b", "c"}));
    EXPECT_TRUE(ascending());
    // c is last and a is first, so there is no neighbour to pass and no request; the count below
    // stays at the two real moves.
    runTask(model->shift(QStringLiteral("c"), +1, ids()));
    runTask(model->shift(QStringLiteral("a"), -1, ids()));
    EXPECT_EQ(sent("PATCH"), 2);
}

// A removal that succeeds fills both removed() and removedAll(); one that fails puts the entry
// back where it was and leaves the slots of the earlier removal.
TEST_F(FavoritesModelTest, RemoveFillsTheUndoSlotsAndRestoresOnFailure)
{
    seed({{"a", "a0"}, {"b", "a1"}, {"c", "a2"}, {"d", "a3"}, {"e", "a4"}});
    runTask(model->remove(model->entries()[1]));
    EXPECT_EQ(ids(), (QStringList {"a", "c", "d", "e"}));
    ASSERT_TRUE(model->removed());
    EXPECT_EQ(model->removed()->id, QStringLiteral("b"));
    EXPECT_EQ(model->removedAll().size(), 1);
    EXPECT_EQ(model->seenChanges(), WorkChanges::shared().version());
    // Its own write does not make the model reload.
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(sent("GET"), 1);

    fake.failNext(path, TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    const auto version = WorkChanges::shared().version();
    // The list is a, c, d, e by now, so index 2 is d.
    runTask(model->remove(model->entries()[2]));
    EXPECT_EQ(ids(), (QStringList {"a", "c", "d", "e"}));
    EXPECT_TRUE(model->error());
    // Still b from the first removal: the failed one must not take its place, or an undo would
    // bring back the wrong entry.
    EXPECT_EQ(model->removed()->id, QStringLiteral("b"));
    EXPECT_EQ(WorkChanges::shared().version(), version);
}

// One toggle adds a missing favourite and the next one removes it. Only the removal can be undone.
TEST_F(FavoritesModelTest, ToggleAddsAndRemovesAnItemAndUndoBringsItBack)
{
    seed({{"a", "a0"}});
    const auto version = WorkChanges::shared().version();
    runTask(model->toggle(QStringLiteral("s2"), QStringLiteral("i2")));
    EXPECT_EQ(WorkChanges::shared().version(), version + 1);
    ASSERT_EQ(model->entries().size(), 2);
    EXPECT_TRUE(model->contains(QStringLiteral("s2"), QStringLiteral("i2")));
    // The new entry goes to the end: the last key was a0, so it gets a1.
    EXPECT_EQ(model->entries()[1].position, QStringLiteral("a1"));
    EXPECT_EQ(model->entries()[1].item->title, QStringLiteral("Item i2"));
    EXPECT_FALSE(model->removed());

    runTask(model->toggle(QStringLiteral("s2"), QStringLiteral("i2")));
    EXPECT_FALSE(model->contains(QStringLiteral("s2"), QStringLiteral("i2")));
    ASSERT_TRUE(model->removed());
    // Copied now, because the undo empties the slot.
    const QString oldId = model->removed()->id;
    EXPECT_EQ(fake.table(table).size(), 1);

    runTask(model->undoRemove());
    EXPECT_FALSE(model->removed());
    EXPECT_TRUE(model->removedAll().isEmpty());
    ASSERT_TRUE(model->contains(QStringLiteral("s2"), QStringLiteral("i2")));
    // The undo stores a new row, so the id changes while the space, the item and the position stay
    // the same.
    EXPECT_NE(model->entries()[1].id, oldId);
    EXPECT_EQ(model->entries()[1].position, QStringLiteral("a1"));

    // A failed add leaves the list as it was.
    const QList<FavoriteEntry> before = model->entries();
    // Queued answers are used in order: the first request of the add gets an empty list and the
    // next one is refused, so the add breaks off at its second request.
    fake.failNext(path, TestSupport::HttpResponse::json(200, "[]"));
    fake.failNext(path, TestSupport::HttpResponse::json(403, R"({"code":"42501","message":"denied"})"));
    runTask(model->toggle(QStringLiteral("s1"), QStringLiteral("i3")));
    EXPECT_EQ(model->entries(), before);
    EXPECT_TRUE(model->error());
}

// The backend decides which rows of a bulk removal are really gone. Entries it did not delete come
// back into the list and only the deleted ones can be undone.
TEST_F(FavoritesModelTest, BulkRemovalPutsBackWhatTheBackendKept)
{
    seed({{"a", "a0"}, {"b", "a1"}, {"c", "a2"}, {"d", "a3"}, {"e", "a4"}});
    // Takes a, b, c and d; e stays out of the removal.
    QList<FavoriteEntry> chosen = model->entries().mid(0, 4);
    // The backend no longer lets the person delete "a" and "c".
    const QJsonArray all = fake.table(table);
    // Keeps b, d and e, so the delete finds only b and d of the four ids.
    fake.setTable(table, {all[1], all[3], all[4]});
    runTask(model->removeAll(chosen));
    // a and c are back in their old places before e, not appended behind it.
    EXPECT_EQ(ids(), (QStringList {"a", "c", "e"}));
    ASSERT_TRUE(model->error());
    EXPECT_EQ(model->error()->kind(), OrbrinError::Kind::forbidden);
    ASSERT_EQ(model->removedAll().size(), 2);
    EXPECT_EQ(model->removedAll()[0].id, QStringLiteral("b"));
    EXPECT_EQ(model->removedAll()[1].id, QStringLiteral("d"));
    // The single slot holds the first of the deleted entries.
    EXPECT_EQ(model->removed()->id, QStringLiteral("b"));

    // Undo puts both back in one request.
    runTask(model->undoRemove());
    EXPECT_EQ(sent("POST"), 1);
    // e was left after the removal, and the undo adds b and d.
    EXPECT_EQ(fake.table(table).size(), 3);

    // Nothing deleted: everything comes back and the counter stays.
    model->setError(std::nullopt);
    fake.setTable(table, {});
    const auto version = WorkChanges::shared().version();
    runTask(model->removeAll(model->entries()));
    // Three entries and not five: after the undo the list matches the table, so a and c, which had
    // no rows, are gone from it. These three then all come back.
    EXPECT_EQ(model->entries().size(), 3);
    EXPECT_EQ(model->error()->kind(), OrbrinError::Kind::forbidden);
    EXPECT_FALSE(model->removed());
    EXPECT_TRUE(model->removedAll().isEmpty());
    EXPECT_EQ(WorkChanges::shared().version(), version);

    // A failed request restores the list and keeps the undo slots.
    const QList<FavoriteEntry> before = model->entries();
    fake.failNext(path, TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    runTask(model->removeAll(model->entries().mid(0, 1)));
    EXPECT_EQ(model->entries(), before);
}

// Checks grouping, order and search without any request, then the web links of the entries.
TEST_F(FavoritesModelTest, SectionsFilterByQueryAndPutTheCurrentOrganisationFirst)
{
    const auto org = [](const char* id, const char* name) {
        Organization o;
        o.id = QString::fromLatin1(id);
        o.name = QString::fromLatin1(name);
        o.slug = o.id + QStringLiteral("-slug");
        return o;
    };
    const auto space = [](const char* id, const char* orgId, const char* name) {
        Space s;
        s.id = QString::fromLatin1(id);
        s.orgId = QString::fromLatin1(orgId);
        s.name = QString::fromUtf8(name);
        s.slug = s.id;
        return s;
    };
    // Goes through UTF-8 for the title, since "Dešť" below does not fit into Latin-1. The entries
    // made here share the key a0.
    const auto item = [](const char* id, const Space& s, const char* title) {
        return FavoriteEntry {QString::fromLatin1(id), s,
                              SpaceItem {QStringLiteral("item-") + QLatin1String(id), QString::fromUtf8(title),
                                         QStringLiteral("doc"), {}, {}},
                              QStringLiteral("a0")};
    };
    // "Zeta" would sort last by name, so its first place can only come from being the current
    // organisation. "Org 9" before "Org 10" needs numbers compared as numbers; plain text order
    // would turn them round.
    workplace.org = org("o1", "Zeta");
    workplace.account.orgs = {org("o2", "Org 10"), workplace.org, org("o3", "Org 9")};
    const Space design = space("s1", "o1", "Design team");
    const Space web = space("s2", "o2", "Web");
    const Space ops = space("s3", "o3", "Ops");
    const Space lost = space("s4", "o4", "Lost");
    // A new model, because the fixture's one was built before these organisations were set.
    model = std::make_unique<FavoritesModel>(workplace);
    // The links below use these indexes: 0 is brief, 2 is ops, a space without an item, and 4 is
    // lost, whose organisation o4 is not in the account.
    model->setEntries({item("brief", web, "Design brief"), item("plan", design, "Plan"),
                       {QStringLiteral("ops"), ops, std::nullopt, QStringLiteral("a1")}, item("rain", ops, "Dešť"),
                       {QStringLiteral("lost"), lost, std::nullopt, QStringLiteral("a2")}});

    // Writes each section as "org:id,id", so that one comparison covers the sections, their order
    // and their entries.
    const auto shown = [&] {
        QStringList out;
        for (const FavoriteSection& section : model->sections()) {
            QStringList ids;
            for (const FavoriteEntry& e : section.entries)
                ids.append(e.id);
            out.append(section.org.id + QLatin1Char(':') + ids.join(QLatin1Char(',')));
        }
        return out;
    };
    // Blanks and tabs around the query are dropped, but a newline is not, so the last query finds
    // nothing. "design" finds plan by its space "Design team" and brief by its title; "DEST" finds
    // "Dešť", as case and accents do not count. Sections without a match are left out, and lost
    // does not appear even with an empty query.
    const struct {
        const char* query;
        QStringList expected;
    } cases[] = {
        {"  \t ", {"o1:plan", "o3:ops,rain", "o2:brief"}},
        {"  design ", {"o1:plan", "o2:brief"}},
        {"DEST", {"o3:rain"}},
        {"ops", {"o3:ops,rain"}},
        {"\ndesign", {}},
    };
    for (const auto& c : cases) {
        model->setQuery(QString::fromLatin1(c.query));
        EXPECT_EQ(shown(), c.expected) << c.query;
    }

    const QString base = fake.url().toString();
    // The link is built from the organisation slug, the space slug and, for an item, its id; a
    // favourite of a space ends after the space slug.
    EXPECT_EQ(model->link(model->entries()[0]).toString(), base + QStringLiteral("/o2-slug/w/s2/i/item-brief"));
    EXPECT_EQ(model->link(model->entries()[2]).toString(), base + QStringLiteral("/o3-slug/w/s3"));
    // An organisation the account does not list: the current one's slug.
    EXPECT_EQ(model->link(model->entries()[4]).toString(), base + QStringLiteral("/o1-slug/w/s4"));
}

// A favourite of a space and a favourite of an item in it are different things: neither may answer
// for the other.
TEST_F(FavoritesModelTest, ContainsMatchesSpaceAndItem)
{
    // The entry id "i" differs from the item id "42", so a lookup by the wrong one would fail
    // here.
    FavoriteEntry item {QStringLiteral("i"), workplace.account.spaces[0],
                        SpaceItem {QStringLiteral("42"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}},
                        QStringLiteral("a1")};
    model->setEntries({item});
    EXPECT_TRUE(model->contains(QStringLiteral("s1"), QStringLiteral("42")));
    EXPECT_FALSE(model->contains(QStringLiteral("s1"), std::nullopt));
    model->setEntries({{QStringLiteral("a"), workplace.account.spaces[0], std::nullopt, QStringLiteral("a0")}});
    EXPECT_TRUE(model->contains(QStringLiteral("s1"), std::nullopt));
    EXPECT_FALSE(model->contains(QStringLiteral("s1"), QStringLiteral("42")));
}

} // namespace
