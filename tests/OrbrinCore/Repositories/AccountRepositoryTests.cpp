/*
 * Tests counting the active members of several organisations against a fake Supabase server. The
 * fixture builds a real Backend pointed at the fake, so each call goes through a request whose
 * path and query can be inspected afterwards. The tests cover the normal count, an empty list that
 * must cause no traffic, and failures that must reach the caller.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Repositories/AccountRepository.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/RunTask.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

class AccountRepositoryMembersTest : public ::testing::Test {
protected:
    // Waits for the auth client to be ready before a test starts, so that start-up work does not
    // overlap with the calls being tested.
    AccountRepositoryMembersTest()
    {
        backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network);
        runTask(backend->supabase().auth().ready());
    }

    static QJsonObject member(const char* org, const char* status)
    {
        return {{QStringLiteral("org_id"), QString::fromLatin1(org)}, {QStringLiteral("status"), QString::fromLatin1(status)}};
    }

    // Counts requests by path ending whatever their method, so a stray call of another kind would
    // be noticed too.
    qsizetype memberRequests()
    {
        qsizetype n = 0;
        for (const auto& request : fake.server().requests())
            n += request.path.endsWith(QLatin1String("/org_members")) ? 1 : 0;
        return n;
    }

    // Backend holds a raw pointer to network, so it is declared last and destroyed first.
    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
};

TEST_F(AccountRepositoryMembersTest, CountsActiveMembersOfTheListedOrganisations)
{
    // For the three ids asked, o1 has two active rows and one invited, o2 one active, and o4 just
    // a removed one.
    fake.setTable(QStringLiteral("org_members"),
                  {member("o1", "active"), member("o1", "active"), member("o1", "invited"), member("o2", "active"),
                   member("o3", "active"), member("o4", "removed")});
    AccountRepository repository(*backend);
    const auto counts = runTask(repository.memberCounts({QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o4")}));
    // o3 is not asked for; o4 has no active member and stays absent.
    EXPECT_EQ(counts, (QHash<QString, int> {{QStringLiteral("o1"), 2}, {QStringLiteral("o2"), 1}}));

    // Three organisations are answered by one request; the ids travel together in an in.( )
    // filter.
    ASSERT_EQ(memberRequests(), 1);
    const auto& request = fake.server().requests().back();
    EXPECT_EQ(request.queryValue(QStringLiteral("select")), QStringLiteral("org_id"));
    EXPECT_EQ(request.queryValue(QStringLiteral("status")), QStringLiteral("eq.active"));
    EXPECT_EQ(request.queryValue(QStringLiteral("limit")), QStringLiteral("5000"));
    // The fallback turns a missing filter into a failed check instead of reading an empty
    // optional.
    EXPECT_TRUE(request.queryValue(QStringLiteral("org_id")).value_or(QString()).startsWith(QLatin1String("in.(")));
}

TEST_F(AccountRepositoryMembersTest, EmptyListSendsNothing)
{
    // A matching row is stored, so the empty answer comes from the empty list and not from an
    // empty table.
    fake.setTable(QStringLiteral("org_members"), {member("o1", "active")});
    AccountRepository repository(*backend);
    EXPECT_TRUE(runTask(repository.memberCounts({})).isEmpty());
    EXPECT_EQ(memberRequests(), 0);
}

TEST_F(AccountRepositoryMembersTest, FailuresAreThrown)
{
    AccountRepository repository(*backend);
    // The row is valid, so the first exception can only come from the injected 500. That failure
    // is used up by one request, and the next call reads the table.
    fake.setTable(QStringLiteral("org_members"), {member("o1", "active")});
    fake.failNext(QStringLiteral("/rest/v1/org_members"), TestSupport::HttpResponse::json(500, R"({"message":"boom"})"));
    EXPECT_ANY_THROW(runTask(repository.memberCounts({QStringLiteral("o1")})));
    // A row whose organisation id is not text cannot be decoded.
    fake.setTable(QStringLiteral("org_members"), {QJsonObject {{QStringLiteral("org_id"), 7}, {QStringLiteral("status"), QStringLiteral("active")}}});
    EXPECT_ANY_THROW(runTask(repository.memberCounts({QStringLiteral("7")})));
}

} // namespace
