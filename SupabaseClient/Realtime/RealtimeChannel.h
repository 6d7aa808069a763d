#pragma once

#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Realtime/PhoenixMessage.h"
#include "SupabaseClient/Realtime/RealtimeError.h"
#include "SupabaseClient/Realtime/RealtimePending.h"
#include "SupabaseClient/Realtime/RealtimePresenceState.h"
#include "SupabaseClient/Realtime/RealtimeSubscription.h"
#include "SupabaseClient/Realtime/RealtimeTypes.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace Supabase {

class RealtimeClient;

namespace Internal {

// How a push that expects a reply ended.
struct ReplyOutcome {
    enum class Kind { replied, timedOut, connectionLost, cancelled };
    Kind kind = Kind::replied;
    QString status;
    QJsonValue response;
};

} // namespace Internal

// One channel of a realtime client, shared by everybody who asks the client
// for its topic. Callbacks are registered before subscribing (broadcast
// callbacks may also come later); each registration lives as long as its
// subscription token. Everything runs on the client's thread, and every
// callback and signal is delivered there.
class RealtimeChannel final : public QObject, public std::enable_shared_from_this<RealtimeChannel> {
    Q_OBJECT

    struct Key {
    private:
        Key() = default;
        friend class RealtimeClient;
    };

public:
    RealtimeChannel(Key, RealtimeClient* client, QString topic, RealtimeChannelOptions options);
    ~RealtimeChannel() override;

    // The topic as asked for ("doc:…"); on the wire it is prefixed with "realtime:".
    const QString& topic() const { return m_topic; }
    const RealtimeChannelOptions& options() const { return m_options; }
    RealtimeChannelStatus status() const { return m_status; }
    // Removed from its client: it cannot be joined again.
    bool isRemoved() const { return m_removed; }

    // Broadcasts of one event, or of every event with "*".
    RealtimeSubscription onBroadcast(QString event, std::function<void(const RealtimeBroadcast&)> callback);
    // Joins and leaves of presences; the state is in presenceState().
    RealtimeSubscription onPresence(std::function<void(const RealtimePresenceChange&)> callback);
    // Database changes; throws std::logic_error once the channel is joining or joined.
    RealtimeSubscription onPostgresChanges(PostgresChangeFilter filter,
                                           std::function<void(const PostgresChange&)> callback);

    // Joins the channel (connecting the client first when needed) and returns
    // once the server accepted the join. Throws RealtimeError when the server
    // refuses or the client gives up reconnecting, NetworkError (timedOut) when
    // no reply comes after the retries, and Cancelled when the channel is left
    // or removed, or its client disconnected, before. The channel joins again
    // by itself after every reconnect until it is left.
    QCoro::Task<> subscribe();
    // Leaves the channel; it stays with its client and can be joined again.
    QCoro::Task<> unsubscribe();

    // Sends an event and waits for the server's reply (up to the time-out:
    // NetworkError timedOut; a drop before the reply: NetworkError
    // networkConnectionLost). A push made while the channel is joining goes
    // out, in order, once it is joined.
    QCoro::Task<RealtimeReply> push(QString event, QJsonObject payload);
    // Sends a broadcast; waits for the server's acknowledgement only when the
    // channel asked for one, otherwise returns once the message is written.
    QCoro::Task<RealtimeReply> broadcast(QString event, QJsonObject payload);
    QCoro::Task<RealtimeReply> track(QJsonObject state);
    QCoro::Task<RealtimeReply> untrack();

    const RealtimePresenceMap& presenceState() const { return m_presence.presences(); }

Q_SIGNALS:
    void statusChanged(Supabase::RealtimeChannelStatus status);

private:
    friend class RealtimeClient;

    template <class F>
    struct Binding {
        quint64 id;
        std::shared_ptr<F> callback;
    };
    struct BroadcastBinding {
        quint64 id;
        QString event;
        std::shared_ptr<std::function<void(const RealtimeBroadcast&)>> callback;
    };
    struct PostgresBinding {
        quint64 id;
        PostgresChangeFilter filter;
        std::shared_ptr<std::function<void(const PostgresChange&)>> callback;
        std::optional<qint64> serverId;
    };
    struct BufferedPush {
        quint64 id;
        QString event;
        QJsonObject payload;
        bool expectReply;
        Internal::Pending<RealtimeReply> result;
        TimerHandle timeout;
    };

    // Called by the client.
    void connectionOpened();
    void connectionLost();
    void connectionAbandoned(const std::exception_ptr& error);
    void detachFromClient(const std::exception_ptr& error);
    void handleMessage(const PhoenixMessage& message);
    void pushAccessToken(const QString& token);
    Internal::Pending<bool> startLeave();

    Internal::Pending<bool> startSubscribe();
    Internal::Pending<RealtimeReply> startPush(QString event, QJsonObject payload, bool expectReply);
    void sendPush(const QString& event, const QJsonObject& payload, bool expectReply,
                  const Internal::Pending<RealtimeReply>& result);
    void sendJoin();
    void scheduleRejoin();
    void joinReplied(const QString& ref, const Internal::ReplyOutcome& outcome);
    bool acceptPostgresIds(const QJsonValue& response);
    void joinFailed(const std::exception_ptr& error);
    void sendLeave();
    void finishLeave();
    void flushBuffer();
    void failBuffer(const std::exception_ptr& error);
    void failSubscribers(const std::exception_ptr& error);
    void setStatus(RealtimeChannelStatus status);
    QJsonObject joinPayload();
    QString wireTopic() const;

    void deliverBroadcast(const QJsonObject& payload);
    void deliverPresenceState(const QJsonObject& payload);
    void deliverPresenceDiff(const QJsonObject& payload);
    void deliverPresenceChange(const RealtimePresenceChange& change);
    void deliverPostgresChange(const QJsonObject& payload);

    QPointer<RealtimeClient> m_client;
    QString m_topic;
    RealtimeChannelOptions m_options;
    RealtimeChannelStatus m_status = RealtimeChannelStatus::unsubscribed;

    bool m_wantJoined = false;       // subscribed by its users: (re)join whenever possible
    bool m_joinInFlight = false;
    bool m_leaveWhenJoined = false;  // left while its join was in flight
    bool m_removed = false;
    QString m_joinRef;
    QString m_joinToken; // the access token the join carried
    int m_joinRetries = 0;
    TimerHandle m_rejoinTimer;
    std::vector<quint64> m_joinedPostgresBindings; // binding ids in the order of the join's feeds

    std::vector<Internal::Pending<bool>> m_subscribers;
    std::vector<Internal::Pending<bool>> m_leavers;
    std::list<BufferedPush> m_buffer;

    quint64 m_nextBindingId = 1;
    std::vector<BroadcastBinding> m_broadcastBindings;
    std::vector<Binding<std::function<void(const RealtimePresenceChange&)>>> m_presenceBindings;
    std::vector<PostgresBinding> m_postgresBindings;

    RealtimePresenceState m_presence;
    bool m_presenceSynced = false;
    std::vector<QJsonObject> m_pendingPresenceDiffs;
};

} // namespace Supabase
