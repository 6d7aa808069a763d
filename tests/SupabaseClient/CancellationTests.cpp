/*
 * Checks cancellation and time-outs from the bottom up: source, token and callback by themselves,
 * then a sleep on a hand-advanced clock, then whole client calls against a local fake service. In
 * the client tests the fake delays its answer, so the call is still pending when the cancel or the
 * clock jump comes. The request tests trigger that event from the server's own signal, which makes
 * the arrival of the request the starting point.
 */
#include "tests/SupabaseClient/ClientFixture.h"

#include "SupabaseClient/Errors.h"

#include <QTimer>

using namespace SupabaseTests;
using namespace std::chrono_literals;
using TestSupport::HttpResponse;
using TestSupport::runTask;

namespace {

class CancellationTest : public ClientTest { };

// Turns the Cancelled exception into a value, so that both outcomes fit in one result list; other
// exceptions still pass to the awaiting coroutine.
QCoro::Task<QString> tokenOrCancelled(Supabase::AuthClient* auth, Supabase::CancelToken token)
{
    try {
        co_return co_await auth->accessToken(token);
    } catch (const Supabase::Cancelled&) {
        co_return QStringLiteral("cancelled");
    }
}

QCoro::Task<QList<QString>> oneCancelledOneNot(Supabase::AuthClient* auth, Supabase::CancellationSource* source)
{
    // QCoro tasks start running when called, so both waiters are under way before cancel().
    // Awaiting the first one here would let it finish with a token.
    auto cancelled = tokenOrCancelled(auth, source->token());
    auto kept = tokenOrCancelled(auth, {});
    source->cancel();
    QList<QString> results;
    results << co_await std::move(cancelled);
    results << co_await std::move(kept);
    co_return results;
}

} // namespace

TEST(Cancellation, SourceRunsCallbacksOnceAndDroppedRegistrationsNever)
{
    Supabase::CancellationSource source;
    const Supabase::CancelToken token = source.token();
    int calls = 0;
    auto kept = token.onCancel([&calls] { ++calls; });
    {
        // Adds 100 so that a wrong call shows: 101 instead of 1.
        auto dropped = token.onCancel([&calls] { calls += 100; });
    }
    EXPECT_FALSE(token.isCancelled());
    source.cancel();
    source.cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(token.isCancelled());
    EXPECT_THROW(token.throwIfCancelled(), Supabase::Cancelled);
    // Registering on a cancelled token runs at once.
    auto late = token.onCancel([&calls] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(Supabase::CancelToken().isCancelled());
}

TEST(ManualClockSleep, WakesWhenAdvancedOrCancelled)
{
    TestSupport::ManualClock clock;
    auto sleeping = Supabase::sleep(&clock, 200ms);
    EXPECT_EQ(clock.pendingTimers(), 1);
    // One millisecond short of 200 the timer must still be pending; the next step lands exactly on
    // the deadline, which counts as reached.
    clock.advance(199ms);
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advance(1ms);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_NO_THROW(runTask(std::move(sleeping)));

    Supabase::CancellationSource source;
    auto cancelled = Supabase::sleep(&clock, 10s, source.token());
    source.cancel();
    EXPECT_THROW(runTask(std::move(cancelled)), Supabase::Cancelled);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(CancellationTest, CancelledCallAbortsItsRequest)
{
    fake.setTable(QStringLiteral("tasks"), {});
    fake.setDelay(QStringLiteral("/rest/v1/tasks"), 3s);
    auto client = makeClient();
    Supabase::CancellationSource source;
    QObject::connect(&fake.server(), &TestSupport::TestHttpServer::requestReceived, [&source] {
        // The zero timer moves the cancel out of the server's signal handler into a later event
        // loop turn.
        QTimer::singleShot(0, [&source] { source.cancel(); });
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(runTask(client->from(QStringLiteral("tasks")).select().execute(source.token())), Supabase::Cancelled);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(fake.server().requestCount(), 1);
    // A token cancelled before the call sends nothing.
    EXPECT_THROW(runTask(client->from(QStringLiteral("tasks")).select().execute(source.token())), Supabase::Cancelled);
    EXPECT_EQ(fake.server().requestCount(), 1);
}

TEST_F(CancellationTest, CancelledWaiterLeavesTheSharedRefreshToOthers)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    // The stored token gets 30 s, which the client is expected to refresh before handing it out;
    // the refreshed one gets an hour.
    fake.accessTokenLifetime = 30;
    storeSessionOf(userId);
    fake.accessTokenLifetime = 3600;
    Supabase::ClientOptions opts = options();
    // Background refreshes would blur the count of token requests below.
    opts.autoRefreshToken = false;
    Supabase::Client client(opts);
    fake.setDelay(QStringLiteral("/auth/v1/token"), 50ms);
    Supabase::CancellationSource source;

    const QList<QString> results = runTask(oneCancelledOneNot(&client.auth(), &source));

    EXPECT_EQ(results[0], "cancelled");
    EXPECT_NE(results[1], "cancelled");
    EXPECT_EQ(results[1], *client.auth().heldAccessToken());
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/v1/token")).size(), 1);
}

TEST_F(CancellationTest, TimeOutRunsOnTheInjectedClock)
{
    fake.setTable(QStringLiteral("tasks"), {});
    fake.setDelay(QStringLiteral("/rest/v1/tasks"), 3s);
    auto client = makeClient();
    QObject::connect(&fake.server(), &TestSupport::TestHttpServer::requestReceived, [this] {
        // The 61 s pass on the manual clock, so the test does not have to sit through the
        // time-out.
        QTimer::singleShot(0, [this] { clock.advance(std::chrono::seconds(61)); });
    });
    try {
        runTask(client->from(QStringLiteral("tasks")).select().execute());
        FAIL();
    } catch (const Supabase::NetworkError& error) {
        EXPECT_EQ(error.code(), Supabase::NetworkError::timedOut);
    }
}
