/*
 * Turns the auth service's JSON into value types and back, and reads claims out of access tokens
 * locally. Parsing nests: a session hands its user object to the user parser, which builds factors
 * and identities from their array elements. In those three, a missing or wrongly typed field
 * becomes an empty value instead of an error, while a session without both tokens is refused. The
 * functions work only from their arguments or their own object, so they share no state and need no
 * call order.
 */
#include "SupabaseClient/Auth/AuthTypes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Supabase {

Factor Factor::fromJson(const QJsonObject& object)
{
    Factor factor;
    factor.id = object.value(QLatin1String("id")).toString();
    factor.friendlyName = object.value(QLatin1String("friendly_name")).toString();
    factor.factorType = object.value(QLatin1String("factor_type")).toString();
    factor.status = object.value(QLatin1String("status")).toString();
    factor.createdAt = object.value(QLatin1String("created_at")).toString();
    factor.updatedAt = object.value(QLatin1String("updated_at")).toString();
    return factor;
}

Identity Identity::fromJson(const QJsonObject& object)
{
    Identity identity;
    identity.id = object.value(QLatin1String("id")).toString();
    identity.identityId = object.value(QLatin1String("identity_id")).toString();
    identity.provider = object.value(QLatin1String("provider")).toString();
    // Keeps the fields that have no member of their own; equality compares this object too.
    identity.raw = object;
    return identity;
}

User User::fromJson(const QJsonObject& object)
{
    User user;
    user.id = object.value(QLatin1String("id")).toString();
    user.email = object.value(QLatin1String("email")).toString();
    // A missing array gives an empty list, but an element that is not an object still adds a
    // Factor, with every field empty.
    for (const QJsonValue& value : object.value(QLatin1String("factors")).toArray())
        user.factors.append(Factor::fromJson(value.toObject()));
    for (const QJsonValue& value : object.value(QLatin1String("identities")).toArray())
        user.identities.append(Identity::fromJson(value.toObject()));
    user.raw = object;
    return user;
}

// Takes the time as an argument, so the result depends on nothing but the input. Returns nullopt
// unless both tokens are non-empty strings; other gaps are filled with defaults.
std::optional<Session> Session::fromJson(const QJsonObject& object, qint64 nowSeconds)
{
    const QString access = object.value(QLatin1String("access_token")).toString();
    const QString refresh = object.value(QLatin1String("refresh_token")).toString();
    if (access.isEmpty() || refresh.isEmpty())
        return std::nullopt;
    Session session;
    session.accessToken = access;
    session.refreshToken = refresh;
    session.tokenType = object.value(QLatin1String("token_type")).toString(QStringLiteral("bearer"));
    // A number sent as a string, such as "3600", is not converted and reads as 0, the same as a
    // missing field.
    session.expiresIn = object.value(QLatin1String("expires_in")).toInteger();
    session.expiresAt = object.value(QLatin1String("expires_at")).toInteger();
    // Zero stands for an absent expiry. With nowSeconds 1000 and expires_in 3600 the session
    // expires at 4600; if both fields are absent it expires at nowSeconds itself.
    if (session.expiresAt == 0)
        session.expiresAt = nowSeconds + session.expiresIn;
    session.user = User::fromJson(object.value(QLatin1String("user")).toObject());
    return session;
}

// Uses the key names that fromJson reads, so a session survives the round trip; a non-zero
// expires_at is then kept rather than recomputed from a later time.
QJsonObject Session::toJson() const
{
    QJsonObject object;
    object.insert(QLatin1String("access_token"), accessToken);
    object.insert(QLatin1String("refresh_token"), refreshToken);
    object.insert(QLatin1String("token_type"), tokenType);
    object.insert(QLatin1String("expires_in"), expiresIn);
    object.insert(QLatin1String("expires_at"), expiresAt);
    // Written from raw, not from the parsed members: a change to user.email or user.factors alone
    // is lost here.
    object.insert(QLatin1String("user"), user.raw);
    return object;
}

QString authEventName(AuthEvent event)
{
    switch (event) {
    case AuthEvent::initialSession: return QStringLiteral("INITIAL_SESSION");
    case AuthEvent::signedIn: return QStringLiteral("SIGNED_IN");
    case AuthEvent::signedOut: return QStringLiteral("SIGNED_OUT");
    case AuthEvent::tokenRefreshed: return QStringLiteral("TOKEN_REFRESHED");
    case AuthEvent::userUpdated: return QStringLiteral("USER_UPDATED");
    case AuthEvent::passwordRecovery: return QStringLiteral("PASSWORD_RECOVERY");
    case AuthEvent::mfaChallengeVerified: return QStringLiteral("MFA_CHALLENGE_VERIFIED");
    case AuthEvent::userDeleted: return QStringLiteral("USER_DELETED");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new event has no name.
    return {};
}

QString emailOtpTypeText(EmailOtpType type)
{
    switch (type) {
    case EmailOtpType::magicLink: return QStringLiteral("magiclink");
    case EmailOtpType::signup: return QStringLiteral("signup");
    case EmailOtpType::invite: return QStringLiteral("invite");
    case EmailOtpType::recovery: return QStringLiteral("recovery");
    case EmailOtpType::emailChange: return QStringLiteral("email_change");
    case EmailOtpType::email: return QStringLiteral("email");
    }
    return {};
}

// Goes from token to middle part to bytes to JSON object, and answers nullopt at the first step
// that fails.
std::optional<QJsonObject> decodeJwtPayload(const QString& token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    // Empty parts count: "a..c" passes this check and fails later, because empty text is not valid
    // JSON.
    if (parts.size() != 3)
        return std::nullopt;
    // JWT parts use the URL-safe alphabet. Without the abort flag, Qt would skip invalid
    // characters and decode what remains.
    const auto decoded = QByteArray::fromBase64Encoding(parts[1].toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    // A payload can be valid JSON and still be an array, which holds no named claims.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

std::optional<QString> sessionIdClaim(const QString& accessToken)
{
    const auto payload = decodeJwtPayload(accessToken);
    if (!payload)
        return std::nullopt;
    const QJsonValue value = payload->value(QLatin1String("session_id"));
    // An empty claim counts as absent, so callers never receive an empty id.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

} // namespace Supabase
