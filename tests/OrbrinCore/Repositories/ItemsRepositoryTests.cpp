/*
 * Checks the ItemsRepository calls that work on the items table itself: reading position keys and
 * placing an item under a parent. The fixture fills a FakeSupabase table with 250 rows, builds a
 * Backend on it and waits until auth is ready. The tests then compare either the returned map or
 * the rows left in the fake table.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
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

class ItemsRepositoryTest : public ::testing::Test {
protected:
    ItemsRepositoryTest()
    {
        QJsonArray rows;
        for (int i = 0; i < 250; ++i) {
            // A default QJsonValue is JSON null, so each row starts without a parent.
            QJsonObject row {{QStringLiteral("id"), QStringLiteral("i%1").arg(i)},
                             {QStringLiteral("parent_id"), QJsonValue()}};
            // Every third item has no key yet.
            row.insert(QStringLiteral("position"), i % 3 == 0 ? QJsonValue() : QJsonValue(QStringLiteral("a%1").arg(i)));
            rows.append(row);
        }
        fake.setTable(QStringLiteral("items"), rows);
        backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        // Auth has to finish starting up before a test makes its first call.
        runTask(backend->supabase().auth().ready());
    }

    // The order matters: fake takes the clock's address, and backend is given pointers to network
    // and clock. Being last, the fixture's hold on backend is released first.
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
};

TEST_F(ItemsRepositoryTest, PositionsReadInChunksAndSkipMissingKeys)
{
    QStringList ids;
    for (int i = 0; i < 250; ++i)
        ids.append(QStringLiteral("i%1").arg(i));
    // An id without a row must simply be missing from the result, not cause a failure.
    ids.append(QStringLiteral("unknown"));
    const auto positions = runTask(ItemsRepository(backend).positions(ids));
    // Of i0 to i249, the 84 whose number divides by three have no key, which leaves 250 - 84 =
    // 166.
    EXPECT_EQ(positions.size(), 166);
    EXPECT_EQ(positions.value(QStringLiteral("i1")), QStringLiteral("a1"));
    EXPECT_EQ(positions.value(QStringLiteral("i248")), QStringLiteral("a248"));
    EXPECT_FALSE(positions.contains(QStringLiteral("i3")));
    EXPECT_TRUE(runTask(ItemsRepository(backend).positions({})).isEmpty());
}

TEST_F(ItemsRepositoryTest, PlaceWritesParentKeyAndAuthor)
{
    ItemsRepository repository(backend);
    runTask(repository.place(QStringLiteral("i4"), QStringLiteral("i1"), QStringLiteral("a0V"), QStringLiteral("u1")));
    runTask(repository.place(QStringLiteral("i5"), std::nullopt, QStringLiteral("Zz"), QStringLiteral("u2")));
    const QJsonArray rows = fake.table(QStringLiteral("items"));
    // Rows were added in number order, so index 4 is item i4.
    const QJsonObject four = rows[4].toObject();
    EXPECT_EQ(four.value(QStringLiteral("parent_id")).toString(), QStringLiteral("i1"));
    EXPECT_EQ(four.value(QStringLiteral("position")).toString(), QStringLiteral("a0V"));
    EXPECT_EQ(four.value(QStringLiteral("updated_by")).toString(), QStringLiteral("u1"));
    EXPECT_TRUE(rows[5].toObject().value(QStringLiteral("parent_id")).isNull());
    // Row 6 was not placed, and the seeded rows have no updated_by, so an undefined value shows
    // that the writes stayed on their own rows.
    EXPECT_EQ(rows[6].toObject().value(QStringLiteral("updated_by")), QJsonValue(QJsonValue::Undefined));
}

TEST_F(ItemsRepositoryTest, PlaceOfMissingRowFails)
{
    try {
        runTask(ItemsRepository(backend).place(QStringLiteral("gone"), std::nullopt, QStringLiteral("a0"), QStringLiteral("u1")));
        FAIL() << "no row came back";
    } catch (const OrbrinError& error) {
        // Placing an id that matches no row must be reported as notFound and not pass as a silent
        // success.
        EXPECT_EQ(error.kind(), OrbrinError::Kind::notFound);
    }
}

} // namespace
