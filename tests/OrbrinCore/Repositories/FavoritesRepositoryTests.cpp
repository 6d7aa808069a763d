/*
 * Tests listing, adding, moving, removing and restoring favourites against a fake Supabase server.
 * Each test fills the fake's tables, runs a repository call to completion, then checks both the
 * stored rows and the requests that were sent. Positions are text keys compared as strings, and
 * new entries go after the last usable key of the same person. Changes that touch no row count as
 * forbidden, while lists with nothing in them send no request.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Timestamp.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Repositories/FavoritesRepository.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Errors.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

const QString favorites = QStringLiteral("favorites");

// A null item marks a favourite of the space itself. The position is a JSON value as well, so that
// a test can leave it null.
QJsonObject favorite(const char* id, const char* user, const char* space, QJsonValue item, QJsonValue position,
                     const char* createdAt = "2027-01-01T00:00:00Z")
{
    return QJsonObject {{"id", id}, {"user_id", user}, {"workspace_id", space}, {"item_id", item},
                        {"position", position}, {"created_at", createdAt}};
}

class FavoritesRepositoryTest : public ::testing::Test {
protected:
    FavoritesRepositoryTest()
    {
        // Ties item_id to the items table, since the list test expects titles and kinds that the
        // favourites rows do not hold.
        fake.setForeignKey(favorites, QStringLiteral("item_id"), QStringLiteral("items"));
        fake.setTable(favorites, {});
        fake.setTable(QStringLiteral("items"), {});
        backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        runTask(backend->supabase().auth().ready());
        // The account knows s1 and s2 only; a favourite in another space has nothing to be paired
        // with.
        for (const char* id : {"s1", "s2"}) {
            Space space;
            space.id = QString::fromLatin1(id);
            space.name = QStringLiteral("Space ") + space.id;
            account.spaces.append(space);
        }
        account.userId = QStringLiteral("u1");
    }

    // Matches the exact path and method, so reads and writes by the same call can be counted
    // apart. The cast lets a const helper reach the fake's server.
    QList<TestSupport::HttpRequest> requests(const QByteArray& method) const
    {
        QList<TestSupport::HttpRequest> out;
        for (const auto& r : const_cast<TestSupport::FakeSupabase&>(fake).server().requests())
            if (r.path == QStringLiteral("/rest/v1/favorites") && r.method == method)
                out.append(r);
        return out;
    }

    QJsonArray stored() const { return fake.table(favorites); }

    // Order matters: fake takes the clock's address, and backend holds pointers to network and
    // clock, so backend must be destroyed before them.
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
    Account account;
};

TEST_F(FavoritesRepositoryTest, ListPairsRowsWithKnownSpacesAndVisibleItems)
{
    // i2 is archived, i4 has an update time that cannot be parsed, and i3, which a favourite
    // refers to, is absent.
    fake.setTable(QStringLiteral("items"),
                  {QJsonObject {{"id", "i1"}, {"title", "Brief"}, {"kind", "doc"}, {"updated_at", "2027-01-02T03:04:05.678Z"}},
                   QJsonObject {{"id", "i2"}, {"title", "Old"}, {"kind", "doc"}, {"archived_at", "2027-01-01T00:00:00Z"}},
                   QJsonObject {{"id", "i4"}, {"title", "Plan"}, {"kind", "page"}, {"updated_at", "yesterday"}}});
    // Of seven rows three remain: the others point to an archived item, an unknown space, a
    // missing item, or belong to u2. By position, brief (a0) comes first; plan and space share a1,
    // and plan is a day older.
    fake.setTable(favorites, {
        favorite("space", "u1", "s1", QJsonValue(), "a1", "2027-01-05T00:00:00Z"),
        favorite("brief", "u1", "s1", "i1", "a0"),
        favorite("archived", "u1", "s2", "i2", "a0V"),
        favorite("unknownSpace", "u1", "s9", QJsonValue(), "a0G"),
        favorite("hiddenItem", "u1", "s2", "i3", "a0K"),
        favorite("plan", "u1", "s2", "i4", "a1", "2027-01-04T00:00:00Z"),
        favorite("theirs", "u2", "s1", QJsonValue(), "Zz"),
    });

    const QList<FavoriteEntry> entries = runTask(FavoritesRepository(backend).list(account));

    const FavoriteEntry brief {QStringLiteral("brief"), account.spaces[0],
                               SpaceItem {QStringLiteral("i1"), QStringLiteral("Brief"), QStringLiteral("doc"), std::nullopt,
                                          Timestamp::parse(QStringLiteral("2027-01-02T03:04:05.678Z"))},
                               QStringLiteral("a0")};
    // The unreadable update time becomes an absent one; it does not cost the entry its place in
    // the list.
    const FavoriteEntry plan {QStringLiteral("plan"), account.spaces[1],
                              SpaceItem {QStringLiteral("i4"), QStringLiteral("Plan"), QStringLiteral("page"), std::nullopt,
                                         std::nullopt},
                              QStringLiteral("a1")};
    const FavoriteEntry space {QStringLiteral("space"), account.spaces[0], std::nullopt, QStringLiteral("a1")};
    // Guards the comparison below: had the expected time failed to parse, an entry that lost its
    // time would still compare equal.
    ASSERT_TRUE(brief.item->updatedAt);
    // Ordered by position, then by creation time.
    EXPECT_EQ(entries, (QList<FavoriteEntry> {brief, plan, space}));
    // Without an item the title is the name of the space.
    EXPECT_EQ(entries[2].title(), QStringLiteral("Space s1"));
    EXPECT_EQ(entries[0].title(), QStringLiteral("Brief"));

    const auto sent = requests("GET");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("order")),
              QStringLiteral("position.asc.nullslast,created_at.asc.nullslast"));
    EXPECT_EQ(sent[0].queryValue(QStringLiteral("user_id")), QStringLiteral("eq.u1"));
    // The list is read without a limit, unlike the lookup that add() makes.
    EXPECT_FALSE(sent[0].queryValue(QStringLiteral("limit")));
}

TEST_F(FavoritesRepositoryTest, ListFailuresReachTheCaller)
{
    // The server's refusal arrives as a PostgREST error, whereas the unreadable row further down
    // is a decoding error, so callers can tell them apart.
    fake.failNext(QStringLiteral("/rest/v1/favorites"), TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    EXPECT_THROW(runTask(FavoritesRepository(backend).list(account)), Supabase::PostgrestError);

    // A row without its position fails the whole answer.
    fake.setTable(favorites, {favorite("f1", "u1", "s1", QJsonValue(), QJsonValue())});
    EXPECT_THROW(runTask(FavoritesRepository(backend).list(account)), JSONCodec::DecodingError);
}

// One scenario for add(): the keys the person already has, whether reading them fails, and the key
// the new row must get.
struct AddCase {
    const char* name;
    QStringList positions;
    bool readFails;
    const char* expected;
};

class FavoritesAddTest : public FavoritesRepositoryTest, public ::testing::WithParamInterface<AddCase> { };

TEST_P(FavoritesAddTest, StoresTheItemAfterTheLastValidKey)
{
    const AddCase& c = GetParam();
    QJsonArray rows;
    for (const QString& position : c.positions)
        rows.append(favorite("old", "u1", "s1", QJsonValue(), position));
    // Another person's keys never count.
    rows.append(favorite("theirs", "u2", "s1", QJsonValue(), "y0000000000000000000000001"));
    fake.setTable(favorites, rows);
    // The single failure is consumed by the read that add() makes first, so the insert that
    // follows still succeeds.
    if (c.readFails)
        fake.failNext(QStringLiteral("/rest/v1/favorites"), TestSupport::HttpResponse::json(500, R"({"message":"down"})"));

    runTask(FavoritesRepository(backend).add(QStringLiteral("s2"), QStringLiteral("i7"), QStringLiteral("u1")));

    // The fake appends inserted rows, so the new one is last.
    const QJsonObject added = stored().last().toObject();
    EXPECT_EQ(added.value("position").toString(), QString::fromLatin1(c.expected));
    const auto inserts = requests("POST");
    ASSERT_EQ(inserts.size(), 1);
    // The whole body is compared, which also shows that no id or creation time is sent.
    EXPECT_EQ(inserts[0].json().object(),
              (QJsonObject {{"user_id", "u1"}, {"workspace_id", "s2"}, {"item_id", "i7"}, {"position", c.expected}}));
    // The insert does not ask for the stored row back, because add() has no use for it.
    EXPECT_FALSE(inserts[0].header("prefer").contains("return=representation"));
    const auto reads = requests("GET");
    ASSERT_EQ(reads.size(), 1);
    // Reading from the highest key down, up to ten rows, leaves candidates to fall back on when
    // the top one is not a valid key.
    EXPECT_EQ(reads[0].queryValue(QStringLiteral("order")), QStringLiteral("position.desc.nullslast"));
    EXPECT_EQ(reads[0].queryValue(QStringLiteral("limit")), QStringLiteral("10"));
}

// The highest valid key is advanced by one: of a3, a5 and a1 it is a5, giving a6. "zzz" sorts
// above a5 but is not a valid key, so it is passed over. With no valid key, or when the read
// fails, numbering begins at a0 even though a5 may be stored.
INSTANTIATE_TEST_SUITE_P(Cases, FavoritesAddTest,
    ::testing::Values(AddCase {"NoFavourites", {}, false, "a0"},
                      AddCase {"AfterTheHighest", {"a3", "a5", "a1"}, false, "a6"},
                      AddCase {"SkipsAnInvalidHighestKey", {"zzz", "a5", "a3"}, false, "a6"},
                      AddCase {"NoValidKey", {"zzz", "b"}, false, "a0"},
                      AddCase {"FailedReadStartsOver", {"a5"}, true, "a0"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(FavoritesRepositoryTest, AFailedInsertReachesTheCaller)
{
    // Queued answers are used in order. The first is an ordinary empty result for the read and the
    // second refuses the insert. With the 403 alone, the read would take it, and add() carries on
    // after a failed read.
    fake.failNext(QStringLiteral("/rest/v1/favorites"), TestSupport::HttpResponse::json(200, "[]"));
    fake.failNext(QStringLiteral("/rest/v1/favorites"), TestSupport::HttpResponse::json(403, R"({"code":"42501","message":"denied"})"));
    EXPECT_THROW(runTask(FavoritesRepository(backend).add(QStringLiteral("s1"), QStringLiteral("i1"), QStringLiteral("u1"))),
                 Supabase::PostgrestError);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FavoritesRepositoryTest, MoveAndRemoveTouchOneRowOrFailAsForbidden)
{
    fake.setTable(favorites, {favorite("f1", "u1", "s1", QJsonValue(), "a0"), favorite("f2", "u1", "s1", "i1", "a1")});
    FavoritesRepository repository(backend);

    // "Zz" sorts before "a0" as text, so this moves f2 to the front by changing its row alone.
    runTask(repository.move(QStringLiteral("f2"), QStringLiteral("Zz")));
    EXPECT_EQ(stored()[1].toObject().value("position").toString(), QStringLiteral("Zz"));
    EXPECT_EQ(stored()[0].toObject().value("position").toString(), QStringLiteral("a0"));

    runTask(repository.remove(QStringLiteral("f1")));
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored()[0].toObject().value("id").toString(), QStringLiteral("f2"));

    // Two lambdas have different types; wrapping both in std::function lets one loop run them. The
    // tasks are created inside the try block, so an exception from either step is caught.
    for (const auto& call : {std::function<QCoro::Task<>()>([&] { return repository.move(QStringLiteral("gone"), QStringLiteral("a0")); }),
                             std::function<QCoro::Task<>()>([&] { return repository.remove(QStringLiteral("gone")); })}) {
        try {
            runTask(call());
            // Reached when the call returns normally, which would mean that an id matching no row
            // was silently accepted.
            ADD_FAILURE() << "no row changed";
        } catch (const OrbrinError& error) {
            EXPECT_EQ(error.kind(), OrbrinError::Kind::forbidden);
        }
    }
    EXPECT_EQ(stored().size(), 1);
}

TEST_F(FavoritesRepositoryTest, RemoveManyAnswersTheDeletedIds)
{
    fake.setTable(favorites, {favorite("f1", "u1", "s1", QJsonValue(), "a0"), favorite("f2", "u1", "s1", "i1", "a1"),
                              favorite("f3", "u1", "s2", QJsonValue(), "a2")});
    FavoritesRepository repository(backend);
    // An empty set has to stop before the network: a delete without ids must not be sent.
    EXPECT_TRUE(runTask(repository.removeMany({})).isEmpty());
    EXPECT_TRUE(requests("DELETE").isEmpty());

    // One request covers three ids, and the answer names the two rows that really went; "gone" is
    // simply missing from it, not an error as in remove().
    const QSet<QString> deleted = runTask(repository.removeMany({QStringLiteral("f1"), QStringLiteral("gone"), QStringLiteral("f3")}));
    EXPECT_EQ(deleted, (QSet<QString> {QStringLiteral("f1"), QStringLiteral("f3")}));
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(requests("DELETE").size(), 1);
}

TEST_F(FavoritesRepositoryTest, RestoreStoresTheEntriesUnderNewIds)
{
    FavoritesRepository repository(backend);
    // These entries stand for favourites removed earlier; their old ids are not in the table.
    const FavoriteEntry space {QStringLiteral("f1"), account.spaces[0], std::nullopt, QStringLiteral("a0")};
    const FavoriteEntry item {QStringLiteral("f2"), account.spaces[1],
                              SpaceItem {QStringLiteral("i1"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}},
                              QStringLiteral("a1")};
    runTask(repository.restoreMany({}, QStringLiteral("u1")));
    EXPECT_TRUE(requests("POST").isEmpty());

    runTask(repository.restore(space, QStringLiteral("u1")));
    ASSERT_EQ(requests("POST").size(), 1);
    // A space favourite is written with an explicit null item, and the old id is not sent, so the
    // row gets a new one.
    EXPECT_EQ(requests("POST")[0].json().object(),
              (QJsonObject {{"user_id", "u1"}, {"workspace_id", "s1"}, {"item_id", QJsonValue()}, {"position", "a0"}}));
    EXPECT_NE(stored()[0].toObject().value("id").toString(), QStringLiteral("f1"));

    // Both entries go in one request as an array, in the order given and not sorted by position.
    runTask(repository.restoreMany({item, space}, QStringLiteral("u1")));
    const auto inserts = requests("POST");
    ASSERT_EQ(inserts.size(), 2);
    EXPECT_EQ(inserts[1].json().array(),
              (QJsonArray {QJsonObject {{"user_id", "u1"}, {"workspace_id", "s2"}, {"item_id", "i1"}, {"position", "a1"}},
                           QJsonObject {{"user_id", "u1"}, {"workspace_id", "s1"}, {"item_id", QJsonValue()}, {"position", "a0"}}}));
    // One row from restore() plus two from restoreMany(). The same space entry is stored twice, as
    // restoring does not look for an existing row.
    EXPECT_EQ(stored().size(), 3);
}

} // namespace
