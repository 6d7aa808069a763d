/*
 * Checks how SidebarOrderRepository loads and saves an ordered id list for a user and an org in
 * the sidebar_orders table. The fixture starts with an empty table in FakeSupabase, a manual clock
 * and a backend whose auth is ready. Tests seed rows or write them through save, then read them
 * back through load or straight from the table. Together they fix the rules for a missing row,
 * repeated ids, the 500-id cap, the timestamp and failed calls.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Repositories/SidebarOrderRepository.h"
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
using List = SidebarOrderRepository::List;

class SidebarOrderRepositoryTest : public ::testing::Test {
protected:
    SidebarOrderRepositoryTest()
    {
        fake.setTable(QStringLiteral("sidebar_orders"), {});
        backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        runTask(backend->supabase().auth().ready());
    }

    // Builds a stored row for the "spaces" list. The ids are taken as a raw JSON array, so a test
    // can also seed values that are not strings.
    static QJsonObject row(const char* user, const char* org, QJsonArray ids)
    {
        return {{QStringLiteral("user_id"), QString::fromLatin1(user)}, {QStringLiteral("org_id"), QString::fromLatin1(org)},
                {QStringLiteral("list"), QStringLiteral("spaces")}, {QStringLiteral("ids"), ids},
                {QStringLiteral("updated_at"), QStringLiteral("2026-01-01T00:00:00Z")}};
    }

    // The clock starts 700 ms into a second and moves only when told to, which makes the saved
    // timestamp exact.
    TestSupport::ManualClock clock {QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9, 700), Qt::UTC)};
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
};

TEST_F(SidebarOrderRepositoryTest, LoadTellsMissingRowFromEmptyOrder)
{
    SidebarOrderRepository repository(backend);
    // With no row at all, load gives nullopt; a row with an empty list gives an empty list below.
    // Callers can thus tell "never saved" from "saved as empty".
    EXPECT_EQ(runTask(repository.load(List::spaces, QStringLiteral("u1"), QStringLiteral("o1"))), std::nullopt);
    // The rows differ in user or in org, so load has to filter on both to find the right one.
    fake.setTable(QStringLiteral("sidebar_orders"),
                  {row("u1", "o1", {}), row("u2", "o1", {QStringLiteral("x")}), row("u1", "o2", {QStringLiteral("y")})});
    EXPECT_EQ(runTask(repository.load(List::spaces, QStringLiteral("u1"), QStringLiteral("o1"))), QStringList());
    EXPECT_EQ(runTask(repository.load(List::spaces, QStringLiteral("u2"), QStringLiteral("o1"))), QStringList {QStringLiteral("x")});
}

TEST_F(SidebarOrderRepositoryTest, LoadFailsOnUndecodableIds)
{
    // Numbers in place of id strings must make load throw, not return a shortened or converted
    // list.
    fake.setTable(QStringLiteral("sidebar_orders"), {row("u1", "o1", {1, 2})});
    SidebarOrderRepository repository(backend);
    EXPECT_ANY_THROW(runTask(repository.load(List::spaces, QStringLiteral("u1"), QStringLiteral("o1"))));
}

TEST_F(SidebarOrderRepositoryTest, SaveUpsertsOneRowWithoutRepeats)
{
    // Another user's row in the same org, which must come through both saves unchanged.
    fake.setTable(QStringLiteral("sidebar_orders"), {row("u2", "o1", {QStringLiteral("other")})});
    SidebarOrderRepository repository(backend);
    runTask(repository.save({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")},
                            List::spaces, QStringLiteral("u1"), QStringLiteral("o1")));
    clock.advance(std::chrono::seconds(61));
    QStringList many;
    for (int i = 0; i < 600; ++i)
        many.append(QStringLiteral("s%1").arg(i));
    // The second save has to replace the row made by the first. Together with the seeded row that
    // makes two rows, where a plain insert would leave three.
    runTask(repository.save(many, List::spaces, QStringLiteral("u1"), QStringLiteral("o1")));

    const QJsonArray rows = fake.table(QStringLiteral("sidebar_orders"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("ids")).toArray(), QJsonArray {QStringLiteral("other")});
    const QJsonObject mine = rows[1].toObject();
    EXPECT_EQ(mine.value(QStringLiteral("list")).toString(), QStringLiteral("spaces"));
    // 08:05:09.700 plus 61 seconds is 08:06:10.700. The stored time ends in :10, so the fraction
    // is cut off and not rounded up.
    EXPECT_EQ(mine.value(QStringLiteral("updated_at")).toString(), QStringLiteral("2026-03-01T08:06:10Z"));
    const QJsonArray stored = mine.value(QStringLiteral("ids")).toArray();
    // Of the 600 ids only the first 500 are kept, s0 to s499.
    ASSERT_EQ(stored.size(), 500);
    EXPECT_EQ(stored.last().toString(), QStringLiteral("s499"));
    EXPECT_EQ(runTask(repository.load(List::spaces, QStringLiteral("u1"), QStringLiteral("o1")))->size(), 500);
}

TEST_F(SidebarOrderRepositoryTest, SaveDedupesBeforeCapping)
{
    SidebarOrderRepository repository(backend);
    QStringList ids;
    for (int i = 0; i < 480; ++i)
        ids.append(QStringLiteral("s%1").arg(i));
    // The list holds 480 distinct ids, then 20 repeats, then "late" at place 501. Capping at 500
    // first would lose "late"; removing repeats first leaves 480 + 1 = 481 ids, well under the
    // cap.
    for (int i = 0; i < 20; ++i)
        ids.append(QStringLiteral("s%1").arg(i));
    ids.append(QStringLiteral("late"));
    runTask(repository.save(ids, List::spaces, QStringLiteral("u1"), QStringLiteral("o1")));
    const QStringList stored = *runTask(repository.load(List::spaces, QStringLiteral("u1"), QStringLiteral("o1")));
    EXPECT_EQ(stored.size(), 481);
    // The first occurrence of a repeated id keeps its place, so s0 still leads the list.
    EXPECT_EQ(stored.first(), QStringLiteral("s0"));
    EXPECT_EQ(stored.last(), QStringLiteral("late"));
}

TEST_F(SidebarOrderRepositoryTest, BackendFailurePassesThrough)
{
    // Makes the next request to this table fail with a 403. The save must then throw, and the
    // table must stay empty.
    fake.failNext(QStringLiteral("/rest/v1/sidebar_orders"),
                  TestSupport::HttpResponse::json(403, R"({"code":"42501","message":"denied"})"));
    SidebarOrderRepository repository(backend);
    EXPECT_ANY_THROW(runTask(repository.save({QStringLiteral("a")}, List::spaces, QStringLiteral("u1"), QStringLiteral("o1"))));
    EXPECT_TRUE(fake.table(QStringLiteral("sidebar_orders")).isEmpty());
}

} // namespace
