#pragma once

#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Realtime/PhoenixMessage.h"
#include "SupabaseClient/Realtime/RealtimeChannel.h"
#include "SupabaseClient/Realtime/RealtimeError.h"
#include "SupabaseClient/Realtime/RealtimeTypes.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QWebSocket;

namespace Supabase {

// The realtime client: one WebSocket to the backend's realtime service
// speaking the Phoenix channel protocol (JSON frames, serializer 1.0.0).
//
// It connects on the first subscription, keeps the connection alive with
// heartbeats, reconnects after a drop (with a fixed delay and a limited number
// of attempts) and joins every subscribed channel again, and disconnects a
// while after its last channel was removed. It holds one channel per topic.
// The client and its channels are confined to the thread that created them;
// all callbacks and signals arrive on that thread.
class RealtimeClient final : public QObject {
    Q_OBJECT

public:
    enum class ConnectionState { disconnected, connecting, connected };
    Q_ENUM(ConnectionState)

    // endpoint: the realtime WebSocket address (see realtimeURL); its "apikey"
    // and "vsn" query items are set here. A null clock means Clock::system();
    // the clock must outlive the client.
    RealtimeClient(QUrl endpoint, QString apiKey, RealtimeClientOptions options = {}, Clock* clock = nullptr,
                   QObject* parent = nullptr);
    ~RealtimeClient() override;

    // The realtime address of a project: wss (or ws for http) + "/realtime/v1/websocket"
    // with the query items "apikey" and "vsn=1.0.0".
    static QUrl realtimeURL(const QUrl& projectURL, const QString& apiKey);

    QUrl endpointURL() const { return m_endpoint; }
    const RealtimeClientOptions& options() const { return m_options; }
    ConnectionState connectionState() const { return m_state; }

    // The channel of the topic: the one already held, else a new one with these options.
    std::shared_ptr<RealtimeChannel> channel(const QString& topic, const RealtimeChannelOptions& options = {});
    QList<std::shared_ptr<RealtimeChannel>> channels() const;
    // Leaves the channel and lets go of it; returns once the server confirmed
    // the leave (or it timed out). Pushes made before still go out first.
    QCoro::Task<> removeChannel(std::shared_ptr<RealtimeChannel> channel);

    // The signed-in session's access token: sent with every join and, when it
    // changes, to every joined channel. Empty: none.
    void setAccessToken(QString token);
    // Closes the connection; every channel becomes unsubscribed and stays held.
    // A later subscribe connects again.
    void disconnect();

Q_SIGNALS:
    void connectionStateChanged(Supabase::RealtimeClient::ConnectionState state);

private:
    friend class RealtimeChannel;

    struct SocketDeleter {
        void operator()(QWebSocket* socket) const;
    };
    struct PendingReply {
        std::function<void(const Internal::ReplyOutcome&)> handler;
        TimerHandle timeout;
    };

    // Used by the channels.
    QString makeRef();
    bool isConnected() const { return m_state == ConnectionState::connected; }
    void requestConnection();
    void send(const PhoenixMessage& message);
    void expectReply(const QString& ref, std::function<void(const Internal::ReplyOutcome&)> handler);
    Clock& clock() const { return *m_clock; }
    const QString& accessToken() const { return m_accessToken; }

    void openConnection();
    void socketConnected();
    void socketClosed();
    void textReceived(const QString& text);
    void connectionLost();
    void scheduleReconnect();
    void heartbeatDue();
    void scheduleHeartbeat();
    void releaseSocket(bool graceful);
    void failReplies(Internal::ReplyOutcome::Kind outcome);
    void setState(ConnectionState state);
    bool channelsWantConnection() const;
    std::vector<std::shared_ptr<RealtimeChannel>> channelSnapshot() const;
    Internal::Pending<bool> startRemoval(const std::shared_ptr<RealtimeChannel>& channel);

    QUrl m_endpoint;
    QString m_apiKey;
    RealtimeClientOptions m_options;
    Clock* m_clock;

    std::unique_ptr<QWebSocket, SocketDeleter> m_socket;
    ConnectionState m_state = ConnectionState::disconnected;
    int m_reconnectAttempts = 0;
    quint64 m_ref = 0;
    QString m_pendingHeartbeatRef;
    QString m_accessToken;
    TimerHandle m_heartbeatTimer;
    TimerHandle m_reconnectTimer;
    TimerHandle m_handshakeTimer;
    TimerHandle m_idleTimer;
    std::vector<std::shared_ptr<RealtimeChannel>> m_channels;
    std::map<QString, PendingReply> m_replies;
};

} // namespace Supabase
