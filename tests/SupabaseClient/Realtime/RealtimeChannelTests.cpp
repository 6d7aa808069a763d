/*
 * Runs realtime channels against a scripted server and checks both what the callbacks receive and
 * which frames go out. A typical test makes a client from the fixture, registers callbacks,
 * subscribes, then sends through a second client or injects frames from the server. Callbacks are
 * registered before subscribing where Postgres feeds are involved, because the feeds travel in the
 * join. Outcomes that arrive over the socket are polled with eventually, while settle comes before
 * checks that nothing more happened. Retry and timeout tests move the fixture's clock by hand, so
 * the exact delays matter.
 */
#include "tests/SupabaseClient/Realtime/RealtimeTestFixture.h"

#include <QJsonArray>
#include <QThread>

namespace RealtimeTesting {
namespace {

using Supabase::PostgresChange;
using Supabase::PostgresChangeEvent;
using Supabase::PostgresChangeFilter;
using Supabase::RealtimeBroadcast;
using Supabase::RealtimeChannelOptions;
using Supabase::RealtimeError;
using Supabase::RealtimePresenceChange;

// Insertion replaces, so a repeated key keeps its last value. The result converts to QJsonValue,
// which lets calls nest to build whole frame payloads.
QJsonObject object(std::initializer_list<QPair<QString, QJsonValue>> entries)
{
    QJsonObject result;
    for (const auto& [key, value] : entries)
        result.insert(key, value);
    return result;
}

// The second lookup passes options and the first does not, yet both must return the same channel,
// because channels are shared by topic. A status change or removal through one handle is therefore
// seen through the other.
TEST_F(RealtimeTest, TwoUsersOfOneTopicShareOneChannel)
{
    auto client = makeClient();
    auto audience = client->channel(QStringLiteral("doc:x"));
    auto session = client->channel(QStringLiteral("doc:x"), RealtimeChannelOptions { .presenceKey = QStringLiteral("u") });
    ASSERT_EQ(audience, session);
    EXPECT_EQ(client->channels().size(), 1);

    int audienceCalls = 0;
    int sessionCalls = 0;
    auto audienceToken = audience->onBroadcast(QStringLiteral("update"), [&](const RealtimeBroadcast&) { ++audienceCalls; });
    auto sessionToken = session->onBroadcast(QStringLiteral("update"), [&](const RealtimeBroadcast&) { ++sessionCalls; });
    // This task stays pending while the second user subscribes. Both subscriptions must complete
    // from the single phx_join counted below.
    auto first = audience->subscribe();
    subscribe(session);
    TestSupport::runTask(std::move(first), 5s);
    EXPECT_EQ(server.frames(QStringLiteral("phx_join")).size(), 1) << "the topic is joined once";

    // The sender is a separate client because a channel does not get its own broadcasts back
    // unless broadcastSelf is set.
    auto other = makeClient();
    auto sender = other->channel(QStringLiteral("doc:x"));
    subscribe(sender);
    TestSupport::runTask(sender->broadcast(QStringLiteral("update"), {}), 5s);
    ASSERT_TRUE(eventually([&] { return audienceCalls == 1 && sessionCalls == 1; }));

    audienceToken.cancel();
    TestSupport::runTask(sender->broadcast(QStringLiteral("update"), {}), 5s);
    // Waiting for the session's second call proves that the broadcast arrived, so the audience
    // count staying at 1 means the callback was skipped and not merely late.
    ASSERT_TRUE(eventually([&] { return sessionCalls == 2; }));
    EXPECT_EQ(audienceCalls, 1) << "a cancelled callback is not called";

    TestSupport::runTask(client->removeChannel(audience), 5s);
    EXPECT_EQ(session->status(), RealtimeChannelStatus::unsubscribed) << "removing it in one place affects the other";
    // Both old handles are still held here, so the new channel cannot share their address and the
    // comparison is meaningful.
    EXPECT_NE(client->channel(QStringLiteral("doc:x")), session) << "a removed topic gets a new channel";
}

// The name becomes part of the test name, so it may hold only letters and digits. The two flags
// are copied into the sender's channel options.
struct EchoCase {
    const char* name;
    bool self;
    bool ack;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure.
// Without it the struct would be shown as raw bytes.
[[maybe_unused]] void PrintTo(const EchoCase& echo, std::ostream* out)
{
    *out << echo.name;
}

class BroadcastEchoTest : public RealtimeTest, public ::testing::WithParamInterface<EchoCase> { };

// Alice sends one broadcast under each combination of settings. Bob must get it exactly once each
// time, and Alice gets it back only when self is on. The send task must succeed with or without
// ack, so callers can await it the same way in both modes.
TEST_P(BroadcastEchoTest, FollowsTheSelfAndAckSettings)
{
    const auto param = GetParam();
    auto alice = makeClient();
    auto bob = makeClient();
    RealtimeChannelOptions options;
    options.broadcastSelf = param.self;
    options.broadcastAck = param.ack;
    auto aliceChannel = alice->channel(QStringLiteral("doc:room"), options);
    auto bobChannel = bob->channel(QStringLiteral("doc:room"));
    QList<RealtimeBroadcast> aliceGot;
    QList<RealtimeBroadcast> bobGot;
    const auto testThread = QThread::currentThread();
    // Each callback ANDs its own result into the flag, so a single call on another thread leaves
    // it false for good.
    bool onOwnThread = true;
    // The "*" name matches any event, so Alice's list would also reveal an echo under an
    // unexpected name.
    auto aliceToken = aliceChannel->onBroadcast(QStringLiteral("*"), [&](const RealtimeBroadcast& b) {
        onOwnThread = onOwnThread && QThread::currentThread() == testThread;
        aliceGot.append(b);
    });
    auto bobToken = bobChannel->onBroadcast(QStringLiteral("update"), [&](const RealtimeBroadcast& b) {
        onOwnThread = onOwnThread && QThread::currentThread() == testThread;
        bobGot.append(b);
    });
    // Nothing sends "signal", so a call here means that callbacks are not being filtered by event
    // name.
    auto bobSignals = bobChannel->onBroadcast(QStringLiteral("signal"), [&](const RealtimeBroadcast&) { FAIL(); });
    subscribe(aliceChannel);
    subscribe(bobChannel);

    const auto payload = object({ { QStringLiteral("u"), QStringLiteral("AQID") } });
    const auto reply = TestSupport::runTask(aliceChannel->broadcast(QStringLiteral("update"), payload), 5s);
    EXPECT_TRUE(reply.isOk());

    ASSERT_TRUE(eventually([&] { return bobGot.size() == 1; }));
    // Bob's copy may arrive before an echo to Alice, so the counts are read only after further
    // messages have had time to come in.
    settle();
    EXPECT_EQ(bobGot[0].event, QStringLiteral("update"));
    EXPECT_EQ(bobGot[0].payload.toObject(), payload);
    EXPECT_EQ(aliceGot.size(), param.self ? 1 : 0);
    EXPECT_TRUE(onOwnThread);
    // On the wire the caller's payload is nested one level down, beside the type and event name.
    // Bob's callback receives only the inner part.
    const auto sent = server.frames(QStringLiteral("broadcast")).first();
    EXPECT_EQ(sent.payload(), object({ { QStringLiteral("type"), QStringLiteral("broadcast") },
                                       { QStringLiteral("event"), QStringLiteral("update") },
                                       { QStringLiteral("payload"), payload } }));
}

// The generator supplies the last part of the name, as in
// Settings/BroadcastEchoTest.FollowsTheSelfAndAckSettings/SelfAndAck.
INSTANTIATE_TEST_SUITE_P(Settings, BroadcastEchoTest,
                         ::testing::Values(EchoCase { "NoSelfNoAck", false, false }, EchoCase { "Self", true, false },
                                           EchoCase { "Ack", false, true }, EchoCase { "SelfAndAck", true, true }),
                         [](const ::testing::TestParamInfo<EchoCase>& param) { return param.param.name; });

// Follows one presence key through its whole life as seen by Bob: present in the initial state,
// replaced by a new track, then gone. Each stage must give exactly one change, so the list grows
// from 1 to 2 to 3 and the index picks out the stage.
TEST_F(RealtimeTest, PresenceIsKeptFromStateAndDiffs)
{
    auto alice = makeClient();
    auto bob = makeClient();
    const auto topic = QStringLiteral("presence:chat:c1");
    auto aliceChannel = alice->channel(topic, RealtimeChannelOptions { .presenceKey = QStringLiteral("alice"), .isPrivate = true });
    auto bobChannel = bob->channel(topic, RealtimeChannelOptions { .presenceKey = QStringLiteral("bob"), .isPrivate = true });
    QList<RealtimePresenceChange> bobChanges;
    auto aliceToken = aliceChannel->onPresence([](const auto&) { });
    auto bobToken = bobChannel->onPresence([&](const RealtimePresenceChange& change) { bobChanges.append(change); });

    // Alice tracks before Bob joins, so Bob first learns of her from the full state and not from a
    // diff. The state is still reported as a change with joins.
    subscribe(aliceChannel);
    TestSupport::runTask(aliceChannel->track(object({ { QStringLiteral("state"), QStringLiteral("viewing") } })), 5s);

    subscribe(bobChannel); // the state brings alice
    ASSERT_TRUE(eventually([&] { return bobChannel->presenceState().contains(QStringLiteral("alice")); }));
    ASSERT_EQ(bobChanges.size(), 1);
    EXPECT_EQ(bobChanges[0].joins.value(QStringLiteral("alice")).first().state,
              object({ { QStringLiteral("state"), QStringLiteral("viewing") } }));

    // A new track replaces alice's presence: one diff with a join and a leave.
    TestSupport::runTask(aliceChannel->track(object({ { QStringLiteral("state"), QStringLiteral("editing") } })), 5s);
    ASSERT_TRUE(eventually([&] { return bobChanges.size() == 2; }));
    EXPECT_EQ(bobChanges[1].joins.value(QStringLiteral("alice")).first().state.value(QStringLiteral("state")),
              QStringLiteral("editing"));
    EXPECT_EQ(bobChanges[1].leaves.value(QStringLiteral("alice")).first().state.value(QStringLiteral("state")),
              QStringLiteral("viewing"));
    // The diff both adds and removes an entry under the same key. Only the new entry may remain:
    // two would mean the leave was ignored, and none would mean it removed the whole key.
    ASSERT_EQ(bobChannel->presenceState().value(QStringLiteral("alice")).size(), 1);
    EXPECT_EQ(bobChannel->presenceState().value(QStringLiteral("alice")).first().state.value(QStringLiteral("state")),
              QStringLiteral("editing"));

    TestSupport::runTask(alice->removeChannel(aliceChannel), 5s);
    ASSERT_TRUE(eventually([&] { return bobChanges.size() == 3; }));
    EXPECT_TRUE(bobChanges[2].leaves.contains(QStringLiteral("alice")));
    // Alice's key held one entry, so its leave must remove the key itself and not keep it with an
    // empty list.
    EXPECT_TRUE(bobChannel->presenceState().isEmpty());
}

// A diff only makes sense on top of a full state. One that arrives early must be held, without
// calling the callback, and applied once the state is there.
TEST_F(RealtimeTest, PresenceDiffsBeforeTheStateWaitForIt)
{
    // Turns off the server's own presence_state message, so the test decides when the state
    // arrives relative to the diff.
    server.sendPresenceState = false;
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    QList<RealtimePresenceChange> changes;
    auto token = channel->onPresence([&](const RealtimePresenceChange& change) { changes.append(change); });
    subscribe(channel);

    // Builds one presence entry. Its phx_ref tells entries under the same key apart, so the two
    // entries here get different values.
    const auto meta = [](const char* ref, const char* state) {
        return object({ { QStringLiteral("phx_ref"), QString::fromLatin1(ref) },
                        { QStringLiteral("state"), QString::fromLatin1(state) } });
    };
    // The protocol wraps the entries of a key in a "metas" array, even when there is only one.
    const auto entry = [](const QJsonObject& m) { return object({ { QStringLiteral("metas"), QJsonArray { m } } }); };
    server.sendToTopic(QStringLiteral("realtime:room"), QStringLiteral("presence_diff"),
                       object({ { QStringLiteral("joins"), object({ { QStringLiteral("b"), entry(meta("2", "editing")) } }) },
                                { QStringLiteral("leaves"), QJsonObject() } }));
    settle();
    EXPECT_TRUE(changes.isEmpty());
    server.sendToTopic(QStringLiteral("realtime:room"), QStringLiteral("presence_state"),
                       object({ { QStringLiteral("a"), entry(meta("1", "viewing")) } }));
    // One injected state and one held diff give two changes, in that order: first a from the
    // state, then b from the diff. Since the diff is applied second, the state, which lists only
    // a, does not wipe out b.
    ASSERT_TRUE(eventually([&] { return changes.size() == 2; }));
    EXPECT_EQ(changes[0].joins.keys(), QStringList { QStringLiteral("a") });
    EXPECT_EQ(changes[1].joins.keys(), QStringList { QStringLiteral("b") });
    EXPECT_EQ(channel->presenceState().keys(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

// Two feeds watch the same table and event and differ only in their filter. The table and event of
// a change therefore cannot tell them apart, and the ids assigned in the join reply have to.
TEST_F(RealtimeTest, PostgresChangesAreRoutedByTheIdsOfTheJoinReply)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("ios-chat-list-o1-ABCD1234"));
    QList<QString> got;
    // The prefix added to each body records which callback ran, so one list shows both the routing
    // and the order.
    auto first = channel->onPostgresChanges(
        { PostgresChangeEvent::insert, QStringLiteral("public"), QStringLiteral("messages"), QStringLiteral("org_id=eq.o1") },
        [&](const PostgresChange& change) { got.append(QStringLiteral("o1:") + change.record.value(QStringLiteral("body")).toString()); });
    auto second = channel->onPostgresChanges(
        { PostgresChangeEvent::insert, QStringLiteral("public"), QStringLiteral("messages"), QStringLiteral("org_id=eq.o2") },
        [&](const PostgresChange& change) {
            got.append(QStringLiteral("o2:") + change.record.value(QStringLiteral("body")).toString());
            EXPECT_EQ(change.type, PostgresChangeEvent::insert);
            EXPECT_EQ(change.table, QStringLiteral("messages"));
            EXPECT_EQ(change.commitTimestamp, QStringLiteral("2026-12-18T10:00:00.123456Z"));
        });
    // An empty filter asks for all rows of the table, and the "all" event covers inserts, updates
    // and deletes.
    auto reactions = channel->onPostgresChanges(
        { PostgresChangeEvent::all, QStringLiteral("public"), QStringLiteral("message_reactions"), {} },
        [&](const PostgresChange& change) { got.append(QStringLiteral("reaction:") + postgresChangeEventText(change.type)); });
    subscribe(channel);
    // Feeds are sent to the server as part of the join, so one added after subscribing could not
    // take effect. The call throws at once instead of returning a token that would stay silent.
    EXPECT_THROW(auto late = channel->onPostgresChanges({}, [](const auto&) { }), std::logic_error);

    // Feeds must appear in the join in the order they were registered, so index 1 is the o2 feed.
    const auto joinFeeds = server.frames(QStringLiteral("phx_join"))[0].payload()[QStringLiteral("config")]
                               .toObject()[QStringLiteral("postgres_changes")].toArray();
    ASSERT_EQ(joinFeeds.size(), 3);
    EXPECT_EQ(joinFeeds[1].toObject(), object({ { QStringLiteral("event"), QStringLiteral("INSERT") },
                                                { QStringLiteral("schema"), QStringLiteral("public") },
                                                { QStringLiteral("table"), QStringLiteral("messages") },
                                                { QStringLiteral("filter"), QStringLiteral("org_id=eq.o2") } }));

    const auto topic = QStringLiteral("realtime:ios-chat-list-o1-ABCD1234");
    // This row has org_id o2, so it must produce "o2:hi" and no "o1:hi", although the o1 feed
    // watches the same table.
    server.sendPostgresChange(topic, object({ { QStringLiteral("type"), QStringLiteral("INSERT") },
                                              { QStringLiteral("schema"), QStringLiteral("public") },
                                              { QStringLiteral("table"), QStringLiteral("messages") },
                                              { QStringLiteral("commit_timestamp"), QStringLiteral("2026-12-18T10:00:00.123456Z") },
                                              { QStringLiteral("record"), object({ { QStringLiteral("org_id"), QStringLiteral("o2") },
                                                                                   { QStringLiteral("body"), QStringLiteral("hi") } }) } }));
    // A delete carries old_record and no record. The callback sees the actual type, so the entry
    // reads "reaction:DELETE" although the feed was registered for all events.
    server.sendPostgresChange(topic, object({ { QStringLiteral("type"), QStringLiteral("DELETE") },
                                              { QStringLiteral("schema"), QStringLiteral("public") },
                                              { QStringLiteral("table"), QStringLiteral("message_reactions") },
                                              { QStringLiteral("old_record"), object({ { QStringLiteral("id"), 7 } }) } }));
    ASSERT_TRUE(eventually([&] { return got.size() == 2; }));
    settle();
    EXPECT_EQ(got, (QList<QString> { QStringLiteral("o2:hi"), QStringLiteral("reaction:DELETE") }));
}

// A matching id is not enough for delivery: the event type must also fit the feed. Both messages
// carry the feed's id, and only the insert may reach the callback.
TEST_F(RealtimeTest, UpdateIsNotDeliveredToAnInsertOnlyFeed)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("feeds"));
    int calls = 0;
    auto inserts = channel->onPostgresChanges({ PostgresChangeEvent::insert, QStringLiteral("public"), QStringLiteral("t"), {} },
                                              [&](const auto&) { ++calls; });
    // Echoes the requested feed with an id added. Keeping the other fields as requested matters,
    // because a reply that differs from the request fails the subscription.
    server.postgresFeedsReply = [](const QJsonArray& requested) {
        auto feed = requested[0].toObject();
        feed.insert(QStringLiteral("id"), 77);
        return QJsonArray { feed };
    };
    subscribe(channel);
    // The UPDATE goes first and the INSERT acts as a marker. Once the insert has been counted, the
    // update has already been handled, so a wrongly delivered one would make the count 2.
    for (const auto* type : { "UPDATE", "INSERT" }) {
        server.sendToTopic(QStringLiteral("realtime:feeds"), QStringLiteral("postgres_changes"),
                           object({ { QStringLiteral("ids"), QJsonArray { 77 } },
                                    { QStringLiteral("data"), object({ { QStringLiteral("type"), QString::fromLatin1(type) },
                                                                       { QStringLiteral("schema"), QStringLiteral("public") },
                                                                       { QStringLiteral("table"), QStringLiteral("t") } }) } }));
    }
    ASSERT_TRUE(eventually([&] { return calls == 1; }));
    settle();
    EXPECT_EQ(calls, 1);
}

// The reply has the right number of feeds but names the table "other" where "messages" was
// requested. Ids taken from such a reply could route changes to the wrong callback, so the
// subscription fails and the channel ends unsubscribed.
TEST_F(RealtimeTest, MismatchedFeedsInTheJoinReplyFailTheSubscription)
{
    server.postgresFeedsReply = [](const QJsonArray&) {
        return QJsonArray { QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("event"), QStringLiteral("*") },
                                          { QStringLiteral("schema"), QStringLiteral("public") },
                                          { QStringLiteral("table"), QStringLiteral("other") } } };
    };
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("feeds"));
    auto feed = channel->onPostgresChanges({ PostgresChangeEvent::all, QStringLiteral("public"), QStringLiteral("messages"), {} },
                                           [](const auto&) { });
    // The error's kind has to be inspected, which EXPECT_THROW does not allow. FAIL catches the
    // case where nothing is thrown.
    try {
        subscribe(channel);
        FAIL() << "the subscription should fail";
    } catch (const RealtimeError& error) {
        EXPECT_EQ(error.kind(), RealtimeError::Kind::bindingsMismatch);
    }
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
}

// Reduces the frames of one topic to a list of event names that can be compared in a single check.
// A broadcast also gets the "n" value of its payload, so one sent with n = 2 becomes "broadcast:2"
// and its position can be verified.
QStringList eventsOn(const QList<Frame>& frames, const QString& topic)
{
    QStringList events;
    for (const auto& frame : frames) {
        if (frame.topic() != topic)
            continue;
        auto event = frame.event();
        if (event == QStringLiteral("broadcast"))
            event += QStringLiteral(":") + frame.payload()[QStringLiteral("payload")].toObject()[QStringLiteral("n")].toString();
        events.append(event);
    }
    return events;
}

// A caller may send its last updates and remove the channel without awaiting each send. The leave
// must come after those broadcasts, because the server would not accept them once the topic is
// left.
TEST_F(RealtimeTest, BroadcastsSentJustBeforeRemovalGoOutInOrder)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("doc:z"));
    subscribe(channel);
    // Each task is dropped at the end of its loop pass without being awaited, and the frame must
    // still be sent.
    for (const auto* n : { "1", "2", "3" })
        auto sent = channel->broadcast(QStringLiteral("update"), object({ { QStringLiteral("n"), QString::fromLatin1(n) } }));
    TestSupport::runTask(client->removeChannel(channel), 5s);
    EXPECT_EQ(eventsOn(server.frames(), QStringLiteral("realtime:doc:z")),
              (QStringList { QStringLiteral("phx_join"), QStringLiteral("broadcast:1"), QStringLiteral("broadcast:2"),
                             QStringLiteral("broadcast:3"), QStringLiteral("phx_leave") }));
    EXPECT_TRUE(channel->isRemoved());
    // Removal is final for this object. Sending on it fails through the returned task with an
    // error, and nothing is queued.
    EXPECT_THROW(TestSupport::runTask(channel->broadcast(QStringLiteral("update"), {}), 5s), RealtimeError);
}

// Broadcasts made before the join is answered have to wait, and a removal requested meanwhile must
// wait behind them. Once the join is released, the order is join, both broadcasts, leave.
TEST_F(RealtimeTest, BroadcastsMadeWhileJoiningGoOutBeforeTheLeave)
{
    server.holdJoins = true;
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("doc:z"));
    auto joined = channel->subscribe();
    // The join must have reached the server before the removal is requested. If the client were
    // still connecting, removal would cancel the subscription instead.
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("phx_join")).size() == 1; }));
    auto first = channel->broadcast(QStringLiteral("update"), object({ { QStringLiteral("n"), QStringLiteral("1") } }));
    auto second = channel->broadcast(QStringLiteral("awareness"), object({ { QStringLiteral("n"), QStringLiteral("2") } }));
    auto removed = client->removeChannel(channel);
    // The status changes as soon as removal is requested, although the leave cannot be sent until
    // the join is answered.
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribing);

    server.releaseHeldJoins();
    TestSupport::runTask(std::move(removed), 5s);
    // The join did succeed, so its task completes normally even though the channel has been
    // removed by then.
    TestSupport::runTask(std::move(joined), 5s);
    EXPECT_TRUE(TestSupport::runTask(std::move(first), 5s).isOk());
    EXPECT_TRUE(TestSupport::runTask(std::move(second), 5s).isOk());
    EXPECT_EQ(eventsOn(server.frames(), QStringLiteral("realtime:doc:z")),
              (QStringList { QStringLiteral("phx_join"), QStringLiteral("broadcast:1"), QStringLiteral("broadcast:2"),
                             QStringLiteral("phx_leave") }));
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
}

// Each join attempt waits 10 s for an answer and then pauses 7 s before the next. After the first
// attempt and five retries the subscription fails, which is 5 × 17 s + 10 s = 95 s of clock time.
TEST_F(RealtimeTest, UnansweredJoinIsRetriedThenFails)
{
    server.answerJoins = false;
    // Heartbeats are due every 25 s and would fall inside the 95 s this test covers, so they are
    // kept out of it.
    auto client = makeClient(withoutHeartbeats());
    auto channel = client->channel(QStringLiteral("room"));
    auto joined = channel->subscribe();
    ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("phx_join")).size() == 1; }));
    for (int retry = 1; retry <= 5; ++retry) {
        // The clock moves in two steps because the 7 s pause is started by the timeout at 10 s. A
        // single jump of 17 s would not show the two timers running one after the other.
        clock.advance(10s);
        clock.advance(7s);
        ASSERT_TRUE(eventually([&] { return server.frames(QStringLiteral("phx_join")).size() == 1 + retry; })) << retry;
        EXPECT_EQ(channel->status(), RealtimeChannelStatus::subscribing);
    }
    // This is the timeout of the sixth join. No retries are left, so it ends the subscription and
    // not just the attempt.
    clock.advance(10s);
    try {
        TestSupport::runTask(std::move(joined), 5s);
        FAIL() << "the subscription should time out";
    } catch (const Supabase::NetworkError& error) {
        EXPECT_EQ(error.code(), Supabase::NetworkError::timedOut);
    }
    EXPECT_EQ(channel->status(), RealtimeChannelStatus::unsubscribed);
    settle();
    // A late answer to an abandoned join could leave the server believing that the channel is
    // joined, so a leave follows every timeout, including the last: 1 + 5 = 6.
    EXPECT_EQ(server.frames(QStringLiteral("phx_leave")).size(), 6) << "each timed-out join is left";
}

// A phx_error concerns one channel and not the socket. The channel goes back to subscribing and
// joins again after 7 s over the same connection.
TEST_F(RealtimeTest, ChannelErrorFromTheServerRejoinsAfterTheDelay)
{
    auto client = makeClient();
    auto channel = client->channel(QStringLiteral("room"));
    subscribe(channel);
    const auto joinRef = server.frames(QStringLiteral("phx_join"))[0].joinRef();
    server.sendToTopic(QStringLiteral("realtime:room"), QStringLiteral("phx_error"), {});
    ASSERT_TRUE(eventually([&] { return channel->status() == RealtimeChannelStatus::subscribing; }));
    clock.advance(7s);
    ASSERT_TRUE(eventually([&] { return channel->status() == RealtimeChannelStatus::subscribed; }));
    const auto joins = server.frames(QStringLiteral("phx_join"));
    ASSERT_EQ(joins.size(), 2);
    // A new join reference separates the new join from the failed one, so messages that belong to
    // the old join can be told apart.
    EXPECT_NE(joins[1].joinRef(), joinRef);
    EXPECT_EQ(joins[1].connection, 1);
}

} // namespace
} // namespace RealtimeTesting
