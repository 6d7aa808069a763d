#pragma once

// A local stand-in for the realtime service: a WebSocket server on 127.0.0.1
// that speaks the Phoenix channel protocol in JSON frames. It answers
// heartbeats, joins, leaves and presence pushes, relays broadcasts by the
// channels' echo and acknowledgement settings, keeps presence per topic and
// sends postgres changes to the members whose feeds match. Every frame it
// receives is recorded, and each answer can be switched off to test
// time-outs.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QWebSocketServer>

#include <functional>
#include <map>

class QWebSocket;

namespace TestSupport {

class FakePhoenixServer final : public QObject {
    Q_OBJECT

public:
    struct Frame {
        int connection = 0; // 1 for the first accepted connection, 2 for the next ...
        QJsonObject message;

        QString topic() const { return message.value(QStringLiteral("topic")).toString(); }
        QString event() const { return message.value(QStringLiteral("event")).toString(); }
        QJsonObject payload() const { return message.value(QStringLiteral("payload")).toObject(); }
        QString ref() const { return message.value(QStringLiteral("ref")).toString(); }
        QString joinRef() const { return message.value(QStringLiteral("join_ref")).toString(); }
    };

    explicit FakePhoenixServer(QObject* parent = nullptr);
    ~FakePhoenixServer() override;

    // Listens on 127.0.0.1 (any free port when 0); false when the port is taken.
    bool listen(quint16 port = 0);
    void stopListening();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>", the project address the realtime address is made from.
    QUrl projectURL() const;

    // Answers; all on by default.
    bool answerHeartbeats = true;
    bool answerJoins = true;
    bool answerPresence = true;
    bool answerLeaves = true;
    // Send the presence state right after a join that enables presence.
    bool sendPresenceState = true;
    // Keep joins unanswered until releaseHeldJoins().
    bool holdJoins = false;
    // Close every TCP connection before its WebSocket handshake.
    bool refuseHandshakes = false;
    // Wire topics ("realtime:…") whose joins are refused with this reason.
    QMap<QString, QString> refusedTopics;
    // Replaces the "postgres_changes" list of join replies when set.
    std::function<QJsonArray(const QJsonArray& requested)> postgresFeedsReply;

    const QList<Frame>& frames() const { return m_frames; }
    QList<Frame> frames(const QString& event) const;
    int tcpConnections() const { return m_tcpConnections; }
    int connectionCount() const { return m_connectionCount; }
    int openConnections() const;
    QList<QUrl> requestURLs() const { return m_requestURLs; }

    // Sends a frame to every connection joined to the wire topic.
    void sendToTopic(const QString& topic, const QString& event, const QJsonObject& payload);
    // Sends a change {type, schema, table, record, ...} to the members whose feeds match, with their feed ids.
    void sendPostgresChange(const QString& topic, const QJsonObject& data);
    // Answers the joins held so far, in order.
    void releaseHeldJoins();
    // Close handshake with every client.
    void closeConnections();
    // Cuts every connection without a close handshake.
    void dropConnections();

Q_SIGNALS:
    void frameReceived(const TestSupport::FakePhoenixServer::Frame& frame);

private:
    struct Feed {
        qint64 id;
        QJsonObject request;
    };
    struct Member {
        QString joinRef;
        QJsonObject config;
        QString presenceKey;
        QString accessToken;
        QList<Feed> feeds;
    };
    struct Connection {
        int id = 0;
        QWebSocket* socket = nullptr;
        QMap<QString, Member> members; // by wire topic
    };
    struct Presence {
        int connection;
        QString key;
        QJsonObject meta; // with "phx_ref"
    };

    void acceptTcp();
    void acceptWebSocket();
    void handleText(Connection& connection, const QString& text);
    void handleJoin(Connection& connection, const Frame& frame);
    void handleLeave(Connection& connection, const Frame& frame);
    void handleBroadcast(Connection& connection, const Frame& frame);
    void handlePresence(Connection& connection, const Frame& frame);
    void dropMember(Connection& connection, const QString& topic);
    void sendPresenceDiff(const QString& topic, const QList<Presence>& joins, const QList<Presence>& leaves);
    void reply(Connection& connection, const Frame& frame, const QString& status, const QJsonObject& response);
    void send(Connection& connection, const QString& topic, const QString& event, const QJsonValue& payload,
              const QJsonValue& ref, const QJsonValue& joinRef);
    Connection* connectionOf(QWebSocket* socket);

    QTcpServer m_tcp;
    QWebSocketServer m_webSockets;
    quint16 m_port = 0;
    QList<Frame> m_frames;
    QList<QUrl> m_requestURLs;
    int m_tcpConnections = 0;
    int m_connectionCount = 0;
    qint64 m_nextFeedId = 1000;
    quint64 m_nextPresenceRef = 1;
    std::map<QWebSocket*, Connection> m_connections;
    QMap<QString, QList<Presence>> m_presences; // by wire topic
    QList<std::pair<QWebSocket*, Frame>> m_heldJoins;
};

} // namespace TestSupport
