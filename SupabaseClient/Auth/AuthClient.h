#pragma once

// Client of the auth service (GoTrue REST): sign-in flows, the held session
// with its refresh, second factors, and the auth-event stream.
//
// Events: nextEvent() hands them out in order to one consumer; the first is
// the initial-session event with the stored session (when the options ask
// for it). sessionChanged() fires at once on every change, for listeners that
// only need the current token (heldAccessToken()).

#include "SupabaseClient/Auth/AuthTypes.h"
#include "SupabaseClient/Auth/SessionStorage.h"
#include "SupabaseClient/Cancellation.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Internal/Context.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

namespace Supabase {

namespace Internal {
class Notifier;
class RefreshFlight;
} // namespace Internal

struct OtpOptions {
    std::optional<QUrl> redirectTo;    // none: the client's default redirect
    bool shouldCreateUser = true;
    QJsonObject data;
};

struct UserAttributes {
    std::optional<QString> password;
    std::optional<QString> email;
    std::optional<QJsonObject> data;
};

class AuthClient : public QObject {
    Q_OBJECT
public:
    // The refresh runs when the access token has less than this left.
    static constexpr std::chrono::seconds expiryMargin { 90 };
    // Wait before an automatic refresh that failed for a passing reason is tried again.
    static constexpr std::chrono::seconds refreshRetryDelay { 10 };

    AuthClient(Internal::Context context, std::shared_ptr<SessionStorage> storage, QString storageKey,
        std::optional<QUrl> redirectTo, bool pkce, bool autoRefresh, bool emitInitialSession,
        QObject* parent = nullptr);
    ~AuthClient() override;

    // ---- events
    QCoro::Task<AuthChange> nextEvent(CancelToken token = {});

    // ---- local, no network
    bool isLoaded() const { return m_loaded; }
    std::optional<Session> heldSession() const { return m_session; }
    bool hasSession() const { return m_session.has_value(); }
    // Lower-case user id of the held session.
    std::optional<QString> currentUserId() const;
    std::optional<QString> heldAccessToken() const;
    // Waits until the stored session has been read.
    QCoro::Task<> ready();

    // ---- session
    // The held session, refreshed first when its token expires within the
    // margin; SessionMissing when nobody is signed in.
    QCoro::Task<Session> session(CancelToken token = {});
    QCoro::Task<QString> accessToken(CancelToken token = {});
    // Refreshes the held session now (callers at the same time share one refresh).
    QCoro::Task<Session> refreshSession(CancelToken token = {});
    // Token for the other services: the session's access token, or the public key when signed out.
    QCoro::Task<QString> bearerToken(CancelToken token = {});

    // ---- sign-in flows
    QCoro::Task<Session> signInWithPassword(QString email, QString password, CancelToken token = {});
    QCoro::Task<> signInWithOtp(QString email, OtpOptions options, CancelToken token = {});
    QCoro::Task<SignUpResult> signUp(QString email, QString password, QJsonObject data,
        std::optional<QUrl> redirectTo, CancelToken token = {});
    QCoro::Task<> resetPasswordForEmail(QString email, std::optional<QUrl> redirectTo, CancelToken token = {});
    QCoro::Task<Session> verifyOtp(QString tokenHash, EmailOtpType type, CancelToken token = {});
    QCoro::Task<Session> exchangeCodeForSession(QString authCode, CancelToken token = {});
    // Exchanges the "code" query item of a callback address; fails without one.
    QCoro::Task<Session> sessionFromUrl(QUrl url, CancelToken token = {});
    QCoro::Task<> signOut(SignOutScope scope, CancelToken token = {});

    // ---- user
    QCoro::Task<User> getUser(CancelToken token = {});
    QCoro::Task<User> updateUser(UserAttributes attributes, CancelToken token = {});
    QCoro::Task<QList<Identity>> userIdentities(CancelToken token = {});

    // ---- second factors
    QCoro::Task<FactorList> listFactors(CancelToken token = {});
    QCoro::Task<TotpEnrollment> enrollTotp(QString issuer, QString friendlyName, CancelToken token = {});
    QCoro::Task<QString> challenge(QString factorId, CancelToken token = {});
    QCoro::Task<Session> verify(QString factorId, QString challengeId, QString code, CancelToken token = {});
    QCoro::Task<Session> challengeAndVerify(QString factorId, QString code, CancelToken token = {});
    QCoro::Task<> unenroll(QString factorId, CancelToken token = {});
    QCoro::Task<AssuranceLevel> assuranceLevel(CancelToken token = {});

    QString storageKey() const { return m_storageKey; }

signals:
    // The held session changed; read heldSession() / heldAccessToken().
    void sessionChanged(Supabase::AuthEvent event);
    void loaded();

private:
    struct Pkce {
        QString challenge;
        QString method;
    };

    QCoro::Task<> load();
    QCoro::Task<QJsonObject> request(const char* method, QString path, Internal::QueryItems query,
        std::optional<QJsonObject> body, std::optional<QString> jwt, CancelToken token);
    QCoro::Task<std::optional<Pkce>> startPkce(bool passwordRecovery);
    QCoro::Task<> saveSession(Session session);
    QCoro::Task<> removeSession();
    QCoro::Task<Session> runRefresh(QString refreshToken, CancelToken token);
    QCoro::Task<> performRefresh(std::shared_ptr<Internal::RefreshFlight> flight, QString refreshToken);
    QCoro::Task<> autoRefresh();
    void scheduleRefresh();
    void notify(AuthEvent event);
    Internal::QueryItems redirectQuery(const std::optional<QUrl>& redirectTo) const;
    qint64 nowMs() const;

    Internal::Context m_context;
    std::shared_ptr<SessionStorage> m_storage;
    QString m_storageKey;
    std::optional<QUrl> m_redirectTo;
    bool m_pkce;
    bool m_autoRefresh;
    bool m_emitInitialSession;

    bool m_loaded = false;
    std::optional<Session> m_session;
    std::deque<AuthChange> m_events;
    std::unique_ptr<Internal::Notifier> m_eventNotifier;
    std::shared_ptr<Internal::RefreshFlight> m_refresh;
    TimerHandle m_refreshTimer;
    std::shared_ptr<bool> m_alive;
};

} // namespace Supabase
