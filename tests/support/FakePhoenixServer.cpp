/*
 * Plays the server side of Phoenix channels with Supabase's realtime events, inside the test
 * process. A TCP connection is accepted, upgraded to a web socket and given an entry in
 * m_connections; its messages go through handleText, which records them and passes them to a
 * handler by event. Handlers update the connection's joined topics and the presences shared by all
 * connections, then answer through reply and send. Public switches let a test hold back, refuse or
 * alter answers, and other methods push changes or cut connections. Everything is driven by
 * signals, so the event loop must run.
 */
#include "tests/support/FakePhoenixServer.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUuid>
#include <QWebSocket>

#include <utility>

namespace TestSupport {

namespace {

// A missing key or a value that is not a string gives an empty string, which callers treat as "not
// set".
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Whether a row passes a feed's "column=eq.value" filter; other operators are not needed here.
bool passesFilter(const QString& filter, const QJsonObject& record)
{
    if (filter.isEmpty())
        return true;
    // For "org_id=eq.o1" the match is at 6, so the column is the first 6 characters and the value
    // starts at 6 + 4 = 10: "o1".
    const auto equals = filter.indexOf(QStringLiteral("=eq."));
    // A filter that cannot be read matches no row, so a test using another operator sees no change
    // rather than all of them.
    if (equals < 0)
        return false;
    const auto column = filter.left(equals);
    const auto expected = filter.mid(equals + 4);
    const auto value = record.value(column);
    // The filter is text, so a JSON number is turned into text first: 7 equals "7".
    const auto actual = value.isString() ? value.toString() : QString::number(value.toDouble());
    return actual == expected;
}

// Builds the wire form of presences from two parallel lists, which must be of equal length.
// Entries with the same key are gathered under one "metas" array: keys u, u with metas A, B give
// {"u": {"metas": [A, B]}}.
QJsonObject presenceMap(const QList<QString>& keys, const QList<QJsonObject>& metas)
{
    QJsonObject map;
    for (qsizetype index = 0; index < keys.size(); ++index) {
        // QJsonObject hands out copies, so the extended list has to be put back into the entry and
        // the entry into the map.
        auto entry = map.value(keys[index]).toObject();
        auto list = entry.value(QStringLiteral("metas")).toArray();
        list.append(metas[index]);
        entry.insert(QStringLiteral("metas"), list);
        map.insert(keys[index], entry);
    }
    return map;
}

} // namespace

// The web socket server does not listen itself. It gets its sockets from m_tcp, which lets
// acceptTcp count or refuse a connection before the handshake.
FakePhoenixServer::FakePhoenixServer(QObject* parent)
    : QObject(parent)
    , m_webSockets(QStringLiteral("fake-realtime"), QWebSocketServer::NonSecureMode)
{
    connect(&m_tcp, &QTcpServer::newConnection, this, &FakePhoenixServer::acceptTcp);
    connect(&m_webSockets, &QWebSocketServer::newConnection, this, &FakePhoenixServer::acceptWebSocket);
}

FakePhoenixServer::~FakePhoenixServer()
{
    for (auto& [socket, connection] : m_connections) {
        // Disconnected first, because abort can emit the signal whose handler erases the entry
        // from the map this loop walks.
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

bool FakePhoenixServer::listen(quint16 port)
{
    if (!m_tcp.listen(QHostAddress::LocalHost, port))
        return false;
    // Remembered, since a closed QTcpServer reports port 0: projectURL stays usable after
    // stopListening, and a test can listen on the same port again.
    m_port = m_tcp.serverPort();
    return true;
}

void FakePhoenixServer::stopListening()
{
    // Only new connections are turned away; web sockets already open go on working.
    m_tcp.close();
}

QUrl FakePhoenixServer::projectURL() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

QList<FakePhoenixServer::Frame> FakePhoenixServer::frames(const QString& event) const
{
    QList<Frame> result;
    for (const auto& frame : m_frames) {
        if (frame.event() == event)
            result.append(frame);
    }
    return result;
}

int FakePhoenixServer::openConnections() const
{
    return static_cast<int>(m_connections.size());
}

void FakePhoenixServer::acceptTcp()
{
    // One signal may stand for several waiting connections, hence the loop.
    while (auto* socket = m_tcp.nextPendingConnection()) {
        // Counted before the refusal, so attempts that were turned away are included.
        ++m_tcpConnections;
        if (refuseHandshakes) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_webSockets.handleConnection(socket);
    }
}

void FakePhoenixServer::acceptWebSocket()
{
    while (auto* socket = m_webSockets.nextPendingConnection()) {
        auto& accepted = m_connections[socket];
        // Ids start at 1 and are not reused, so a presence stays tied to the connection that made
        // it.
        accepted.id = ++m_connectionCount;
        accepted.socket = socket;
        m_requestURLs.append(socket->requestUrl());
        // The handler captures the socket and looks the connection up anew, since the entry may be
        // gone by the time a message is delivered.
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
            if (auto* connection = connectionOf(socket))
                handleText(*connection, message);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            auto* connection = connectionOf(socket);
            if (!connection)
                return;
            // The keys are copied because dropMember removes topics from the same map. It has to
            // run before the erase below, which destroys the connection it works on; the other
            // members are told of the leaves on the way.
            const auto topics = connection->members.keys();
            for (const auto& topic : topics)
                dropMember(*connection, topic);
            m_connections.erase(socket);
            socket->deleteLater();
        });
    }
}

FakePhoenixServer::Connection* FakePhoenixServer::connectionOf(QWebSocket* socket)
{
    const auto found = m_connections.find(socket);
    return found == m_connections.end() ? nullptr : &found->second;
}

void FakePhoenixServer::handleText(Connection& connection, const QString& message)
{
    const auto document = QJsonDocument::fromJson(message.toUtf8());
    // Text that is not a JSON object is neither recorded nor answered.
    if (!document.isObject())
        return;
    const Frame frame { connection.id, document.object() };
    // Recorded before any switch is looked at, so a test also finds the frames that were left
    // unanswered.
    m_frames.append(frame);
    const auto event = frame.event();
    const auto topic = frame.topic();
    if (topic == QStringLiteral("phoenix") && event == QStringLiteral("heartbeat")) {
        if (answerHeartbeats)
            reply(connection, frame, QStringLiteral("ok"), {});
    } else if (event == QStringLiteral("phx_join")) {
        handleJoin(connection, frame);
    } else if (event == QStringLiteral("phx_leave")) {
        handleLeave(connection, frame);
    } else if (event == QStringLiteral("broadcast")) {
        handleBroadcast(connection, frame);
    } else if (event == QStringLiteral("presence")) {
        handlePresence(connection, frame);
    } else if (event == QStringLiteral("access_token")) {
        // Not answered. For a topic that is not joined, the frame is recorded but changes nothing.
        if (connection.members.contains(topic))
            connection.members[topic].accessToken = text(frame.payload(), "access_token");
    }
    // Emitted last, so a listener sees the server's state as it is after the frame.
    Q_EMIT frameReceived(frame);
}

void FakePhoenixServer::handleJoin(Connection& connection, const Frame& frame)
{
    // The join is dropped for good, unlike a held one, which releaseHeldJoins answers later.
    if (!answerJoins)
        return;
    if (holdJoins) {
        // Holds the socket and not the connection, which may be gone when the join is released.
        m_heldJoins.append({ connection.socket, frame });
        return;
    }
    const auto topic = frame.topic();
    if (refusedTopics.contains(topic)) {
        reply(connection, frame, QStringLiteral("error"), { { QStringLiteral("reason"), refusedTopics.value(topic) } });
        return;
    }
    // A second join on the same topic replaces the first. Its presences leave first, and the other
    // members hear of it.
    if (connection.members.contains(topic))
        dropMember(connection, topic);
    const auto config = frame.payload().value(QStringLiteral("config")).toObject();
    Member member;
    // Kept because the presence state and the closing message sent later must carry the ref of
    // this join.
    member.joinRef = frame.joinRef();
    member.config = config;
    member.accessToken = text(frame.payload(), "access_token");
    member.presenceKey = text(config.value(QStringLiteral("presence")).toObject(), "key");
    // Without a key from the client each join gets a random one, so two anonymous clients do not
    // share a presence key.
    if (member.presenceKey.isEmpty())
        member.presenceKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QJsonArray feeds;
    const auto requested = config.value(QStringLiteral("postgres_changes")).toArray();
    for (const auto& request : requested) {
        // Ids come from one counter for the whole server. The answer repeats each requested feed
        // with its id added, in the order asked, and the member keeps the same id for
        // sendPostgresChange.
        Feed feed { m_nextFeedId++, request.toObject() };
        auto answered = feed.request;
        answered.insert(QStringLiteral("id"), feed.id);
        feeds.append(answered);
        member.feeds.append(feed);
    }
    // Changes the answer only: the member keeps the feeds and ids made above, so later changes
    // still carry those ids.
    if (postgresFeedsReply)
        feeds = postgresFeedsReply(requested);
    connection.members.insert(topic, member);
    reply(connection, frame, QStringLiteral("ok"), { { QStringLiteral("postgres_changes"), feeds } });
    // Sent after the reply, and also when nobody is present, as an empty map. The client must have
    // enabled presence in its config.
    if (sendPresenceState
        && config.value(QStringLiteral("presence")).toObject().value(QStringLiteral("enabled")).toBool()) {
        QList<QString> keys;
        QList<QJsonObject> metas;
        for (const auto& presence : m_presences.value(topic)) {
            keys.append(presence.key);
            metas.append(presence.meta);
        }
        send(connection, topic, QStringLiteral("presence_state"), presenceMap(keys, metas), QJsonValue(),
             member.joinRef);
    }
}

void FakePhoenixServer::handleLeave(Connection& connection, const Frame& frame)
{
    if (!answerLeaves)
        return;
    const auto topic = frame.topic();
    reply(connection, frame, QStringLiteral("ok"), {});
    if (connection.members.contains(topic)) {
        // Read before dropMember removes the member that holds it; phx_close needs it.
        const auto joinRef = connection.members[topic].joinRef;
        dropMember(connection, topic);
        send(connection, topic, QStringLiteral("phx_close"), QJsonObject(), QJsonValue(), joinRef);
    }
}

void FakePhoenixServer::handleBroadcast(Connection& connection, const Frame& frame)
{
    const auto topic = frame.topic();
    // A sender that has not joined gets no answer, not even an error.
    if (!connection.members.contains(topic))
        return;
    // The sender's own join config decides about "self" and "ack"; that of the receivers is not
    // looked at.
    const auto broadcast = connection.members[topic].config.value(QStringLiteral("broadcast")).toObject();
    const auto sender = connection.id;
    for (auto& [socket, other] : m_connections) {
        if (!other.members.contains(topic))
            continue;
        if (other.id == sender && !broadcast.value(QStringLiteral("self")).toBool())
            continue;
        send(other, topic, QStringLiteral("broadcast"), frame.payload(), QJsonValue(), QJsonValue());
    }
    // Acknowledged after the message has been sent to the members.
    if (broadcast.value(QStringLiteral("ack")).toBool())
        reply(connection, frame, QStringLiteral("ok"), {});
}

void FakePhoenixServer::handlePresence(Connection& connection, const Frame& frame)
{
    const auto topic = frame.topic();
    if (!connection.members.contains(topic))
        return;
    const auto key = connection.members[topic].presenceKey;
    const auto payload = frame.payload();
    auto& presences = m_presences[topic];
    QList<Presence> leaves;
    // Takes out what this connection tracked before. Walking backwards keeps removeAt from
    // shifting entries not yet visited, and prepend restores the order: from [a1, b, a2] the
    // leaves become [a2], then [a1, a2], and [b] remains.
    for (qsizetype index = presences.size() - 1; index >= 0; --index) {
        if (presences[index].connection == connection.id) {
            leaves.prepend(presences[index]);
            presences.removeAt(index);
        }
    }
    QList<Presence> joins;
    // A track after an earlier one gives a join and a leave in the same diff. Any other event only
    // removes, which is how untrack works.
    if (text(payload, "event") == QStringLiteral("track")) {
        auto meta = payload.value(QStringLiteral("payload")).toObject();
        // A fresh ref for each track lets clients tell the new presence from the old one under the
        // same key.
        meta.insert(QStringLiteral("phx_ref"), QStringLiteral("ref-%1").arg(m_nextPresenceRef++));
        joins.append({ connection.id, key, meta });
        presences.append(joins.first());
    }
    // The reply goes out before the diff, so the sender sees its call confirmed first.
    if (answerPresence)
        reply(connection, frame, QStringLiteral("ok"), {});
    sendPresenceDiff(topic, joins, leaves);
}

void FakePhoenixServer::dropMember(Connection& connection, const QString& topic)
{
    // Removed before the diff is sent, so the leaving connection does not get it, which also keeps
    // a closed socket from being written to.
    connection.members.remove(topic);
    auto& presences = m_presences[topic];
    QList<Presence> leaves;
    for (qsizetype index = presences.size() - 1; index >= 0; --index) {
        if (presences[index].connection == connection.id) {
            leaves.prepend(presences[index]);
            presences.removeAt(index);
        }
    }
    // A member that had tracked nothing leaves without a message to the others.
    if (!leaves.isEmpty())
        sendPresenceDiff(topic, {}, leaves);
}

void FakePhoenixServer::sendPresenceDiff(const QString& topic, const QList<Presence>& joins, const QList<Presence>& leaves)
{
    QList<QString> joinKeys;
    QList<QJsonObject> joinMetas;
    for (const auto& presence : joins) {
        joinKeys.append(presence.key);
        joinMetas.append(presence.meta);
    }
    QList<QString> leaveKeys;
    QList<QJsonObject> leaveMetas;
    for (const auto& presence : leaves) {
        leaveKeys.append(presence.key);
        leaveMetas.append(presence.meta);
    }
    // Both keys are present even when one side is empty, as in {"joins": {...}, "leaves": {}}.
    sendToTopic(topic, QStringLiteral("presence_diff"),
                { { QStringLiteral("joins"), presenceMap(joinKeys, joinMetas) },
                  { QStringLiteral("leaves"), presenceMap(leaveKeys, leaveMetas) } });
}

void FakePhoenixServer::sendToTopic(const QString& topic, const QString& event, const QJsonObject& payload)
{
    for (auto& [socket, connection] : m_connections) {
        // Both refs are null, since the message answers no request of the receiver.
        if (connection.members.contains(topic))
            send(connection, topic, event, payload, QJsonValue(), QJsonValue());
    }
}

void FakePhoenixServer::sendPostgresChange(const QString& topic, const QJsonObject& data)
{
    const auto type = text(data, "type");
    // A deleted row has no new record, so its filter is tested against the old one.
    const auto record = data.value(type == QStringLiteral("DELETE") ? QStringLiteral("old_record") : QStringLiteral("record")).toObject();
    for (auto& [socket, connection] : m_connections) {
        if (!connection.members.contains(topic))
            continue;
        // All matching feeds of a connection share one message. With feeds 1 for org_id o1 and 2
        // for o2, an insert with org_id "o2" is sent with ids [2].
        QJsonArray ids;
        for (const auto& feed : connection.members[topic].feeds) {
            const auto event = text(feed.request, "event");
            const auto table = text(feed.request, "table");
            // The schema must be equal, while "*" stands for any event and an empty table for any
            // table.
            if ((event == QStringLiteral("*") || event == type) && text(feed.request, "schema") == text(data, "schema")
                && (table.isEmpty() || table == text(data, "table")) && passesFilter(text(feed.request, "filter"), record))
                ids.append(feed.id);
        }
        if (!ids.isEmpty())
            send(connection, topic, QStringLiteral("postgres_changes"),
                 QJsonObject { { QStringLiteral("ids"), ids }, { QStringLiteral("data"), data } }, QJsonValue(),
                 QJsonValue());
    }
}

void FakePhoenixServer::releaseHeldJoins()
{
    // The list is emptied and holding switched off before the loop; otherwise handleJoin would put
    // each join straight back.
    const auto held = std::exchange(m_heldJoins, {});
    const bool holding = std::exchange(holdJoins, false);
    for (const auto& [socket, frame] : held) {
        // Joins whose connection has closed in the meantime are skipped.
        if (auto* connection = connectionOf(socket))
            handleJoin(*connection, frame);
    }
    // Restored, so joins that arrive later are held again if they were before.
    holdJoins = holding;
}

void FakePhoenixServer::closeConnections()
{
    // Copied first, because closing a socket can run the disconnected handler, which erases from
    // m_connections.
    QList<QWebSocket*> sockets;
    for (auto& [socket, connection] : m_connections)
        sockets.append(socket);
    // Starts the closing handshake, so the client gets a close code, unlike in dropConnections.
    for (auto* socket : sockets)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway);
}

void FakePhoenixServer::dropConnections()
{
    QList<QWebSocket*> sockets;
    for (auto& [socket, connection] : m_connections)
        sockets.append(socket);
    // Cuts the connection without a close frame, as a lost network would.
    for (auto* socket : sockets)
        socket->abort();
}

void FakePhoenixServer::reply(Connection& connection, const Frame& frame, const QString& status,
                              const QJsonObject& response)
{
    // Both refs are copied from the request as they came, which is how the client finds the call
    // being answered.
    send(connection, frame.topic(), QStringLiteral("phx_reply"),
         QJsonObject { { QStringLiteral("status"), status }, { QStringLiteral("response"), response } },
         frame.message.value(QStringLiteral("ref")), frame.message.value(QStringLiteral("join_ref")));
}

void FakePhoenixServer::send(Connection& connection, const QString& topic, const QString& event,
                             const QJsonValue& payload, const QJsonValue& ref, const QJsonValue& joinRef)
{
    // A default QJsonValue is written as null, so all five keys are in the message even when a ref
    // is not set.
    const QJsonObject message {
        { QStringLiteral("topic"), topic }, { QStringLiteral("event"), event }, { QStringLiteral("payload"), payload },
        { QStringLiteral("ref"), ref },     { QStringLiteral("join_ref"), joinRef },
    };
    connection.socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

} // namespace TestSupport
