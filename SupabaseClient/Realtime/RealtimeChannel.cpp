/*
 * Runs one channel's life as a small state machine: join, buffered pushes, delivery of incoming
 * events, leave and rejoin. The public coroutines delegate to start… methods that do the work and
 * return a Pending, which the coroutine then awaits. m_wantJoined holds what the users asked for,
 * while m_status, m_joinInFlight and m_joinRef hold how far the current join has got. The client
 * drives the rest through reply handlers, handleMessage() and the connection… methods. User
 * callbacks and status slots can call back in, so state is updated before they run and several
 * methods hold a shared_ptr to the channel meanwhile.
 */
#include "SupabaseClient/Realtime/RealtimeChannel.h"

#include "SupabaseClient/Realtime/RealtimeClient.h"

#include <QJsonArray>

#include <algorithm>
#include <stdexcept>

namespace Supabase {

namespace {

using Internal::Pending;
using Internal::ReplyOutcome;

std::exception_ptr errorPtr(RealtimeError::Kind kind, const QString& message)
{
    return std::make_exception_ptr(RealtimeError(kind, message));
}

std::exception_ptr timedOut(const QString& message)
{
    return std::make_exception_ptr(NetworkError(NetworkError::timedOut, message));
}

std::exception_ptr cancelled()
{
    return std::make_exception_ptr(Cancelled());
}

// Picks the most specific text the server gave: "reason", then "message", then a response that is
// itself text, then a fixed sentence. A response that is not an object reads as an empty object,
// so the loop simply finds nothing.
QString refusalText(const QJsonValue& response)
{
    const auto object = response.toObject();
    for (const auto& key : { QStringLiteral("reason"), QStringLiteral("message") }) {
        if (object.value(key).isString())
            return object.value(key).toString();
    }
    if (response.isString())
        return response.toString();
    return QStringLiteral("the server refused the request");
}

// Absent, null and empty texts are the same filter value.
bool sameFilterText(const QJsonValue& server, const QString& client)
{
    return server.toString() == client;
}

// Case does not matter here. Text that matches no event gives nullopt, which
// deliverPostgresChange() takes as a reason to drop the frame.
std::optional<PostgresChangeEvent> eventFromText(const QString& text)
{
    for (const auto event : { PostgresChangeEvent::all, PostgresChangeEvent::insert, PostgresChangeEvent::update,
                              PostgresChangeEvent::remove }) {
        if (text.compare(postgresChangeEventText(event), Qt::CaseInsensitive) == 0)
            return event;
    }
    return std::nullopt;
}

// The delivery loops walk a copy of a binding list and ask this about the live list before each
// call, so a callback unregistered by an earlier one in the same round is not called any more.
template <class Bindings>
bool isRegistered(const Bindings& bindings, quint64 id)
{
    return std::any_of(bindings.begin(), bindings.end(), [id](const auto& binding) { return binding.id == id; });
}

// Removing an id that is no longer in the list does nothing.
template <class Bindings>
void unregister(Bindings& bindings, quint64 id)
{
    bindings.erase(std::remove_if(bindings.begin(), bindings.end(),
                                  [id](const auto& binding) { return binding.id == id; }),
                   bindings.end());
}

} // namespace

// The channel has to be owned by a std::shared_ptr, because the reply handlers and subscription
// tokens use weak_from_this() and several methods use shared_from_this(). The private Key type
// reserves this public constructor for RealtimeClient.
RealtimeChannel::RealtimeChannel(Key, RealtimeClient* client, QString topic, RealtimeChannelOptions options)
    : m_client(client)
    , m_topic(std::move(topic))
    , m_options(std::move(options))
{
}

// Settles whoever still waits: joins and buffered pushes fail as cancelled, while leaves succeed,
// since a channel that is gone has been left. finishLeave() cannot do this here, because
// shared_from_this() throws once the last owner is gone.
RealtimeChannel::~RealtimeChannel()
{
    const auto error = cancelled();
    failSubscribers(error);
    failBuffer(error);
    for (const auto& leaver : std::exchange(m_leavers, {}))
        leaver.resolve(true);
}

QString RealtimeChannel::wireTopic() const
{
    return QStringLiteral("realtime:") + m_topic;
}

RealtimeSubscription RealtimeChannel::onBroadcast(QString event, std::function<void(const RealtimeBroadcast&)> callback)
{
    // One counter numbers the bindings of all three kinds and the buffered pushes, so an id is not
    // reused between the lists.
    const auto id = m_nextBindingId++;
    m_broadcastBindings.push_back({ id, std::move(event),
                                    std::make_shared<std::function<void(const RealtimeBroadcast&)>>(std::move(callback)) });
    // The token holds the channel weakly: it neither keeps the channel alive nor does harm when it
    // outlives it.
    std::weak_ptr<RealtimeChannel> weak = weak_from_this();
    return RealtimeSubscription([weak, id] {
        if (auto self = weak.lock())
            unregister(self->m_broadcastBindings, id);
    });
}

RealtimeSubscription RealtimeChannel::onPresence(std::function<void(const RealtimePresenceChange&)> callback)
{
    const auto id = m_nextBindingId++;
    m_presenceBindings.push_back(
        { id, std::make_shared<std::function<void(const RealtimePresenceChange&)>>(std::move(callback)) });
    std::weak_ptr<RealtimeChannel> weak = weak_from_this();
    return RealtimeSubscription([weak, id] {
        if (auto self = weak.lock())
            unregister(self->m_presenceBindings, id);
    });
}

RealtimeSubscription RealtimeChannel::onPostgresChanges(PostgresChangeFilter filter,
                                                        std::function<void(const PostgresChange&)> callback)
{
    // The requested feeds travel only in the join payload, so a filter added after the join was
    // wanted would not reach the server. While a sent leave awaits its reply and nobody has
    // subscribed again, registering is allowed, and the next join carries the filter.
    if (m_wantJoined || m_joinInFlight || m_status == RealtimeChannelStatus::subscribed)
        throw std::logic_error("postgres-changes callbacks must be registered before the channel is subscribed");
    const auto id = m_nextBindingId++;
    m_postgresBindings.push_back({ id, std::move(filter),
                                   std::make_shared<std::function<void(const PostgresChange&)>>(std::move(callback)),
                                   std::nullopt });
    std::weak_ptr<RealtimeChannel> weak = weak_from_this();
    return RealtimeSubscription([weak, id] {
        if (auto self = weak.lock())
            unregister(self->m_postgresBindings, id);
    });
}

QCoro::Task<> RealtimeChannel::subscribe()
{
    // The Pending is a local of the coroutine and no member is touched after the wait. Keep it
    // that way: the channel may be destroyed while the caller is suspended.
    const auto joined = startSubscribe();
    co_await joined;
}

QCoro::Task<> RealtimeChannel::unsubscribe()
{
    const auto left = startLeave();
    co_await left;
}

QCoro::Task<RealtimeReply> RealtimeChannel::push(QString event, QJsonObject payload)
{
    const auto reply = startPush(std::move(event), std::move(payload), true);
    co_return co_await reply;
}

QCoro::Task<RealtimeReply> RealtimeChannel::broadcast(QString event, QJsonObject payload)
{
    const QJsonObject message {
        { QStringLiteral("type"), PhoenixEvents::broadcast },
        { QStringLiteral("event"), event },
        { QStringLiteral("payload"), payload },
    };
    // The reply is awaited only when the join asked for acknowledgements. Otherwise sendPush()
    // resolves the result with status "ok" and a null response as soon as the message has been
    // handed to the client.
    const auto reply = startPush(PhoenixEvents::broadcast, message, m_options.broadcastAck);
    co_return co_await reply;
}

QCoro::Task<RealtimeReply> RealtimeChannel::track(QJsonObject state)
{
    const QJsonObject message {
        { QStringLiteral("type"), PhoenixEvents::presence },
        { QStringLiteral("event"), QStringLiteral("track") },
        { QStringLiteral("payload"), state },
    };
    const auto reply = startPush(PhoenixEvents::presence, message, true);
    co_return co_await reply;
}

QCoro::Task<RealtimeReply> RealtimeChannel::untrack()
{
    const QJsonObject message {
        { QStringLiteral("type"), PhoenixEvents::presence },
        { QStringLiteral("event"), QStringLiteral("untrack") },
    };
    const auto reply = startPush(PhoenixEvents::presence, message, true);
    co_return co_await reply;
}

// Records the wish to be joined and starts whatever is possible now. Several callers share one
// join: each gets its own Pending in m_subscribers, but only the first one sets things going.
Pending<bool> RealtimeChannel::startSubscribe()
{
    Pending<bool> joined;
    if (m_removed) {
        joined.fail(errorPtr(RealtimeError::Kind::channelRemoved, QStringLiteral("the channel was removed")));
        return joined;
    }
    auto* client = m_client.data();
    if (!client) {
        joined.fail(errorPtr(RealtimeError::Kind::disconnected, QStringLiteral("the realtime client is gone")));
        return joined;
    }
    // Both conditions are needed: the status alone does not tell whether the users still want the
    // channel joined.
    if (m_status == RealtimeChannelStatus::subscribed && m_wantJoined) {
        joined.resolve(true);
        return joined;
    }
    m_subscribers.push_back(joined);
    // A join is already in flight, waiting for a connection or waiting for its retry, so this
    // caller just waits along with it.
    if (m_wantJoined)
        return joined;
    m_wantJoined = true;
    m_joinRetries = 0;
    if (m_status == RealtimeChannelStatus::unsubscribing)
        return joined; // joins again once the leave is done
    // Without a connection nothing is sent yet; connectionOpened() sends the join once the client
    // has connected.
    if (client->isConnected())
        sendJoin();
    else
        client->requestConnection();
    // State is read again because the calls above may have changed it. After sendJoin() the join
    // is in flight and the status already set, and if the wish was dropped meanwhile the status
    // must not go back to subscribing.
    if (m_wantJoined && !m_joinInFlight)
        setStatus(RealtimeChannelStatus::subscribing);
    return joined;
}

// Builds the join's configuration and also records what it asked for: m_joinedPostgresBindings for
// acceptPostgresIds() and m_joinToken for the token comparison after the reply. Call it only for a
// join that is really being sent.
QJsonObject RealtimeChannel::joinPayload()
{
    QJsonArray changes;
    m_joinedPostgresBindings.clear();
    for (auto& binding : m_postgresBindings) {
        // Ids given by the server belong to one join. An old one left in place could match changes
        // of a feed that the new join numbers differently.
        binding.serverId.reset();
        QJsonObject change {
            { QStringLiteral("event"), postgresChangeEventText(binding.filter.event) },
            { QStringLiteral("schema"), binding.filter.schema },
        };
        // An empty table or filter is left out of the request, and sameFilterText() accepts its
        // absence in the reply as equal.
        if (!binding.filter.table.isEmpty())
            change.insert(QStringLiteral("table"), binding.filter.table);
        if (!binding.filter.filter.isEmpty())
            change.insert(QStringLiteral("filter"), binding.filter.filter);
        changes.append(change);
        m_joinedPostgresBindings.push_back(binding.id);
    }
    // A registered presence callback turns presence on even when the options do not. This is
    // decided at join time, so a callback added later has no effect on it until the next join.
    const QJsonObject config {
        { QStringLiteral("broadcast"),
          QJsonObject { { QStringLiteral("ack"), m_options.broadcastAck }, { QStringLiteral("self"), m_options.broadcastSelf } } },
        { QStringLiteral("presence"),
          QJsonObject { { QStringLiteral("key"), m_options.presenceKey },
                        { QStringLiteral("enabled"), m_options.presenceEnabled || !m_presenceBindings.empty() } } },
        { QStringLiteral("postgres_changes"), changes },
        { QStringLiteral("private"), m_options.isPrivate },
    };
    QJsonObject payload { { QStringLiteral("config"), config } };
    m_joinToken = m_client ? m_client->accessToken() : QString();
    if (!m_joinToken.isEmpty())
        payload.insert(QStringLiteral("access_token"), m_joinToken);
    return payload;
}

// Starts a new join under a fresh ref, which becomes m_joinRef and marks the frames sent on this
// join. Without a connection it does nothing and leaves m_joinInFlight unchanged, which callers
// rely on when they check that flag afterwards.
void RealtimeChannel::sendJoin()
{
    auto* client = m_client.data();
    if (!client || !client->isConnected())
        return;
    m_rejoinTimer.cancel();
    const auto ref = client->makeRef();
    m_joinRef = ref;
    m_joinInFlight = true;
    // The new join gets its own presence state from the server, so diffs held back for an earlier
    // join are dropped and new ones wait again.
    m_presenceSynced = false;
    m_pendingPresenceDiffs.clear();
    std::weak_ptr<RealtimeChannel> weak = weak_from_this();
    // The handler is registered before the frame is sent, so the reply cannot come in unexpected.
    // It carries the ref so that joinReplied() can tell an answer to an earlier join from the
    // current one.
    client->expectReply(ref, [weak, ref](const ReplyOutcome& outcome) {
        if (auto self = weak.lock())
            self->joinReplied(ref, outcome);
    });
    client->send(PhoenixMessage { wireTopic(), PhoenixEvents::join, joinPayload(), ref, ref });
    setStatus(RealtimeChannelStatus::subscribing);
}

void RealtimeChannel::scheduleRejoin()
{
    auto* client = m_client.data();
    if (!client)
        return;
    m_rejoinTimer = client->clock().singleShot(client->options().reconnectDelay, [this] {
        // The handle is moved out of the member first, because sendJoin() cancels m_rejoinTimer
        // and would otherwise act on the timer whose callback is running.
        auto timer = std::move(m_rejoinTimer);
        RealtimeClient* owner = m_client.data();
        // Things may have changed during the delay: the channel may have been left, or a new
        // connection may already have sent a join.
        if (!owner || !m_wantJoined || m_joinInFlight)
            return;
        if (owner->isConnected())
            sendJoin();
        else
            owner->requestConnection();
    });
}

// Decides what follows a join's outcome: subscribed, refused, another try, or the leave that was
// asked for meanwhile.
void RealtimeChannel::joinReplied(const QString& ref, const ReplyOutcome& outcome)
{
    // An answer to a join that was replaced or given up must not touch the state of the present
    // one.
    if (ref != m_joinRef || !m_joinInFlight)
        return;
    // Waiters and status slots run below and may release the last other reference to the channel.
    auto self = shared_from_this();
    switch (outcome.kind) {
    case ReplyOutcome::Kind::replied:
        m_joinInFlight = false;
        if (outcome.status != QStringLiteral("ok")) {
            m_joinRef.clear();
            joinFailed(errorPtr(RealtimeError::Kind::refused, refusalText(outcome.response)));
            return;
        }
        // The server did accept this join, so it is told to drop it before the join is reported as
        // failed here.
        if (!acceptPostgresIds(outcome.response)) {
            if (m_client)
                m_client->send(PhoenixMessage { wireTopic(), PhoenixEvents::leave, QJsonObject(), m_client->makeRef(), ref });
            m_joinRef.clear();
            joinFailed(errorPtr(RealtimeError::Kind::bindingsMismatch,
                                QStringLiteral("the server's change feeds differ from the requested ones")));
            return;
        }
        // Buffered pushes go out before a pending leave is sent. In the other order the server
        // would get them after the leave, and finishLeave() would fail the ones still waiting.
        m_joinRetries = 0;
        flushBuffer();
        if (m_leaveWhenJoined) {
            for (const auto& subscriber : std::exchange(m_subscribers, {}))
                subscriber.resolve(true);
            m_leaveWhenJoined = false;
            sendLeave();
            return;
        }
        for (const auto& subscriber : std::exchange(m_subscribers, {}))
            subscriber.resolve(true);
        // The status has to be subscribed before the token check below, since pushAccessToken()
        // sends nothing in any other status.
        setStatus(RealtimeChannelStatus::subscribed);
        // A token refreshed while the join was under way was not sent yet.
        if (m_client && !m_client->accessToken().isEmpty() && m_client->accessToken() != m_joinToken)
            pushAccessToken(m_client->accessToken());
        return;
    case ReplyOutcome::Kind::timedOut:
        m_joinInFlight = false;
        // Tell the server to drop the join it may still be working on.
        if (m_client && m_client->isConnected())
            m_client->send(PhoenixMessage { wireTopic(), PhoenixEvents::leave, QJsonObject(), m_client->makeRef(), ref });
        m_joinRef.clear();
        if (m_leaveWhenJoined) {
            finishLeave();
            return;
        }
        // The counter covers retries, not the first try. With maxRetryAttempts at 2, the first
        // time-out finds 0 < 2, the second 1 < 2, and the third 2 < 2 fails, so the join is given
        // up after three tries. The status stays subscribing between them.
        if (m_client && m_joinRetries < m_client->options().maxRetryAttempts) {
            ++m_joinRetries;
            scheduleRejoin();
            return;
        }
        joinFailed(timedOut(QStringLiteral("the join was not answered in time")));
        return;
    case ReplyOutcome::Kind::connectionLost:
    case ReplyOutcome::Kind::cancelled:
        return; // connectionLost() or connectionAbandoned() follows
    }
}

// Matches the reply's feeds to the requested ones by position and stores each feed's server id in
// its binding. Say the join listed bindings 3, 5 and 6, and 5 was unregistered meanwhile: feed 0
// goes to 3, feed 1 is skipped and feed 2 goes to 6. A reply with only two feeds is rejected at
// index 2. Feeds beyond the requested ones are not looked at.
bool RealtimeChannel::acceptPostgresIds(const QJsonValue& response)
{
    const auto feeds = response.toObject().value(QStringLiteral("postgres_changes")).toArray();
    for (std::size_t index = 0; index < m_joinedPostgresBindings.size(); ++index) {
        const auto binding = std::find_if(m_postgresBindings.begin(), m_postgresBindings.end(),
                                          [&](const auto& b) { return b.id == m_joinedPostgresBindings[index]; });
        const auto feedIndex = static_cast<qsizetype>(index);
        // Checked before the unregistered case: the server was asked for that feed too, so the
        // reply must still have a place for it.
        if (feedIndex >= feeds.size())
            return false;
        const auto feed = feeds.at(feedIndex).toObject();
        if (binding == m_postgresBindings.end())
            continue; // unregistered while joining
        if (feed.value(QStringLiteral("event")).toString() != postgresChangeEventText(binding->filter.event)
            || !sameFilterText(feed.value(QStringLiteral("schema")), binding->filter.schema)
            || !sameFilterText(feed.value(QStringLiteral("table")), binding->filter.table)
            || !sameFilterText(feed.value(QStringLiteral("filter")), binding->filter.filter))
            return false;
        // The id may come as a number or as text. With any other type serverId stays empty, and
        // deliverPostgresChange() passes that binding over.
        const auto id = feed.value(QStringLiteral("id"));
        if (id.isDouble())
            binding->serverId = id.toInteger();
        else if (id.isString())
            binding->serverId = id.toString().toLongLong();
    }
    return true;
}

// Gives the join up for good. The wish is dropped first, so that neither a reconnect nor the
// rejoin timer starts another join unless someone subscribes again.
void RealtimeChannel::joinFailed(const std::exception_ptr& error)
{
    m_wantJoined = false;
    m_rejoinTimer.cancel();
    failSubscribers(error);
    failBuffer(error);
    if (m_leaveWhenJoined) {
        finishLeave();
        return;
    }
    setStatus(RealtimeChannelStatus::unsubscribed);
}

// Withdraws the wish to be joined and picks the shortest way out: wait for a leave under way,
// leave after the join is answered, send a leave now, or finish at once when the server has
// nothing to leave.
Pending<bool> RealtimeChannel::startLeave()
{
    Pending<bool> left;
    // Must come before any path below, because finishLeave() settles the leavers from this list
    // and may run within this very call.
    m_leavers.push_back(left);
    m_wantJoined = false;
    m_rejoinTimer.cancel();
    m_joinRetries = 0;
    auto* client = m_client.data();
    const bool connected = client && client->isConnected();
    if (m_status == RealtimeChannelStatus::unsubscribing)
        return left; // a leave is already under way
    if (m_joinInFlight && connected) {
        // Pushes made while joining go out once the join is answered, then the leave.
        m_leaveWhenJoined = true;
        setStatus(RealtimeChannelStatus::unsubscribing);
        return left;
    }
    failSubscribers(cancelled()); // left before it was joined
    if (m_status == RealtimeChannelStatus::subscribed && connected && !m_joinRef.isEmpty()) {
        sendLeave();
        return left;
    }
    // Reached for example when the channel was still waiting for a connection or a retry. The
    // returned Pending is then already resolved.
    finishLeave();
    return left;
}

void RealtimeChannel::sendLeave()
{
    auto* client = m_client.data();
    if (!client || !client->isConnected() || m_joinRef.isEmpty()) {
        finishLeave();
        return;
    }
    // The handler ignores the outcome: a refusal or a time-out finishes the leave just as an "ok"
    // does, so the caller is not held up by a server that does not answer.
    const auto ref = client->makeRef();
    std::weak_ptr<RealtimeChannel> weak = weak_from_this();
    client->expectReply(ref, [weak](const ReplyOutcome&) {
        if (auto self = weak.lock())
            self->finishLeave();
    });
    client->send(PhoenixMessage { wireTopic(), PhoenixEvents::leave, QJsonObject(), ref, m_joinRef });
    setStatus(RealtimeChannelStatus::unsubscribing);
}

// The common end of every leave, with or without a server reply. It resets the state of the join
// before anyone is told, then honours a subscribe that came in meanwhile.
void RealtimeChannel::finishLeave()
{
    auto self = shared_from_this();
    m_leaveWhenJoined = false;
    m_joinInFlight = false;
    m_joinRef.clear();
    failBuffer(cancelled()); // left before they could go out
    m_presence.clear();
    m_presenceSynced = false;
    m_pendingPresenceDiffs.clear();
    for (const auto& leaver : std::exchange(m_leavers, {}))
        leaver.resolve(true);
    setStatus(RealtimeChannelStatus::unsubscribed);
    if (m_wantJoined && !m_removed && m_client) {
        // Subscribed again while the leave was under way.
        if (m_client->isConnected())
            sendJoin();
        else
            m_client->requestConnection();
        // As in startSubscribe(), the status is changed only if the wish still stands and no join
        // is in flight.
        if (m_wantJoined && !m_joinInFlight)
            setStatus(RealtimeChannelStatus::subscribing);
    }
}

// Sends at once on a joined channel, buffers while a join is wanted or under way, and otherwise
// fails with notSubscribed. A failure is reported through the returned Pending, not thrown from
// here.
Pending<RealtimeReply> RealtimeChannel::startPush(QString event, QJsonObject payload, bool expectReply)
{
    Pending<RealtimeReply> result;
    auto* client = m_client.data();
    if (m_removed) {
        result.fail(errorPtr(RealtimeError::Kind::channelRemoved, QStringLiteral("the channel was removed")));
        return result;
    }
    if (!client) {
        result.fail(errorPtr(RealtimeError::Kind::disconnected, QStringLiteral("the realtime client is gone")));
        return result;
    }
    if (m_status == RealtimeChannelStatus::subscribed && !m_joinInFlight && client->isConnected()) {
        sendPush(event, payload, expectReply, result);
        return result;
    }
    if (m_joinInFlight || m_wantJoined) {
        const auto id = m_nextBindingId++;
        auto timeout = client->clock().singleShot(client->options().timeout, [this, id] {
            // Looked up by id because the buffer may have changed since the timer was set; a push
            // that has already been sent or failed is no longer found.
            const auto entry = std::find_if(m_buffer.begin(), m_buffer.end(), [id](const auto& push) { return push.id == id; });
            if (entry == m_buffer.end())
                return;
            // The result and the timer handle are taken out before the entry is erased. Erasing
            // would otherwise destroy the handle of the timer that is running this callback. The
            // failure is reported last, when the buffer is consistent again.
            const auto pending = entry->result;
            auto timer = std::move(entry->timeout);
            m_buffer.erase(entry);
            pending.fail(timedOut(QStringLiteral("the channel was not joined in time")));
        });
        m_buffer.push_back({ id, std::move(event), std::move(payload), expectReply, result, std::move(timeout) });
        return result;
    }
    result.fail(errorPtr(RealtimeError::Kind::notSubscribed, QStringLiteral("the channel is not subscribed")));
    return result;
}

// Needs a live client and the m_joinRef of the accepted join; startPush() and joinReplied() call
// it, the latter through flushBuffer(), only at points where the join has been accepted.
void RealtimeChannel::sendPush(const QString& event, const QJsonObject& payload, bool expectReply,
                               const Pending<RealtimeReply>& result)
{
    auto* client = m_client.data();
    const auto ref = client->makeRef();
    if (expectReply) {
        // Only the result is captured, not the channel, so the outcome still reaches the caller if
        // the channel is gone by then.
        client->expectReply(ref, [result](const ReplyOutcome& outcome) {
            switch (outcome.kind) {
            case ReplyOutcome::Kind::replied:
                result.resolve(RealtimeReply { outcome.status, outcome.response });
                return;
            case ReplyOutcome::Kind::timedOut:
                result.fail(timedOut(QStringLiteral("the push was not answered in time")));
                return;
            case ReplyOutcome::Kind::connectionLost:
                result.fail(std::make_exception_ptr(NetworkError(
                    NetworkError::networkConnectionLost, QStringLiteral("the connection was lost before the reply"))));
                return;
            case ReplyOutcome::Kind::cancelled:
                result.fail(cancelled());
                return;
            }
        });
    }
    client->send(PhoenixMessage { wireTopic(), event, payload, ref, m_joinRef });
    if (!expectReply)
        result.resolve(RealtimeReply { QStringLiteral("ok"), QJsonValue() });
}

void RealtimeChannel::flushBuffer()
{
    // The buffer is emptied before anything is sent, so pushes added meanwhile do not disturb the
    // loop. The list keeps the order in which the pushes were made.
    auto buffer = std::move(m_buffer);
    m_buffer.clear();
    for (auto& push : buffer) {
        // The time-out for waiting on the join ends here; from now on the outcome given to the
        // reply handler decides.
        push.timeout.cancel();
        sendPush(push.event, push.payload, push.expectReply, push.result);
    }
}

void RealtimeChannel::failBuffer(const std::exception_ptr& error)
{
    auto buffer = std::move(m_buffer);
    m_buffer.clear();
    for (auto& push : buffer)
        push.result.fail(error);
}

void RealtimeChannel::failSubscribers(const std::exception_ptr& error)
{
    // The list is emptied first, so a subscribe made in response to a failure goes into a new list
    // and is not failed along with the old ones.
    for (const auto& subscriber : std::exchange(m_subscribers, {}))
        subscriber.fail(error);
}

// Joins on a new connection, for the first time or again after a drop. The retry count starts
// over, since earlier time-outs belong to another connection.
void RealtimeChannel::connectionOpened()
{
    if (m_wantJoined && !m_joinInFlight) {
        m_joinRetries = 0;
        sendJoin();
    }
}

// Handles a drop after which the client may reconnect. m_wantJoined, the waiting subscribers and
// the buffered pushes are kept for connectionOpened(). The known presences stay readable too,
// until the next join's state is applied.
void RealtimeChannel::connectionLost()
{
    auto self = shared_from_this();
    m_rejoinTimer.cancel();
    // No reply to the leave can come over a lost connection, so the leave counts as done.
    if (m_leaveWhenJoined || m_status == RealtimeChannelStatus::unsubscribing) {
        finishLeave();
        return;
    }
    m_joinInFlight = false;
    m_joinRef.clear();
    m_presenceSynced = false;
    m_pendingPresenceDiffs.clear();
    if (m_wantJoined)
        setStatus(RealtimeChannelStatus::subscribing);
}

// Handles a connection that will not come back by itself: unlike connectionLost(), it drops the
// wish to be joined and fails everything that waits for it.
void RealtimeChannel::connectionAbandoned(const std::exception_ptr& error)
{
    auto self = shared_from_this();
    m_rejoinTimer.cancel();
    // Read before the fields below change. The wish is cleared before finishLeave() runs, which
    // would otherwise start a new join.
    const bool leaving = m_leaveWhenJoined || m_status == RealtimeChannelStatus::unsubscribing;
    m_wantJoined = false;
    m_joinInFlight = false;
    m_joinRef.clear();
    failSubscribers(error);
    failBuffer(error);
    if (leaving) {
        finishLeave();
        return;
    }
    m_presenceSynced = false;
    m_pendingPresenceDiffs.clear();
    setStatus(RealtimeChannelStatus::unsubscribed);
}

void RealtimeChannel::detachFromClient(const std::exception_ptr& error)
{
    // Detached first, so that whatever the status change starts cannot reach the client being destroyed.
    m_client = nullptr;
    connectionAbandoned(error);
}

// Passes a new token to a joined channel and does nothing otherwise. While a join is in flight
// this loses nothing, because joinReplied() compares the client's token with m_joinToken and sends
// a newer one.
void RealtimeChannel::pushAccessToken(const QString& token)
{
    auto* client = m_client.data();
    if (!client || !client->isConnected() || m_status != RealtimeChannelStatus::subscribed || m_joinRef.isEmpty())
        return;
    m_joinToken = token;
    client->send(PhoenixMessage { wireTopic(), PhoenixEvents::accessToken,
                                  QJsonObject { { QStringLiteral("access_token"), token } }, client->makeRef(), m_joinRef });
}

// Takes the frames for this topic that concern the current join. m_joinRef is set as soon as the
// join is sent, so events that overtake its reply are handled too. Events not named below have no
// effect.
void RealtimeChannel::handleMessage(const PhoenixMessage& message)
{
    if (m_joinRef.isEmpty())
        return; // not joined: nothing is meant for this channel
    auto self = shared_from_this();
    const auto& event = message.event;
    if (event == PhoenixEvents::close || event == PhoenixEvents::error) {
        // With m_joinRef at "4", a close carrying "2" is ignored, while one without a join ref is
        // taken to mean the current join.
        if (!message.joinRef.isEmpty() && message.joinRef != m_joinRef)
            return; // about an earlier join
        if (m_status == RealtimeChannelStatus::unsubscribing || m_leaveWhenJoined)
            return; // the leave's reply finishes it
        m_joinInFlight = false;
        m_joinRef.clear();
        m_presenceSynced = false;
        if (event == PhoenixEvents::close) {
            // Closed by the server: it stays held and can be subscribed again.
            m_wantJoined = false;
            const auto error = errorPtr(RealtimeError::Kind::notSubscribed, QStringLiteral("the server closed the channel"));
            failBuffer(error);
            failSubscribers(error);
            setStatus(RealtimeChannelStatus::unsubscribed);
            return;
        }
        // The server's channel failed: join again after the delay.
        if (m_wantJoined) {
            // m_wantJoined stays set, so pushes made during the delay are buffered and go out
            // after the next successful join.
            setStatus(RealtimeChannelStatus::subscribing);
            scheduleRejoin();
        }
        return;
    }
    const auto payload = message.payload.toObject();
    if (event == PhoenixEvents::broadcast)
        deliverBroadcast(payload);
    else if (event == PhoenixEvents::presenceState)
        deliverPresenceState(payload);
    else if (event == PhoenixEvents::presenceDiff)
        deliverPresenceDiff(payload);
    else if (event == PhoenixEvents::postgresChanges)
        deliverPostgresChange(payload);
}

void RealtimeChannel::deliverBroadcast(const QJsonObject& payload)
{
    const RealtimeBroadcast broadcast { payload.value(QStringLiteral("event")).toString(),
                                        payload.value(QStringLiteral("payload")) };
    // Callbacks may register or unregister while the loop runs, so it walks a copy. The copied
    // shared_ptr also keeps a callback alive while it unregisters itself.
    const auto bindings = m_broadcastBindings;
    for (const auto& binding : bindings) {
        if (binding.event != QStringLiteral("*") && binding.event != broadcast.event)
            continue;
        if (isRegistered(m_broadcastBindings, binding.id))
            (*binding.callback)(broadcast);
    }
}

void RealtimeChannel::deliverPresenceState(const QJsonObject& payload)
{
    const auto change = m_presence.applyState(payload);
    // Marked as synced and the waiting diffs taken out before any callback runs, so that a loss of
    // the channel inside one can be seen in the loop below.
    m_presenceSynced = true;
    auto pending = std::exchange(m_pendingPresenceDiffs, {});
    deliverPresenceChange(change);
    // Each diff is applied just before it is delivered, so presenceState() matches the change a
    // callback is being told about.
    for (const auto& diff : pending) {
        if (!m_presenceSynced)
            return; // the channel was lost meanwhile
        deliverPresenceChange(m_presence.applyDiff(diff));
    }
}

void RealtimeChannel::deliverPresenceDiff(const QJsonObject& payload)
{
    if (!m_presenceSynced) {
        // The state of this join has not come yet: its diffs wait for it.
        m_pendingPresenceDiffs.push_back(payload);
        return;
    }
    deliverPresenceChange(m_presence.applyDiff(payload));
}

void RealtimeChannel::deliverPresenceChange(const RealtimePresenceChange& change)
{
    if (change.joins.isEmpty() && change.leaves.isEmpty())
        return;
    const auto bindings = m_presenceBindings;
    for (const auto& binding : bindings) {
        if (isRegistered(m_presenceBindings, binding.id))
            (*binding.callback)(change);
    }
}

// Passes one change to each binding whose server id is listed in "ids". With ids 7 and 9, a
// binding holding 7 is called if its filter is for all events or for this type; one holding 8, or
// no id, is not.
void RealtimeChannel::deliverPostgresChange(const QJsonObject& payload)
{
    const auto data = payload.value(QStringLiteral("data")).toObject();
    const auto type = eventFromText(data.value(QStringLiteral("type")).toString());
    // "All" is meaningful only in a filter; an actual change has to be one definite kind.
    if (!type || *type == PostgresChangeEvent::all)
        return;
    QList<qint64> ids;
    for (const auto& id : payload.value(QStringLiteral("ids")).toArray())
        ids.append(id.isString() ? id.toString().toLongLong() : id.toInteger());
    const PostgresChange change {
        *type,
        data.value(QStringLiteral("schema")).toString(),
        data.value(QStringLiteral("table")).toString(),
        data.value(QStringLiteral("commit_timestamp")).toString(),
        data.value(QStringLiteral("record")).toObject(),
        data.value(QStringLiteral("old_record")).toObject(),
        data.value(QStringLiteral("columns")).toArray(),
        data.value(QStringLiteral("errors")),
    };
    const auto bindings = m_postgresBindings;
    for (const auto& binding : bindings) {
        if (!binding.serverId || !ids.contains(*binding.serverId))
            continue;
        if (binding.filter.event != PostgresChangeEvent::all && binding.filter.event != *type)
            continue;
        if (isRegistered(m_postgresBindings, binding.id))
            (*binding.callback)(change);
    }
}

// Signals real changes only, and stores the value first so that slots reading status() see the new
// one. Slots run inside this call and may subscribe or leave, so callers must have their other
// fields in order before it.
void RealtimeChannel::setStatus(RealtimeChannelStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

} // namespace Supabase
