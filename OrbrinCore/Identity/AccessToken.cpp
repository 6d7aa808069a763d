/*
 * Reads the session id from a token by decoding its second dot-separated piece as JSON. Each step
 * that fails ends in no value rather than an exception.
 */
#include "OrbrinCore/Identity/AccessToken.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace AccessToken {

std::optional<QString> sessionId(const QString& token)
{
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    QByteArray payload = pieces[1].toLatin1();
    // Tokens use the URL form of base64 without padding; a 10-character payload gets two "=" to
    // reach 12.
    payload.replace('-', '+').replace('_', '/');
    while (payload.size() % 4 != 0)
        payload.append('=');
    // Without the abort option, Qt would skip invalid characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue id = document.object().value(QLatin1String("session_id"));
    if (!id.isString())
        return std::nullopt;
    return id.toString();
}

} // namespace AccessToken
