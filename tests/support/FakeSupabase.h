#pragma once

// A local stand-in for the hosted backend's auth, REST and storage services,
// on TestHttpServer. It keeps users, sessions, factors, rows and objects in
// memory, answers in the services' wire format and records every request
// (server().requests()).
//
// Tokens: access tokens are JWTs (unsigned) with sub, session_id, aal, amr and
// exp; refresh tokens rotate on every refresh. The valid TOTP code is
// FakeSupabase::totpCode. Time comes from the injected clock.

#include "tests/support/TestHttpServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>

namespace Supabase {
class Clock;
}

namespace TestSupport {

class FakeSupabase : public QObject {
    Q_OBJECT
public:
    static constexpr const char* anonKey = "anon-key";
    static constexpr const char* totpCode = "123456";

    struct Factor {
        QString id;
        QString friendlyName;
        QString type = QStringLiteral("totp");
        QString status = QStringLiteral("verified");
        QString createdAt = QStringLiteral("2027-01-01T00:00:00Z");
    };
    struct User {
        QString id;
        QString email;
        QString password;
        bool confirmed = true;
        QJsonObject metadata;
        QStringList providers { QStringLiteral("email") };
        QList<Factor> factors;
    };
    struct Object {
        QByteArray data;
        QByteArray contentType;
        QByteArray cacheControl;
    };
    using RpcHandler = std::function<HttpResponse(const QJsonObject& params, const HttpRequest& request)>;

    explicit FakeSupabase(Supabase::Clock* clock = nullptr, QObject* parent = nullptr);

    TestHttpServer& server() { return m_server; }
    QUrl url() const { return m_server.url(); }

    // ---- auth
    QString addUser(const QString& email, const QString& password);
    User* user(const QString& id);
    User* userByEmail(const QString& email);
    // Seconds an access token lives.
    qint64 accessTokenLifetime = 3600;
    // Sign-up answers with a session (no e-mail confirmation).
    bool autoConfirm = false;
    // Issues a session as a sign-in would; for tests that start signed in.
    QJsonObject issueSession(const QString& userId, const QString& aal = QStringLiteral("aal1"));
    // The code of the latest e-mail link sent to `email` (after otp, recover or signup with PKCE).
    QString latestAuthCode(const QString& email) const { return m_latestCode.value(email); }
    // A token hash for a magic link to `email`.
    QString issueTokenHash(const QString& email);
    bool isRefreshTokenValid(const QString& token) const { return m_refreshTokens.contains(token); }
    void revokeAllSessions() { m_refreshTokens.clear(); m_accessTokens.clear(); }
    int activeSessions() const;

    // ---- REST
    void setTable(const QString& name, QJsonArray rows);
    QJsonArray table(const QString& name) const { return m_tables.value(name); }
    void setRpc(const QString& name, RpcHandler handler) { m_rpcs.insert(name, std::move(handler)); }
    // Rows of `table` may embed the row of `foreignTable` whose `foreignColumn`
    // equals their `column` (select "name(columns)"; null without such a row).
    // A table without foreign keys answers an embedding select with whole rows.
    void setForeignKey(const QString& table, const QString& column, const QString& foreignTable,
                       const QString& foreignColumn = QStringLiteral("id"));

    // ---- storage
    QMap<QString, Object>& bucket(const QString& name) { return m_buckets[name]; }

    // The next request whose path starts with `pathPrefix` gets `response` instead.
    void failNext(const QString& pathPrefix, HttpResponse response);
    // Answers to paths starting with `pathPrefix` come after `delay`.
    void setDelay(const QString& pathPrefix, std::chrono::milliseconds delay) { m_delays.insert(pathPrefix, delay); }

private:
    HttpResponse handle(const HttpRequest& request);
    HttpResponse handleAuth(const HttpRequest& request, const QString& path);
    HttpResponse handleRest(const HttpRequest& request, const QString& path);
    HttpResponse handleStorage(const HttpRequest& request, const QString& path);
    HttpResponse sessionAnswer(const QString& userId, const QString& aal);
    QJsonObject userJson(const User& user) const;
    QJsonArray project(const QString& table, const QJsonArray& rows, const QString& select) const;
    // The user of the request's bearer token, or none (and the error answer).
    User* authenticated(const HttpRequest& request, HttpResponse* error, QString* sessionId = nullptr);
    QString makeJwt(const QString& userId, const QString& sessionId, const QString& aal, qint64 exp) const;
    qint64 nowSeconds() const;
    void rememberChallenge(const HttpRequest& request, const QString& email, bool recovery);

    struct RefreshEntry {
        QString userId;
        QString sessionId;
        QString aal;
    };
    struct AccessEntry {
        QString userId;
        QString sessionId;
        qint64 exp = 0;
    };

    TestHttpServer m_server;
    Supabase::Clock* m_clock;
    int m_counter = 0;
    QList<User> m_users;
    QHash<QString, RefreshEntry> m_refreshTokens;
    QHash<QString, AccessEntry> m_accessTokens;
    QHash<QString, QPair<QString, QString>> m_codeChallenges;   // code -> (challenge, email)
    QHash<QString, QString> m_latestCode;
    QHash<QString, QString> m_tokenHashes;                      // hash -> email
    QHash<QString, QString> m_challenges;                       // challenge id -> factor id
    QHash<QString, QJsonArray> m_tables;
    struct ForeignKey {
        QString column;
        QString foreignTable;
        QString foreignColumn;
    };
    QHash<QString, QList<ForeignKey>> m_foreignKeys;
    QHash<QString, RpcHandler> m_rpcs;
    QHash<QString, QMap<QString, Object>> m_buckets;
    std::deque<std::pair<QString, HttpResponse>> m_failures;
    QHash<QString, std::chrono::milliseconds> m_delays;
};

} // namespace TestSupport
