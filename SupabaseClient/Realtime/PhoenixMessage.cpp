/*
 * Converts Phoenix channel messages to and from their JSON object form. Both references are held
 * as text, with an empty string standing for none, so encode() and decode() must agree on how that
 * is written.
 */
#include "SupabaseClient/Realtime/PhoenixMessage.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace Supabase {

namespace {

// Accepts a reference sent as a string or a number, so 7 and "7" both become "7"; null or a
// missing key becomes empty.
QString refText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return {};
}

} // namespace

QByteArray PhoenixMessage::encode() const
{
    QJsonObject object {
        { QStringLiteral("topic"), topic },
        { QStringLiteral("event"), event },
        { QStringLiteral("payload"), payload },
    };
    // The ref key is present even without a reference, as null, whereas join_ref is left out.
    object.insert(QStringLiteral("ref"), ref.isEmpty() ? QJsonValue() : QJsonValue(ref));
    if (!joinRef.isEmpty())
        object.insert(QStringLiteral("join_ref"), joinRef);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PhoenixMessage> PhoenixMessage::decode(const QByteArray& text)
{
    QJsonParseError error {};
    const auto document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const auto object = document.object();
    const auto topic = object.value(QStringLiteral("topic"));
    const auto event = object.value(QStringLiteral("event"));
    // Topic and event are required; a missing payload is let through as an undefined value.
    if (!topic.isString() || !event.isString())
        return std::nullopt;
    return PhoenixMessage {
        topic.toString(),
        event.toString(),
        object.value(QStringLiteral("payload")),
        refText(object.value(QStringLiteral("ref"))),
        refText(object.value(QStringLiteral("join_ref"))),
    };
}

} // namespace Supabase
