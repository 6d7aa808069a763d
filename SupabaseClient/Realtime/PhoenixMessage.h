#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace Supabase {

// One frame of the channel protocol in its JSON form (serializer version 1.0.0):
// {"topic", "event", "payload", "ref", "join_ref"}. An empty ref or join ref is absent or null.
struct PhoenixMessage {
    QString topic;
    QString event;
    QJsonValue payload = QJsonObject();
    QString ref;
    QString joinRef;

    QByteArray encode() const;
    // Nothing when the text is not a JSON object with a text topic and event.
    static std::optional<PhoenixMessage> decode(const QByteArray& text);
};

namespace PhoenixEvents {
inline const QString join = QStringLiteral("phx_join");
inline const QString leave = QStringLiteral("phx_leave");
inline const QString reply = QStringLiteral("phx_reply");
inline const QString close = QStringLiteral("phx_close");
inline const QString error = QStringLiteral("phx_error");
inline const QString heartbeat = QStringLiteral("heartbeat");
inline const QString accessToken = QStringLiteral("access_token");
inline const QString broadcast = QStringLiteral("broadcast");
inline const QString presence = QStringLiteral("presence");
inline const QString presenceState = QStringLiteral("presence_state");
inline const QString presenceDiff = QStringLiteral("presence_diff");
inline const QString postgresChanges = QStringLiteral("postgres_changes");
inline const QString phoenixTopic = QStringLiteral("phoenix");
} // namespace PhoenixEvents

} // namespace Supabase
