#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace Supabase {

struct Factor {
    QString id;
    QString friendlyName;
    QString factorType;   // "totp", "phone", ...
    QString status;       // "verified" or "unverified"
    QString createdAt;
    QString updatedAt;

    bool isVerified() const { return status == QLatin1String("verified"); }
    bool operator==(const Factor&) const = default;
    static Factor fromJson(const QJsonObject& object);
};

struct Identity {
    QString id;
    QString identityId;
    QString provider;     // "email", "google", ...
    QJsonObject raw;

    bool operator==(const Identity&) const = default;
    static Identity fromJson(const QJsonObject& object);
};

struct User {
    QString id;
    QString email;
    QList<Factor> factors;
    QList<Identity> identities;
    QJsonObject raw;      // the whole user object as the service sent it

    bool operator==(const User&) const = default;
    static User fromJson(const QJsonObject& object);
};

// A signed-in session. Never log it: it carries the tokens.
struct Session {
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    qint64 expiresIn = 0;
    qint64 expiresAt = 0;     // seconds since the epoch
    User user;

    bool operator==(const Session&) const = default;
    // From a token answer; `nowSeconds` fills expires_at when the answer lacks it.
    static std::optional<Session> fromJson(const QJsonObject& object, qint64 nowSeconds);
    QJsonObject toJson() const;
};

// The factors of the signed-in user: all of them, and the verified TOTP ones.
struct FactorList {
    QList<Factor> all;
    QList<Factor> totp;
};

struct TotpEnrollment {
    QString id;
    QString type;
    QString friendlyName;
    QString secret;
    QString uri;
    QString qrCode;
};

struct AssuranceLevel {
    std::optional<QString> currentLevel;   // "aal1", "aal2"
    std::optional<QString> nextLevel;
    QList<QString> currentAuthenticationMethods;
};

enum class AuthEvent {
    initialSession,
    signedIn,
    signedOut,
    tokenRefreshed,
    userUpdated,
    passwordRecovery,
    mfaChallengeVerified,
    userDeleted,
};

// The service's name of the event ("INITIAL_SESSION", "SIGNED_IN", ...).
QString authEventName(AuthEvent event);

struct AuthChange {
    AuthEvent event = AuthEvent::initialSession;
    std::optional<Session> session;
};

enum class SignOutScope { global, local, others };

enum class EmailOtpType { magicLink, signup, invite, recovery, emailChange, email };
QString emailOtpTypeText(EmailOtpType type);

struct SignUpResult {
    std::optional<User> user;
    std::optional<Session> session;   // present when no e-mail confirmation is needed
};

// Claims of an access token, decoded locally without checking the signature.
std::optional<QJsonObject> decodeJwtPayload(const QString& token);
// The "session_id" claim of an access token.
std::optional<QString> sessionIdClaim(const QString& accessToken);

} // namespace Supabase
