/*
 * Tests toggling a space as a favourite, with an in-memory Supabase whose favorites table the
 * tests fill and read back. A toggle first looks for the person's own mark of the space: a found
 * one is deleted, otherwise the person's position keys are read and a row is inserted after the
 * largest. Tests can also queue answers for the next requests to the table, so the order of those
 * two reads matters to them.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Repositories/SpacesRepository.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpResponse;
using TestSupport::runTask;

// Item and position are QJsonValue so that a row can hold null. A null item_id makes the row a
// mark of the space itself.
QJsonObject favorite(const char* id, const char* user, const char* space, QJsonValue item, QJsonValue position)
{
    return QJsonObject {{"id", id}, {"user_id", user}, {"workspace_id", space}, {"item_id", item}, {"position", position}};
}

class SpacesRepositoryTest : public ::testing::Test {
protected:
    // The auth client is awaited here, so its start-up is over before a test body sends its first
    // request.
    SpacesRepositoryTest()
    {
        backend = std::make_shared<Backend>(OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey),
                                                          fake.url(), QStringLiteral("orbrin")},
                                            std::make_shared<MemorySessionStorage>(), &network);
        runTask(backend->supabase().auth().ready());
    }

    // Toggles for the person u1 and returns the new state: true when a mark was added, false when
    // one was removed.
    bool toggle(const char* space = "s1")
    {
        return runTask(SpacesRepository(backend).toggleFavorite(QString::fromLatin1(space), QStringLiteral("u1")));
    }

    // The position of the person's space-level row of `space`, or none.
    std::optional<QString> positionOf(const char* space) const
    {
        for (const QJsonValue& value : fake.table(QStringLiteral("favorites"))) {
            const QJsonObject row = value.toObject();
            // All three conditions are needed. Without the last, an item favourite such as f1 in
            // the cases below would pass for the mark of space s1.
            if (row.value("user_id") == QLatin1String("u1") && row.value("workspace_id") == QLatin1String(space)
                && row.value("item_id").isNull())
                return row.value("position").toString();
        }
        return std::nullopt;
    }

    // The backend holds the address of the network manager, so it is declared last and destroyed
    // first.
    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
};

TEST_F(SpacesRepositoryTest, AnExistingMarkIsDeletedAndTheOthersKeepTheirKeys)
{
    // Two marks, so that the test can tell the deletion of one row from the clearing of the table,
    // and see that the remaining key is not renumbered.
    fake.setTable(QStringLiteral("favorites"),
                  QJsonArray {favorite("f1", "u1", "s1", QJsonValue::Null, "a1"), favorite("f2", "u1", "s2", QJsonValue::Null, "a2")});
    EXPECT_FALSE(toggle());
    EXPECT_EQ(positionOf("s1"), std::nullopt);
    EXPECT_EQ(positionOf("s2"), QStringLiteral("a2"));
}

TEST_F(SpacesRepositoryTest, ANewMarkGoesAfterThePersonsLargestKey)
{
    struct Case {
        const char* name;
        QJsonArray rows;
        const char* expected;
    };
    // In the second case u1 has a5 on an item and a3 on a space, so the next key is a6. Counting
    // space marks alone would give a4, and counting the other person's a8 would give a9. A key
    // that cannot be parsed is passed over, which leaves a0 as for an empty table.
    const Case cases[] = {
        {"no favourites", {}, "a0"},
        // An item favourite in the space is not the space's own mark; another
        // person's keys do not count.
        {"largest of all the person's keys",
         {favorite("f1", "u1", "s1", "i9", "a5"), favorite("f2", "u1", "s2", QJsonValue::Null, "a3"),
          favorite("f3", "u2", "s3", QJsonValue::Null, "a8")},
         "a6"},
        {"only malformed keys", {favorite("f1", "u1", "s2", QJsonValue::Null, "!!")}, "a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is set anew for each case. The mark inserted by the previous toggle would
        // otherwise turn this one into a deletion.
        fake.setTable(QStringLiteral("favorites"), c.rows);
        EXPECT_TRUE(toggle());
        EXPECT_EQ(positionOf("s1"), QString::fromLatin1(c.expected));
    }
}

TEST_F(SpacesRepositoryTest, AFailedKeyReadStillInsertsAndAFailedLookUpFails)
{
    fake.setTable(QStringLiteral("favorites"), QJsonArray {favorite("f2", "u1", "s2", QJsonValue::Null, "a4")});
    // The look-up answers; the read of the keys fails.
    fake.failNext(QStringLiteral("/rest/v1/favorites"), HttpResponse::json(200, "[]"));
    // The queued answers are used in order, so this one meets the second read. The existing a4
    // then stays unseen and the new mark gets the first key, a0: a poor position is accepted
    // rather than losing the mark.
    fake.failNext(QStringLiteral("/rest/v1/favorites"), HttpResponse::json(500, R"({"message":"down"})"));
    EXPECT_TRUE(toggle());
    EXPECT_EQ(positionOf("s1"), QStringLiteral("a0"));

    // Here the look-up itself fails. Whether to insert or delete is then unknown, so the toggle
    // throws and writes no row.
    fake.failNext(QStringLiteral("/rest/v1/favorites"), HttpResponse::json(500, R"({"message":"down"})"));
    EXPECT_ANY_THROW(toggle("s3"));
    EXPECT_EQ(positionOf("s3"), std::nullopt);
}

} // namespace
