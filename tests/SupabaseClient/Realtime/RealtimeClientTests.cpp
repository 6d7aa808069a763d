/*
 * Checks the connection that a client's channels share: when it opens, how it is kept alive, how
 * it recovers and when it closes. Subscribing is what opens the socket, and the joins, pushes and
 * heartbeats then travel over it. The tests provoke a failure on the server side, advance the
 * fixture's clock by the client's delays, and compare client state with the frames and connections
 * the server counted. Client state that a timer changes can be read right after the clock moves,
 * but anything the server has to notice is polled with eventually.
 */
#include "tests/SupabaseClient/Realtime/RealtimeTestFixture.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace RealtimeTesting {
namespace {

using Supabase::RealtimeChannelOptions;
using Supabase::RealtimeError;

// Needs no server, since the address is built by a static function. The cases cover https becoming
// wss, http becoming ws with the port kept, and a trailing slash that must not be doubled. The "+"
// in the key must become %2B, because a plain plus in a query is often read as a space.
TEST(RealtimeURL, IsBuiltFromTheProjectAddress)
{
    struct Case {
        const char* project;
        const char* expected;
    };
    const Case cases[] = {
        { "https://abc.supabase.co", "wss://abc.supabase.co/realtime/v1/websocket?apikey=k%2B1&vsn=1.0.0" },
        { "https://abc.supabase.co/", "wss://abc.supabase.co/realtime/v1/websocket?apikey=k%2B1&vsn=1.0.0" },
        { "http://127.0.0.1:54321", "ws://127.0.0.1:54321/realtime/v1/websocket?apikey=k%2B1&vsn=1.0.0" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RealtimeClient::realtimeURL(QUrl(QString::fromLatin1(c.project)), QStringLiteral("k+1")).toString(),
                  QString::fromLatin1(c.expected))
            << c.project;
    }
}

// Creating a channel costs no connection. The first subscription opens the socket, with the key
// and protocol version in the query of the request.
TEST_F(RealtimeTest, ConnectsOnTheFirstSubscriptionWithKeyAndVersion)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    settle();
    EXPECT_EQ(server.tcpConnections(), 0) << "a channel alone does not connect";

    subscribe(channel);

    EXPECT_EQ(channel->status(), RealtimeChannelStatus::subscribed);
    ASSERT_EQ(server.requestURLs().size(), 1);
    const auto url = server.requestURLs().first();
    EXPECT_EQ(url.path(), QStringLiteral("/realtime/v1/websocket"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("apikey")), apiKey);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("vsn")), QStringLiteral("1.0.0"));
}

// Compares the whole join payload, so an added, missing or renamed field fails the test. It also
// fixes the defaults, because the broadcast options are left untouched and must be sent as false.
TEST_F(RealtimeTest, JoinCarriesTheChannelConfigAndTheAccessToken)
{
    auto client = makeClient();
    // Set before subscribing, so the token travels inside the join and needs no separate push.
    client->setAccessToken(QStringLiteral("token-1"));
    RealtimeChannelOptions options;
    options.isPrivate = true;
    options.presenceKey = QStringLiteral("user-1");
    auto channel = client->channel(QStringLiteral("doc:abc"), options);
    auto presence = channel->onPresence([](const auto&) { });
    subscribe(channel);

    const auto joins = server.frames(QStringLiteral("phx_join"));
    ASSERT_EQ(joins.size(), 1);
    EXPECT_EQ(joins[0].topic(), QStringLiteral("realtime:doc:abc"));
    EXPECT_FALSE(joins[0].ref().isEmpty());
    // A join starts a new reference, so its own ref doubles as the join ref that later frames on
    // the topic repeat.
    EXPECT_EQ(joins[0].joinRef(), joins[0].ref());
    const auto expected = QJsonDocument::fromJson(R"({
        "config": {
            "broadcast": {"ack": false, "self": false},
            "presence": {"key": "user-1", "enabled": true},
            "postgres_changes": [],
            "private": true
        },
        "access_token": "token-1"
    })").object();
    EXPECT_EQ(joins[0].payload(), expected);
}

// A refusal is an answer from the server, unlike a timeout, so asking again would not help. The
// subscription fails with the server's reason and the channel stays unsubscribed.
TEST_F(RealtimeTest, RefusedJoinFailsTheSubscription)
{
    server.refusedTopics.insert(QStringLiteral("realtime:doc:secret"), QStringLiteral("Unauthorized"));
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("doc:secret"));
    try {
        subscribe(channel);
        FAIL() << "the subscription should fail";
    } catch (const RealtimeError& error) {
        EXPECT_EQ(error.kind(), RealtimeError::Kind::refused);
        EXPECT_EQ(error.message(), QStringLiteral("Unauthorized"));
    }
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
    // 30 s is well beyond the 7 s rejoin delay, so a retry that had been scheduled would show up
    // as a second join.
    clock.advance(30s);
    settle();
    EXPECT_EQ(server.frames(QStringLiteral("phx_join")).size(), 1) << "a refused join is not retried";
}

// Heartbeats go out every 25 s. The clock stops at 24 s to show that none is early, and then each
// pass adds 1 s to reach a beat and 24 s to stop just short of the next: beats at 25, 50 and 75 s.
TEST_F(RealtimeTest, AnsweredHeartbeatsKeepTheConnection)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);

    clock.advance(24s);
    settle();
    EXPECT_TRUE(server.frames(QStringLiteral("heartbeat")).isEmpty());
    for (int beat = 1; beat <= 3; ++beat) {
        clock.advance(1s);
        ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("heartbeat")).size() == beat; }));
        // Gives the reply time to arrive before the clock moves on. A beat still unanswered when
        // the next one falls due would drop the connection.
        settle();
        clock.advance(24s);
    }
    const auto heartbeat = server.frames(QStringLiteral("heartbeat")).first();
    EXPECT_EQ(heartbeat.topic(), QStringLiteral("phoenix"));
    EXPECT_EQ(heartbeat.payload(), QJsonObject());
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(client->connectionState(), RealtimeClient::ConnectionState::connected);
}

// An unanswered heartbeat is noticed when the next one is due, so a dead connection is dropped 50
// s after connecting. The channel then recovers as after any other loss, with a 7 s delay and a
// new join on a new connection.
TEST_F(RealtimeTest, UnansweredHeartbeatDropsTheConnectionAndRejoins)
{
    server.answerHeartbeats = false;
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);

    clock.advance(25s);
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("heartbeat")).size() == 1; }));
    clock.advance(25s);
    // Read without polling, because the client drops the connection itself while the clock
    // advances. The server learns of it over the network, so its count is awaited below.
    EXPECT_EQ(client->connectionState(), RealtimeClient::ConnectionState::disconnected);
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::subscribing);
    ASSERT_TRUE(eventually([&] { return server.openConnections() == 0; }));

    clock.advance(7s);
    ASSERT_TRUE(eventually([&] { return channel->status() == RealtimeChannelStatus::subscribed; }));
    const auto joins = server.frames(QStringLiteral("phx_join"));
    ASSERT_EQ(joins.size(), 2);
    EXPECT_EQ(joins[1].connection, 2);
    EXPECT_NE(joins[1].joinRef(), joins[0].joinRef());
}

// The parameter picks how the connection ends: true for a close by the server, false for a dropped
// connection. Both must lead to the same recovery.
class ConnectionLossTest : public RealtimeTest, public ::testing::WithParamInterface<bool> { };

TEST_P(ConnectionLossTest, ReconnectsAfterTheDelayAndRejoinsEveryChannel)
{
    auto client = makeClient();
    auto first = client->channel(QStringLiteral("doc:a"));
    auto second = client->channel(QStringLiteral("presence:chat:c"));
    // This channel is never subscribed. It is there to show that a reconnect rejoins only the
    // channels that were in use.
    auto idle = client->channel(QStringLiteral("never-subscribed"));
    QList<RealtimeChannelStatus> statuses;
    // Serves as the context of the connection. It is declared after the list, so it is destroyed
    // first and disconnects the lambda before the list it writes to is gone.
    QObject receiver;
    QObject::connect(first.get(), &Supabase::RealtimeChannel::statusChanged, &receiver,
                     [&](RealtimeChannelStatus status) { statuses.append(status); });
    subscribe(first);
    subscribe(second);

    if (GetParam())
        server.closeConnections();
    else
        server.dropConnections();
    ASSERT_TRUE(eventually([&] { return first->status() == RealtimeChannelStatus::subscribing; }));
    EXPECT_EQ(second->status(), RealtimeChannelStatus::subscribing);

    // 6.9 s and then 0.1 s bracket the 7 s delay, so a reconnect that comes early fails here and a
    // late one fails in the wait below.
    clock.advance(6900ms);
    settle();
    EXPECT_EQ(server.connectionCount(), 1) << "no reconnect before the delay";
    clock.advance(100ms);
    ASSERT_TRUE(eventually([&] {
        return first->status() == RealtimeChannelStatus::subscribed
            && second->status() == RealtimeChannelStatus::subscribed;
    }));
    EXPECT_EQ(server.connectionCount(), 2);
    QStringList rejoined;
    // Joins from the first connection are also in the list, so they are filtered out by connection
    // number. What remains must follow the order in which the channels were created.
    for (const auto& join : server.frames(QStringLiteral("phx_join"))) {
        if (join.connection == 2)
            rejoined.append(join.topic());
    }
    EXPECT_EQ(rejoined, (QStringList { QStringLiteral("realtime:doc:a"), QStringLiteral("realtime:presence:chat:c") }));
    EXPECT_EQ(idle->status(), RealtimeChannelStatus::unsubscribed);
    // The loss is reported as a return to subscribing. An unsubscribed entry in between would tell
    // users that the channel had given up.
    EXPECT_EQ(statuses, (QList<RealtimeChannelStatus> { RealtimeChannelStatus::subscribing, RealtimeChannelStatus::subscribed,
                                                         RealtimeChannelStatus::subscribing, RealtimeChannelStatus::subscribed }));
}

INSTANTIATE_TEST_SUITE_P(ServerCloseAndNetworkDrop, ConnectionLossTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "ServerClose" : "NetworkDrop"; });

// The reconnect delay stays at 7 s for each of the five attempts. Channels remain subscribing
// while attempts are left and become unsubscribed when the fifth fails.
TEST_F(RealtimeTest, GivesUpAfterFiveReconnectAttempts)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);
    // Set before the drop, so that the first reconnect attempt is already refused.
    server.refuseHandshakes = true;
    server.dropConnections();
    ASSERT_TRUE(eventually([&] { return client->connectionState() == RealtimeClient::ConnectionState::disconnected; }));

    for (int attempt = 1; attempt <= 5; ++attempt) {
        clock.advance(7s);
        // The original connection counts as one, so attempt 1 brings the total to 2 and attempt 5
        // brings it to 6.
        ASSERT_TRUE(eventually([&] { return server.tcpConnections() == 1 + attempt; })) << attempt;
        // The delay before the next attempt starts once this one has failed, so the clock must not
        // move on until the client is disconnected again.
        ASSERT_TRUE(eventually([&] { return client->connectionState() == RealtimeClient::ConnectionState::disconnected; }));
        EXPECT_EQ(channel->status(), attempt < 5 ? RealtimeChannelStatus::subscribing : RealtimeChannelStatus::unsubscribed);
    }
    clock.advance(60s);
    settle();
    EXPECT_EQ(server.tcpConnections(), 6) << "no attempt after the fifth";

    server.refuseHandshakes = false;
    // Giving up is not final: subscribing again starts a new connection without a new client or
    // channel.
    subscribe(channel);
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::subscribed) << "a new subscription connects again";
}

// A push that gets no reply fails after 10 s, here reached as 9 s + 1 s. Only that push fails: the
// channel stays joined, and the untrack that follows succeeds.
TEST_F(RealtimeTest, PushWithoutReplyTimesOut)
{
    server.answerPresence = false;
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);

    auto track = channel->track(QJsonObject { { QStringLiteral("state"), QStringLiteral("viewing") } });
    // Makes sure the push was really sent, so the timeout concerns a missing reply and not a
    // message still waiting to go out.
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("presence")).size() == 1; }));
    clock.advance(9s);
    clock.advance(1s);
    try {
        TestSupport::runTask(std::move(track), 5s);
        FAIL() << "the push should time out";
    } catch (const Supabase::NetworkError& error) {
        EXPECT_EQ(error.code(), Supabase::NetworkError::timedOut);
    }

    server.answerPresence = true;
    const auto reply = TestSupport::runTask(channel->untrack(), 5s);
    EXPECT_TRUE(reply.isOk());
}

// Callers can tell giving up from losing the network. Removing a channel ends its pending
// subscription with Cancelled, while a dropped connection ends an open push with a NetworkError.
TEST_F(RealtimeTest, AbandonedAndLostOperationsFailWithTheLibrarysKinds)
{
    auto client = makeClient();
    auto removed = client->channel(QStringLiteral("doc:gone"));
    auto joining = removed->subscribe(); // the client is still connecting
    // The removal is requested before the connection is up, so there is no join to wait for. The
    // subscription is cancelled, and the removal itself still completes normally.
    auto removal = client->removeChannel(removed);
    EXPECT_THROW(TestSupport::runTask(std::move(joining), 5s), Supabase::Cancelled);
    TestSupport::runTask(std::move(removal), 5s);

    server.answerPresence = false;
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);
    auto track = channel->track(QJsonObject());
    // The push must have reached the server before the drop, so that it fails as one awaiting its
    // reply.
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("presence")).size() == 1; }));
    server.dropConnections();
    try {
        TestSupport::runTask(std::move(track), 5s);
        FAIL() << "the push should fail with the connection";
    } catch (const Supabase::NetworkError& error) {
        EXPECT_EQ(error.code(), Supabase::NetworkError::networkConnectionLost);
    }
}

// The connection is kept for 50 s after the last channel goes, so that closing one channel and
// opening another soon after reuses it. Heartbeats are left out because the clock moves for
// minutes.
TEST_F(RealtimeTest, DisconnectsFiftySecondsAfterTheLastChannelIsRemoved)
{
    auto client = makeClient(withoutHeartbeats());
    auto first = client->channel(QStringLiteral("a"));
    auto second = client->channel(QStringLiteral("b"));
    subscribe(first);
    subscribe(second);

    TestSupport::runTask(client->removeChannel(first), 5s);
    // 60 s is longer than the 50 s limit, so the connection survives only because the second
    // channel still exists.
    clock.advance(60s);
    settle();
    EXPECT_EQ(server.openConnections(), 1) << "a channel is still held";

    TestSupport::runTask(client->removeChannel(second), 5s);
    clock.advance(30s);
    auto third = client->channel(QStringLiteral("c")); // a new channel cancels the pending disconnect
    // 30 s + 30 s is past the 50 s limit counted from the removal, so the connection would be
    // closed by now if the new channel had not stopped the countdown. That channel need not be
    // subscribed for this.
    clock.advance(30s);
    settle();
    EXPECT_EQ(server.openConnections(), 1);

    TestSupport::runTask(client->removeChannel(third), 5s);
    // The countdown starts from zero at this removal. At 49.9 s the connection must still be open,
    // and the last 0.1 s closes it.
    clock.advance(49'900ms);
    settle();
    EXPECT_EQ(server.openConnections(), 1);
    clock.advance(100ms);
    EXPECT_EQ(client->connectionState(), RealtimeClient::ConnectionState::disconnected);
    ASSERT_TRUE(eventually([&] { return server.openConnections() == 0; }));
}

// A new token reaches joined channels as an access_token push and replaces the one used in later
// joins. The channel that was never subscribed must not get a push.
TEST_F(RealtimeTest, TokenRefreshIsPushedToEveryJoinedChannelAndUsedForRejoins)
{
    auto client = makeClient();
    client->setAccessToken(QStringLiteral("token-1"));
    auto first = client->channel(QStringLiteral("doc:a"));
    auto second = client->channel(QStringLiteral("doc:b"));
    auto notJoined = client->channel(QStringLiteral("doc:c"));
    subscribe(first);
    subscribe(second);

    client->setAccessToken(QStringLiteral("token-2"));
    // Repeats the same token on purpose. Two joined channels should give two pushes, while sending
    // it again would give four.
    client->setAccessToken(QStringLiteral("token-2"));
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("access_token")).size() == 2; }));
    settle();
    const auto pushes = server.frames(QStringLiteral("access_token"));
    ASSERT_EQ(pushes.size(), 2) << "an unchanged token is not sent again";
    const auto joins = server.frames(QStringLiteral("phx_join"));
    for (int index = 0; index < 2; ++index) {
        EXPECT_EQ(pushes[index].topic(), joins[index].topic());
        // The push must carry the reference of the channel's current join, which is how the server
        // ties it to that join.
        EXPECT_EQ(pushes[index].joinRef(), joins[index].joinRef());
        EXPECT_EQ(pushes[index].payload(), (QJsonObject { { QStringLiteral("access_token"), QStringLiteral("token-2") } }));
    }

    server.dropConnections();
    ASSERT_TRUE(eventually([&] { return first->status() == RealtimeChannelStatus::subscribing; }));
    clock.advance(7s);
    // Two first joins and two rejoins make four, so index 3 is a join made after the drop. It must
    // carry the new token, not the one the channel first joined with.
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("phx_join")).size() == 4; }));
    EXPECT_EQ(server.frames(QStringLiteral("phx_join"))[3].payload().value(QStringLiteral("access_token")).toString(),
              QStringLiteral("token-2"));
}

// The join already sent carries the old token, and the channel is not joined yet when the token
// changes. The new one must be remembered and pushed after the join succeeds, or the server would
// go on using the old one.
TEST_F(RealtimeTest, TokenRefreshedDuringTheJoinIsSentOnceJoined)
{
    server.holdJoins = true;
    auto client = makeClient();
    client->setAccessToken(QStringLiteral("token-1"));
    RealtimeChannelOptions options;
    options.isPrivate = true;
    auto channel = client->channel(QStringLiteral("doc:a"), options);
    auto joined = channel->subscribe();
    // Without this wait the token could change before the join is built. The join would then carry
    // the new token and no push would be needed.
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("phx_join")).size() == 1; }));
    client->setAccessToken(QStringLiteral("token-2"));
    server.releaseHeldJoins();
    TestSupport::runTask(std::move(joined), 5s);
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("access_token")).size() == 1; }));
    EXPECT_EQ(server.frames(QStringLiteral("access_token"))[0].payload().value(QStringLiteral("access_token")),
              QStringLiteral("token-2"));
}

// An explicit disconnect differs from a lost connection. Channels become unsubscribed at once,
// open pushes are cancelled and no reconnect is scheduled, but the channels stay registered and
// can subscribe again.
TEST_F(RealtimeTest, DisconnectEndsTheConnectionUntilTheNextSubscription)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);

    // Not awaited, so the push is still open when the client disconnects.
    auto push = channel->track(QJsonObject());
    server.answerPresence = false;
    client->disconnect();
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
    EXPECT_THROW(TestSupport::runTask(std::move(push), 5s), Supabase::Cancelled) << "a push in flight is abandoned";
    ASSERT_TRUE(eventually([&] { return server.openConnections() == 0; }));
    // Far longer than the 7 s reconnect delay, so a reconnect left scheduled would have raised the
    // connection count.
    clock.advance(60s);
    settle();
    EXPECT_EQ(server.tcpConnections(), 1) << "no reconnect after a disconnect";
    EXPECT_EQ(client->channels().size(), 1);

    subscribe(channel);
    EXPECT_EQ(server.connectionCount(), 2);
}

} // namespace
} // namespace RealtimeTesting

namespace RealtimeTesting {
namespace {

// Covers two lifetime rules. A callback may cancel its own subscription and remove its channel
// while it is being called, and a channel still held after its client is destroyed must fail with
// an error when used.
TEST_F(RealtimeTest, CallbacksMayRemoveTheirChannelAndChannelsOutliveTheirClient)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("doc:a"));
    std::optional<Supabase::RealtimeSubscription> token;
    // The callback cannot await the removal, so it stores the task here. The test then finishes it
    // from outside the callback.
    std::optional<QCoro::Task<>> removal;
    token = channel->onBroadcast(QStringLiteral("signal"), [&](const auto&) {
        // The token is the handle of the callback that is running, so delivery must cope with its
        // own entry being cancelled partway through.
        token.reset();
        removal = client->removeChannel(channel);
    });
    subscribe(channel);
    server.sendToTopic(QStringLiteral("realtime:doc:a"), QStringLiteral("broadcast"),
                       QJsonObject { { QStringLiteral("event"), QStringLiteral("signal") } });
    ASSERT_TRUE(eventually([&] { return removal.has_value(); }));
    TestSupport::runTask(std::move(*removal), 5s);
    EXPECT_TRUE(channel->isRemoved());

    auto kept = client->channel(QStringLiteral("doc:b"));
    subscribe(kept);
    // The test still holds the channel, so destroying the client does not destroy it. The channel
    // must already be unsubscribed when the reset returns, since no later event from the client
    // could change it.
    client.reset();
    EXPECT_EQ(kept->status(), RealtimeChannelStatus::unsubscribed);
    try {
        TestSupport::runTask(kept->subscribe(), 5s);
        FAIL() << "a channel without its client cannot join";
    } catch (const RealtimeError& error) {
        EXPECT_EQ(error.kind(), RealtimeError::Kind::disconnected);
    }
    EXPECT_THROW(TestSupport::runTask(kept->broadcast(QStringLiteral("update"), {}), 5s), RealtimeError);
}

} // namespace
} // namespace RealtimeTesting
