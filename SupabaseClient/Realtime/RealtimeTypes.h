#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>

namespace Supabase {

// Settings of the realtime client.
struct RealtimeClientOptions {
    // A heartbeat goes out this often; one still unanswered when the next is due drops the connection.
    std::chrono::milliseconds heartbeatInterval { 25'000 };
    // Wait before each reconnect attempt and before a channel joins again.
    std::chrono::milliseconds reconnectDelay { 7'000 };
    // Time-out of the connection handshake, of joins and of pushes that expect a reply.
    std::chrono::milliseconds timeout { 10'000 };
    // Reconnect attempts after a connection is lost, and join retries after a join time-out.
    int maxRetryAttempts = 5;
    // The connection closes this long after the last channel was removed.
    std::chrono::milliseconds disconnectAfterLastChannel { 50'000 };
};

// Settings of one channel, sent in its join.
struct RealtimeChannelOptions {
    bool broadcastSelf = false;  // own broadcasts are delivered back
    bool broadcastAck = false;   // the server acknowledges each broadcast
    QString presenceKey;         // key of the own presence; empty lets the server choose
    bool presenceEnabled = false; // presence on even without a presence callback
    bool isPrivate = false;      // the server authorises the join with the access token

    bool operator==(const RealtimeChannelOptions&) const = default;
};

enum class RealtimeChannelStatus { unsubscribed, subscribing, subscribed, unsubscribing };

// One broadcast as received: its event name and payload.
struct RealtimeBroadcast {
    QString event;
    QJsonValue payload;
};

// One presence of a key: the server's reference and the tracked state.
struct RealtimePresence {
    QString ref;
    QJsonObject state;

    bool operator==(const RealtimePresence&) const = default;
};

using RealtimePresenceMap = QMap<QString, QList<RealtimePresence>>;

// The presences that joined and left in one update of the channel's presence state.
struct RealtimePresenceChange {
    RealtimePresenceMap joins;
    RealtimePresenceMap leaves;
};

enum class PostgresChangeEvent { all, insert, update, remove };

// Wire text of a change event: "*", "INSERT", "UPDATE", "DELETE".
QString postgresChangeEventText(PostgresChangeEvent event);

// Which changes of a table a channel listens to.
struct PostgresChangeFilter {
    PostgresChangeEvent event = PostgresChangeEvent::all;
    QString schema = QStringLiteral("public");
    QString table;   // empty: every table of the schema
    QString filter;  // e.g. "channel_id=eq.42"; empty: every row

    bool operator==(const PostgresChangeFilter&) const = default;
};

// One database change as delivered to a postgres-changes callback.
struct PostgresChange {
    PostgresChangeEvent type = PostgresChangeEvent::insert;
    QString schema;
    QString table;
    QString commitTimestamp;
    QJsonObject record;     // the new row (inserts and updates)
    QJsonObject oldRecord;  // the old row (updates and deletes, as far as the server sends it)
    QJsonArray columns;
    QJsonValue errors;
};

} // namespace Supabase

namespace Supabase {

// The server's answer to a push: its status ("ok" or "error") and response.
struct RealtimeReply {
    QString status;
    QJsonValue response;

    bool isOk() const { return status == QStringLiteral("ok"); }
};

} // namespace Supabase
