// The client's realtime part against both fakes: auth on FakeSupabase,
// channels on FakePhoenixServer.

#include "tests/SupabaseClient/ClientFixture.h"
#include "tests/support/FakePhoenixServer.h"

#include <QTest>
#include <QUrlQuery>

namespace SupabaseTests {
namespace {

using namespace std::chrono_literals;
using Supabase::RealtimeChannelStatus;
using Supabase::RealtimeClient;
using TestSupport::runTask;

const QString email = QStringLiteral("ana@example.com");
const QString password = QStringLiteral("Secret-pass-1");

// A store that answers reads a second (of the manual clock) late, as the keychain does.
class SlowStore : public MemoryStore {
public:
    explicit SlowStore(Supabase::Clock* clock)
        : m_clock(clock)
    {
    }
    QCoro::Task<std::optional<QByteArray>> retrieve(QString key) override
    {
        // The manual clock stands still on its own, so this read stays pending until the test
        // advances it by a second; that opens the gap in which the client exists but its session
        // is not loaded.
        co_await Supabase::sleep(m_clock, 1s);
        // The qualified call is needed: an unqualified one would recurse into this override and
        // sleep again.
        co_return co_await MemoryStore::retrieve(std::move(key));
    }

private:
    Supabase::Clock* m_clock;
};

class ClientRealtimeTest : public ClientTest {
protected:
    // Listening comes first because makeRealtimeClient takes the server's URL; a failed assertion
    // in SetUp makes GoogleTest skip the test body.
    void SetUp() override { ASSERT_TRUE(phoenix.listen()); }

    std::unique_ptr<Supabase::Client> makeRealtimeClient()
    {
        Supabase::ClientOptions result = options();
        // Points the realtime socket at the Phoenix fake, while auth requests keep going to
        // FakeSupabase.
        result.realtimeURL = RealtimeClient::realtimeURL(phoenix.projectURL(), result.key);
        return std::make_unique<Supabase::Client>(result);
    }

    static void subscribe(const std::shared_ptr<Supabase::RealtimeChannel>& channel)
    {
        runTask(channel->subscribe(), 5s);
    }

    QStringList tokenPushes() const
    {
        QStringList tokens;
        // Collects separate access_token frames. A token carried inside a phx_join payload does
        // not show up here, which lets the tests tell a push from a join.
        for (const auto& frame : phoenix.frames(QStringLiteral("access_token")))
            tokens.append(frame.payload().value(QStringLiteral("access_token")).toString());
        return tokens;
    }

    TestSupport::FakePhoenixServer phoenix;
};

TEST_F(ClientRealtimeTest, OneRealtimeClientJoinsWithTheStoredSessionsToken)
{
    // Must precede the next two lines: storeSessionOf writes into the current store, and the
    // client options take that same pointer.
    store = std::make_shared<SlowStore>(&clock);
    const QString token = storeSessionOf(fake.addUser(email, password));
    auto client = makeRealtimeClient();
    RealtimeClient& realtime = client->realtime(); // before the stored session is read
    EXPECT_EQ(&client->realtime(), &realtime);
    EXPECT_EQ(realtime.options().disconnectAfterLastChannel, 50s);
    ASSERT_FALSE(client->auth().isLoaded());
    // Exactly the second SlowStore sleeps for, so the pending read completes.
    clock.advance(1s);
    runTask(client->auth().ready(), 5s);

    subscribe(client->realtime().channel(QStringLiteral("doc:a")));

    ASSERT_EQ(phoenix.requestURLs().size(), 1);
    EXPECT_EQ(QUrlQuery(phoenix.requestURLs().first()).queryItemValue(QStringLiteral("apikey")),
        QString::fromLatin1(TestSupport::FakeSupabase::anonKey));
    const auto joins = phoenix.frames(QStringLiteral("phx_join"));
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins[0].payload().value(QStringLiteral("access_token")).toString(), token);
    EXPECT_FALSE(phoenix.requestURLs().first().toString().contains(token)) << "the token travels in frames only";
}

TEST_F(ClientRealtimeTest, SignInAndRefreshPushTheNewTokenToJoinedChannels)
{
    fake.addUser(email, password);
    auto client = makeRealtimeClient();
    runTask(client->auth().ready(), 5s);
    auto first = client->realtime().channel(QStringLiteral("doc:a"));
    auto second = client->realtime().channel(QStringLiteral("presence:chat:c"));
    // The order of subscribing is the order in which the pushes are expected further down.
    subscribe(first);
    subscribe(second);
    EXPECT_FALSE(phoenix.frames(QStringLiteral("phx_join"))[0].payload().contains(QStringLiteral("access_token")))
        << "nobody is signed in yet";

    runTask(client->auth().signInWithPassword(email, password), 5s);
    const QString signedIn = *client->auth().heldAccessToken();
    // The frames cross a socket and may arrive after the sign-in task has ended, hence the wait;
    // two joined channels make two pushes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenPushes().size() == 2; }, 5000));
    EXPECT_EQ(tokenPushes(), (QStringList { signedIn, signedIn }));
    const auto pushes = phoenix.frames(QStringLiteral("access_token"));
    EXPECT_EQ(pushes[0].topic(), QStringLiteral("realtime:doc:a"));
    EXPECT_EQ(pushes[1].topic(), QStringLiteral("realtime:presence:chat:c"));

    clock.advance(10s);
    runTask(client->auth().refreshSession(), 5s);
    const QString refreshed = *client->auth().heldAccessToken();
    // Were both tokens equal, the comparison of the later pushes would prove nothing.
    ASSERT_NE(refreshed, signedIn);
    // Two pushes from the sign-in plus two from the refresh make four; mid(2) leaves the refresh's
    // pair.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenPushes().size() == 4; }, 5000));
    EXPECT_EQ(tokenPushes().mid(2), (QStringList { refreshed, refreshed }));
    EXPECT_EQ(first->status(), RealtimeChannelStatus::subscribed);
}

TEST_F(ClientRealtimeTest, SignOutDisconnectsAndTheNextUserJoinsWithTheirToken)
{
    fake.addUser(email, password);
    auto client = makeRealtimeClient();
    runTask(client->auth().ready(), 5s);
    runTask(client->auth().signInWithPassword(email, password), 5s);
    auto channel = client->realtime().channel(QStringLiteral("doc:a"));
    subscribe(channel);

    runTask(client->auth().signOut(Supabase::SignOutScope::local), 5s);
    EXPECT_EQ(client->realtime().connectionState(), RealtimeClient::ConnectionState::disconnected);
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
    // The client's state is checked at once, but the server notices the closed socket in its own
    // event loop turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return phoenix.openConnections() == 0; }, 5000));
    // Lets a reconnect timer of up to 60 s on the manual clock fall due, then gives 50 ms of real
    // time for a wrongly opened connection to reach the fake.
    clock.advance(60s);
    QTest::qWait(50);
    EXPECT_EQ(phoenix.tcpConnections(), 1) << "no reconnect after the session is lost";
    EXPECT_TRUE(tokenPushes().isEmpty()) << "signing out pushes no token";

    fake.addUser(QStringLiteral("ben@example.com"), password);
    runTask(client->auth().signInWithPassword(QStringLiteral("ben@example.com"), password), 5s);
    // Reuses the channel object that signing out left unsubscribed. The second join must come over
    // connection 2 with the second user's token, not over the old socket.
    subscribe(channel);
    const auto joins = phoenix.frames(QStringLiteral("phx_join"));
    ASSERT_EQ(joins.size(), 2);
    EXPECT_EQ(joins[1].connection, 2);
    EXPECT_EQ(joins[1].payload().value(QStringLiteral("access_token")).toString(), *client->auth().heldAccessToken());
}

} // namespace
} // namespace SupabaseTests
