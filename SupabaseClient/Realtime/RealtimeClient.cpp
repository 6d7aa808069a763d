/*
 * Runs the connection as a small state machine around a single current socket. A request or an
 * expired reconnect timer opens a socket, whose signals lead to socketConnected(), textReceived()
 * or socketClosed(), and a loss goes through connectionLost() to scheduleReconnect(). Replies are
 * matched to waiting handlers by ref, and other messages go to a channel by topic. Signals and
 * channel calls may run code that re-enters the client, so state is updated before they are made
 * and checked again after many of them, and loops over channels use a copy of the list.
 */
#include "SupabaseClient/Realtime/RealtimeClient.h"

#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace Supabase {

namespace {

const QString protocolVersion = QStringLiteral("1.0.0");

// How long a closing socket may take for the close handshake before it is dropped.
constexpr int closeGraceMs = 5'000;

} // namespace

// Deletion waits for the event loop, so a socket may be dropped while one of its own signals is
// still being delivered.
void RealtimeClient::SocketDeleter::operator()(QWebSocket* socket) const
{
    socket->deleteLater();
}

RealtimeClient::RealtimeClient(QUrl endpoint, QString apiKey, RealtimeClientOptions options, Clock* clock,
                               QObject* parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_apiKey(std::move(apiKey))
    , m_options(options)
    , m_clock(clock ? clock : Clock::system())
{
    // Old items are removed first because an address from realtimeURL() already carries both. The
    // key is percent-encoded beforehand so that reserved characters survive in the query: "a+b" is
    // added as "a%2Bb".
    QUrlQuery query(m_endpoint);
    query.removeAllQueryItems(QStringLiteral("apikey"));
    query.removeAllQueryItems(QStringLiteral("vsn"));
    query.addQueryItem(QStringLiteral("apikey"), QString::fromLatin1(QUrl::toPercentEncoding(m_apiKey)));
    query.addQueryItem(QStringLiteral("vsn"), protocolVersion);
    m_endpoint.setQuery(query);
}

RealtimeClient::~RealtimeClient()
{
    m_heartbeatTimer.cancel();
    m_reconnectTimer.cancel();
    m_handshakeTimer.cancel();
    m_idleTimer.cancel();
    releaseSocket(true);
    // Set directly instead of through setState(), so no signal is emitted from a client under
    // destruction.
    m_state = ConnectionState::disconnected;
    failReplies(Internal::ReplyOutcome::Kind::cancelled);
    const auto error = std::make_exception_ptr(Cancelled());
    for (const auto& channel : channelSnapshot())
        channel->detachFromClient(error);
    m_channels.clear();
}

QUrl RealtimeClient::realtimeURL(const QUrl& projectURL, const QString& apiKey)
{
    QUrl url = projectURL.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const auto scheme = url.scheme().toLower();
    // Any scheme other than http or ws, even an empty one, ends up as wss.
    url.setScheme(scheme == QStringLiteral("http") || scheme == QStringLiteral("ws") ? QStringLiteral("ws")
                                                                                     : QStringLiteral("wss"));
    // Trailing slashes are cut so the joined path has no double slash: "/base//" becomes
    // "/base/realtime/v1/websocket".
    auto path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/realtime/v1/websocket"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), QString::fromLatin1(QUrl::toPercentEncoding(apiKey)));
    query.addQueryItem(QStringLiteral("vsn"), protocolVersion);
    url.setQuery(query);
    return url;
}

std::shared_ptr<RealtimeChannel> RealtimeClient::channel(const QString& topic, const RealtimeChannelOptions& options)
{
    // When the topic is already held, the options passed in are ignored.
    const auto held = std::find_if(m_channels.begin(), m_channels.end(),
                                   [&](const auto& channel) { return channel->topic() == topic; });
    if (held != m_channels.end())
        return *held;
    m_idleTimer.cancel();
    auto channel = std::make_shared<RealtimeChannel>(RealtimeChannel::Key(), this, topic, options);
    m_channels.push_back(channel);
    return channel;
}

QList<std::shared_ptr<RealtimeChannel>> RealtimeClient::channels() const
{
    QList<std::shared_ptr<RealtimeChannel>> result;
    for (const auto& channel : m_channels)
        result.append(channel);
    return result;
}

// Taking the pointer by value keeps the channel alive in the coroutine frame while the leave is
// awaited, even after the client has let go of it.
QCoro::Task<> RealtimeClient::removeChannel(std::shared_ptr<RealtimeChannel> channel)
{
    if (!channel)
        co_return;
    const auto left = startRemoval(channel);
    co_await left;
}

// The channel is taken off the list before its leave starts, so channel() with the same topic
// creates a fresh one from then on. A channel no longer held skips the list and timer steps but is
// still marked as removed and told to leave.
Internal::Pending<bool> RealtimeClient::startRemoval(const std::shared_ptr<RealtimeChannel>& channel)
{
    const auto held = std::find(m_channels.begin(), m_channels.end(), channel);
    if (held != m_channels.end()) {
        m_channels.erase(held);
        if (m_channels.empty()) {
            m_idleTimer = m_clock->singleShot(m_options.disconnectAfterLastChannel, [this] {
                // Checked again on expiry, since the connection must stay open if a channel has
                // been added in the meantime.
                if (m_channels.empty())
                    disconnect();
            });
        }
    }
    channel->m_removed = true;
    return channel->startLeave();
}

void RealtimeClient::setAccessToken(QString token)
{
    // An unchanged token is not pushed again. An empty one is stored but not pushed, so channels
    // hear nothing when the token is cleared.
    if (token == m_accessToken)
        return;
    m_accessToken = std::move(token);
    if (m_accessToken.isEmpty())
        return;
    for (const auto& channel : channelSnapshot())
        channel->pushAccessToken(m_accessToken);
}

// Timers stop and the socket is released before the state changes, so nothing from the old
// connection can fire once listeners are told. Waiting replies are cancelled next, and channels
// are informed last.
void RealtimeClient::disconnect()
{
    m_idleTimer.cancel();
    m_reconnectTimer.cancel();
    m_handshakeTimer.cancel();
    m_heartbeatTimer.cancel();
    m_pendingHeartbeatRef.clear();
    m_reconnectAttempts = 0;
    releaseSocket(true);
    // A slot or channel callback may delete the client, so this guard is tested before members are
    // touched again.
    QPointer<RealtimeClient> alive(this);
    setState(ConnectionState::disconnected);
    if (!alive)
        return;
    failReplies(Internal::ReplyOutcome::Kind::cancelled);
    const auto error = std::make_exception_ptr(Cancelled());
    for (const auto& channel : channelSnapshot()) {
        if (!alive)
            return;
        channel->connectionAbandoned(error);
    }
}

// Counts up from "1" and is not reset on reconnect, so a ref is not reused across connections of
// the same client.
QString RealtimeClient::makeRef()
{
    return QString::number(++m_ref);
}

void RealtimeClient::requestConnection()
{
    // While a reconnect is pending the request is left to that timer. Otherwise it starts with a
    // full set of retries.
    if (m_state != ConnectionState::disconnected || m_reconnectTimer.isActive())
        return;
    m_reconnectAttempts = 0;
    openConnection();
}

void RealtimeClient::send(const PhoenixMessage& message)
{
    // Without a connection the message is dropped silently; nothing is queued here.
    if (m_state == ConnectionState::connected && m_socket)
        m_socket->sendTextMessage(QString::fromUtf8(message.encode()));
}

// The handler is called once, by whichever comes first: the reply, the timeout or failReplies().
// Each ref must be unique among the waiting ones, as a second registration replaces the first
// without calling its handler.
void RealtimeClient::expectReply(const QString& ref, std::function<void(const Internal::ReplyOutcome&)> handler)
{
    auto timeout = m_clock->singleShot(m_options.timeout, [this, ref] {
        const auto pending = m_replies.find(ref);
        if (pending == m_replies.end())
            return;
        // The entry leaves the map before its handler runs, so the handler can register further
        // replies without disturbing this one.
        auto entry = std::move(pending->second);
        m_replies.erase(pending);
        entry.handler(Internal::ReplyOutcome { Internal::ReplyOutcome::Kind::timedOut, {}, {} });
    });
    m_replies[ref] = PendingReply { std::move(handler), std::move(timeout) };
}

void RealtimeClient::openConnection()
{
    if (m_state != ConnectionState::disconnected)
        return;
    m_reconnectTimer.cancel();
    releaseSocket(false);
    m_socket.reset(new QWebSocket());
    auto* socket = m_socket.get();
    QObject::connect(socket, &QWebSocket::connected, this, [this, socket] {
        // Signals from a socket that has since been replaced or released are ignored.
        if (socket == m_socket.get())
            socketConnected();
    });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == m_socket.get())
            socketClosed();
    });
    // A failure may be reported both as an error and as a disconnect. The first one handled
    // releases the socket, which turns the second into a no-op.
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket] {
        if (socket == m_socket.get())
            socketClosed();
    });
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
        if (socket == m_socket.get())
            textReceived(text);
    });
    m_handshakeTimer = m_clock->singleShot(m_options.timeout, [this] {
        if (m_state == ConnectionState::connecting)
            connectionLost();
    });
    setState(ConnectionState::connecting);
    // A slot reacting to the state change may have called disconnect(), so the socket is opened
    // only if it is still the current one.
    if (m_socket.get() == socket && m_state == ConnectionState::connecting)
        socket->open(QNetworkRequest(m_endpoint));
}

void RealtimeClient::socketConnected()
{
    m_handshakeTimer.cancel();
    // A successful connection clears the count, so the retry limit applies to failures in a row.
    m_reconnectAttempts = 0;
    m_pendingHeartbeatRef.clear();
    QPointer<RealtimeClient> alive(this);
    setState(ConnectionState::connected);
    if (!alive || m_state != ConnectionState::connected)
        return;
    scheduleHeartbeat();
    for (const auto& channel : channelSnapshot()) {
        if (!alive || m_state != ConnectionState::connected)
            return;
        channel->connectionOpened();
    }
}

void RealtimeClient::socketClosed()
{
    if (m_state != ConnectionState::disconnected)
        connectionLost();
}

void RealtimeClient::connectionLost()
{
    if (m_state == ConnectionState::disconnected)
        return;
    m_heartbeatTimer.cancel();
    m_handshakeTimer.cancel();
    m_pendingHeartbeatRef.clear();
    // Released before the signal, so a slot that asks for a new connection is not left with the
    // old socket.
    releaseSocket(false);
    QPointer<RealtimeClient> alive(this);
    setState(ConnectionState::disconnected);
    // If a slot has already started a new connection, the remaining steps would disturb it and are
    // skipped.
    if (!alive || m_state != ConnectionState::disconnected)
        return;
    failReplies(Internal::ReplyOutcome::Kind::connectionLost);
    for (const auto& channel : channelSnapshot()) {
        if (!alive || m_state != ConnectionState::disconnected)
            return;
        channel->connectionLost();
    }
    // With no channel wanting to be joined, the client stays disconnected until
    // requestConnection() is called.
    if (channelsWantConnection() && !m_reconnectTimer.isActive())
        scheduleReconnect();
}

void RealtimeClient::scheduleReconnect()
{
    // With a limit of 3, losses one to three each schedule a retry and the fourth gives up,
    // resetting the count and telling the channels. A limit of 0 gives up on the first loss.
    if (m_reconnectAttempts >= m_options.maxRetryAttempts) {
        m_reconnectAttempts = 0;
        const auto error = std::make_exception_ptr(RealtimeError(
            RealtimeError::Kind::connectionFailed, QStringLiteral("the realtime connection could not be re-established")));
        QPointer<RealtimeClient> alive(this);
        for (const auto& channel : channelSnapshot()) {
            if (!alive)
                return;
            channel->connectionAbandoned(error);
        }
        return;
    }
    ++m_reconnectAttempts;
    m_reconnectTimer = m_clock->singleShot(m_options.reconnectDelay, [this] {
        // Moved out of the member because openConnection() cancels m_reconnectTimer while this
        // callback is still running.
        auto timer = std::move(m_reconnectTimer);
        if (channelsWantConnection())
            openConnection();
    });
}

void RealtimeClient::scheduleHeartbeat()
{
    m_heartbeatTimer = m_clock->singleShot(m_options.heartbeatInterval, [this] { heartbeatDue(); });
}

// Each run sends one heartbeat and checks the one before. With an interval of 30 s, a heartbeat
// sent at 30 s and still unanswered at 60 s ends the connection.
void RealtimeClient::heartbeatDue()
{
    if (m_state != ConnectionState::connected)
        return;
    if (!m_pendingHeartbeatRef.isEmpty()) {
        // The previous heartbeat was never answered: the connection is dead.
        connectionLost();
        return;
    }
    m_pendingHeartbeatRef = makeRef();
    send(PhoenixMessage { PhoenixEvents::phoenixTopic, PhoenixEvents::heartbeat, QJsonObject(),
                          m_pendingHeartbeatRef, {} });
    scheduleHeartbeat();
}

void RealtimeClient::textReceived(const QString& text)
{
    const auto message = PhoenixMessage::decode(text.toUtf8());
    if (!message)
        return;
    if (message->event == PhoenixEvents::reply) {
        if (message->topic == PhoenixEvents::phoenixTopic && !m_pendingHeartbeatRef.isEmpty()
            && message->ref == m_pendingHeartbeatRef) {
            m_pendingHeartbeatRef.clear();
            return;
        }
        // Only the ref is compared, not the topic. A reply arriving after its timeout finds no
        // entry and is dropped.
        const auto pending = m_replies.find(message->ref);
        if (pending == m_replies.end())
            return;
        auto entry = std::move(pending->second);
        m_replies.erase(pending);
        const auto payload = message->payload.toObject();
        entry.handler(Internal::ReplyOutcome { Internal::ReplyOutcome::Kind::replied,
                                               payload.value(QStringLiteral("status")).toString(),
                                               payload.value(QStringLiteral("response")) });
        return;
    }
    if (message->topic == PhoenixEvents::phoenixTopic)
        return;
    for (const auto& channel : channelSnapshot()) {
        if (channel->wireTopic() == message->topic) {
            channel->handleMessage(*message);
            return;
        }
    }
}

void RealtimeClient::releaseSocket(bool graceful)
{
    if (!m_socket)
        return;
    // Ownership is given up here, so both paths below must see to the deletion themselves.
    auto* socket = m_socket.release();
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // Let the close handshake finish; drop the socket when it is done or takes too long.
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the timer is dropped if the socket is deleted
        // earlier.
        QTimer::singleShot(closeGraceMs, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodeNormal);
        return;
    }
    socket->abort();
    socket->deleteLater();
}

void RealtimeClient::failReplies(Internal::ReplyOutcome::Kind outcome)
{
    // Handlers run on a detached map, so replies they register go into the emptied member and are
    // not failed in this pass.
    auto replies = std::move(m_replies);
    m_replies.clear();
    for (auto& [ref, entry] : replies)
        entry.handler(Internal::ReplyOutcome { outcome, {}, {} });
}

void RealtimeClient::setState(ConnectionState state)
{
    if (m_state == state)
        return;
    // Stored before the signal so that slots calling connectionState() see the new value.
    m_state = state;
    Q_EMIT connectionStateChanged(state);
}

bool RealtimeClient::channelsWantConnection() const
{
    return std::any_of(m_channels.begin(), m_channels.end(), [](const auto& channel) { return channel->m_wantJoined; });
}

std::vector<std::shared_ptr<RealtimeChannel>> RealtimeClient::channelSnapshot() const
{
    // The copied shared pointers keep the channels alive and the iteration valid when a callback
    // adds or removes channels.
    return m_channels;
}

} // namespace Supabase
