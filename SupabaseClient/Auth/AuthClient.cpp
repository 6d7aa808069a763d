/*
 * Talks to the GoTrue REST endpoints as coroutines and keeps the resulting session both in memory
 * and in a SessionStorage. The constructor starts the load of the stored session, and the public
 * network calls wait for it through ready() or session() before they build a request. A sign-in
 * flow sends its body with request(), parses the answer into a Session, hands it to saveSession(),
 * which also re-arms the refresh timer, and then calls notify(). That order matters, because an
 * event carries a copy of the session held at that moment. Refreshes, timed or asked for, meet in
 * one shared RefreshFlight.
 */
#include "SupabaseClient/Auth/AuthClient.h"

#include "SupabaseClient/Errors.h"
#include "SupabaseClient/Internal/Notifier.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace Supabase {

// QCoro's Task moves from a non-const lvalue given to co_return: members and
// shared results are returned as copies.

namespace {

// Appended to the session's storage key, so the PKCE verifier lies beside the session under a key
// of its own.
constexpr auto verifierSuffix = "-code-verifier";
// Appended to a stored verifier to mark a password reset. The slash is not in the base64url
// alphabet, so the marker cannot be mistaken for a part of the verifier.
constexpr auto recoveryMarker = "/PASSWORD_RECOVERY";

// Tells passing failures from final ones: network errors and statuses 0, 429 and 5xx may be tried
// again, while a 400, for instance, is final. The answer has consequences: autoRefresh() re-arms
// its timer on true, and performRefresh() ends the session on false.
bool isRetryable(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError&) {
        return true;
    } catch (const AuthError& authError) {
        return authError.status() == 0 || authError.status() == 429 || authError.status() >= 500;
    } catch (...) {
        return false;
    }
}

QString randomVerifier()
{
    // 64 random bytes as base64url: 86 characters of the verifier alphabet.
    QByteArray bytes(64, Qt::Uninitialized);
    // system() draws from the operating system's secure generator, which the verifier needs as it
    // must not be guessable. The bound is exclusive, so the values run from 0 to 255.
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Derives the S256 challenge: the hash is taken over the verifier's text, not over the 64 bytes it
// encodes, because the service repeats it over the text it receives. The 32-byte digest becomes 43
// characters without padding.
QString challengeFor(const QString& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Internal::QueryItems queryItem(const char* name, const char* value)
{
    return { { QString::fromLatin1(name), QString::fromLatin1(value) } };
}

QJsonObject metaSecurity()
{
    return QJsonObject {};
}

// Turns a failed answer into an AuthError and copes with several body shapes. A body that is not a
// JSON object reads as an empty one, so a plain-text 502 gives an empty code and the message "auth
// error 502".
AuthError errorFromAnswer(const Internal::Response& response)
{
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    QString code;
    // The isString() tests matter: a body such as {"code":400,"msg":"x"} has a numeric code, which
    // is passed over instead of ending up as an error code.
    if (body.value(QLatin1String("error_code")).isString())
        code = body.value(QLatin1String("error_code")).toString();
    else if (body.value(QLatin1String("code")).isString())
        code = body.value(QLatin1String("code")).toString();
    else if (body.value(QLatin1String("error")).isString())
        code = body.value(QLatin1String("error")).toString();
    QString message;
    // The first non-empty string wins, with "error" last because it may hold just a short code.
    // For {"error":"invalid_grant","error_description":"Bad login"} the code is "invalid_grant"
    // and the message "Bad login".
    for (const char* key : { "msg", "message", "error_description", "error" }) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty()) {
            message = value.toString();
            break;
        }
    }
    if (message.isEmpty())
        message = QString::fromLatin1("auth error %1").arg(response.status);
    return AuthError(response.status, code, message);
}

} // namespace

AuthClient::AuthClient(Internal::Context context, std::shared_ptr<SessionStorage> storage, QString storageKey,
    std::optional<QUrl> redirectTo, bool pkce, bool autoRefresh, bool emitInitialSession, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_storage(std::move(storage))
    , m_storageKey(std::move(storageKey))
    , m_redirectTo(std::move(redirectTo))
    , m_pkce(pkce)
    , m_autoRefresh(autoRefresh)
    , m_emitInitialSession(emitInitialSession)
    , m_eventNotifier(std::make_unique<Internal::Notifier>())
    , m_alive(std::make_shared<bool>(true))
{
    // A QCoro task starts at once and runs on after its Task object is dropped, so the constructor
    // does not wait for the store. Other methods learn of the end through m_loaded and the loaded
    // signal.
    load();
}

// Coroutines may outlive the object. load(), autoRefresh() and performRefresh() hold their own
// reference to this flag and test it after an await, before they go on with members.
AuthClient::~AuthClient()
{
    *m_alive = false;
}

// Time comes from the transport's clock, the same one that runs the refresh timer, so expiry tests
// and timers agree. Session::fromJson() is given seconds, hence the divisions by 1000 at its
// callers.
qint64 AuthClient::nowMs() const
{
    return m_context.transport.clock->now().toMSecsSinceEpoch();
}

// Reads the stored session once, at construction. A store that throws, holds nothing or holds
// something that does not parse leaves the client signed out, but still loaded.
QCoro::Task<> AuthClient::load()
{
    // Copied before the first await, since m_alive itself must not be read once the object is
    // gone.
    const auto alive = m_alive;
    std::optional<QByteArray> stored;
    try {
        stored = co_await m_storage->retrieve(m_storageKey);
    } catch (...) {
        // An unreadable store counts as no stored session.
    }
    if (!*alive)
        co_return;
    if (stored) {
        const QJsonObject object = QJsonDocument::fromJson(*stored).object();
        m_session = Session::fromJson(object, nowMs() / 1000);
    }
    // Set before loaded() is emitted, so a slot or a resumed waiter already finds the client
    // ready.
    m_loaded = true;
    if (m_emitInitialSession) {
        // Queued even without a session, so the consumer also learns that nobody is signed in. It
        // bypasses notify(), so sessionChanged() is not emitted for the initial state.
        m_events.push_back({ AuthEvent::initialSession, m_session });
        m_eventNotifier->fire();
    }
    emit loaded();
    // A stored session that is already inside the expiry margin gets a delay of zero and is
    // refreshed right away.
    scheduleRefresh();
}

// Returns at once after loading, otherwise waits for the loaded signal. The flag has to be tested
// first, because the signal comes once and may have gone by. Nothing is awaited between the test
// and the connect, so the signal cannot slip in between them on the object's thread.
QCoro::Task<> AuthClient::ready()
{
    if (m_loaded)
        co_return;
    Internal::Notifier notifier;
    connect(this, &AuthClient::loaded, &notifier, &Internal::Notifier::fire);
    co_await notifier.wait();
}

// Takes the oldest queued event, or sleeps until notify(), load() or a cancellation fires the
// notifier, then looks again. Cancellation is tested before the queue, so a cancelled call throws
// and leaves waiting events for the next call.
QCoro::Task<AuthChange> AuthClient::nextEvent(CancelToken token)
{
    for (;;) {
        token.throwIfCancelled();
        if (!m_events.empty()) {
            AuthChange change = std::move(m_events.front());
            m_events.pop_front();
            co_return change;
        }
        // Reset only once the queue has been found empty, with no await before wait(), so an event
        // pushed later still wakes this call.
        m_eventNotifier->reset();
        Internal::Notifier* notifier = m_eventNotifier.get();
        // The callback merely wakes the loop; the exception is thrown by the test at its top. The
        // registration lasts for one pass of the loop.
        CancelRegistration registration = token.onCancel([notifier] { notifier->fire(); });
        co_await notifier->wait();
    }
}

// Queues the event with a copy of the current session, so a consumer that reads it late still gets
// the state that belongs to it. Callers must therefore have saved or removed the session before
// calling this.
void AuthClient::notify(AuthEvent event)
{
    m_events.push_back({ event, m_session });
    m_eventNotifier->fire();
    emit sessionChanged(event);
}

// An empty id counts as no user. Lower case gives comparisons with the id one fixed spelling.
std::optional<QString> AuthClient::currentUserId() const
{
    if (!m_session || m_session->user.id.isEmpty())
        return std::nullopt;
    return m_session->user.id.toLower();
}

// Does not look at the expiry, so the token may be out of date; session() and accessToken()
// refresh first when needed.
std::optional<QString> AuthClient::heldAccessToken() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->accessToken;
}

// An explicit redirect takes precedence over the client's default even when it is an empty URL,
// which then sends no redirect_to at all.
Internal::QueryItems AuthClient::redirectQuery(const std::optional<QUrl>& redirectTo) const
{
    const std::optional<QUrl>& target = redirectTo ? redirectTo : m_redirectTo;
    if (!target || target->isEmpty())
        return {};
    return { { QString::fromLatin1("redirect_to"), target->toString(QUrl::FullyEncoded) } };
}

// The single path to the auth service. A status of 400 or more becomes an AuthError and a
// non-empty body that is not JSON a ProtocolError. An empty body gives an empty object, and so
// does JSON whose top level is not an object, so callers must check for the fields they need.
QCoro::Task<QJsonObject> AuthClient::request(const char* method, QString path, Internal::QueryItems query,
    std::optional<QJsonObject> body, std::optional<QString> jwt, CancelToken token)
{
    Internal::Request request;
    request.method = method;
    request.url = Internal::buildUrl(m_context.url, "/auth/v1" + path.toUtf8(), query);
    request.headers = m_context.headers;
    Internal::setHeader(request.headers, "apikey", m_context.key.toUtf8());
    // Calls made for a user pass that user's access token; the others identify themselves with the
    // client's key, which also goes out as apikey in both cases.
    Internal::setHeader(request.headers, "Authorization", "Bearer " + (jwt ? *jwt : m_context.key).toUtf8());
    Internal::setHeader(request.headers, "X-Supabase-Api-Version", "2024-01-01");
    if (body) {
        Internal::setHeader(request.headers, "Content-Type", "application/json;charset=UTF-8");
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }
    const Internal::Response response = co_await Internal::send(m_context.transport, request, token);
    if (response.status >= 400)
        throw errorFromAnswer(response);
    if (response.body.trimmed().isEmpty())
        co_return QJsonObject {};
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw ProtocolError(QString::fromLatin1("the auth service sent an answer that is not JSON"));
    co_return document.object();
}

// Creates and stores the verifier and returns its challenge, or nothing when PKCE is off, in which
// case callers send null for both challenge fields. There is one slot per storage key, so a new
// flow takes the place of an earlier one. A failing store propagates, so no request goes out for a
// verifier that was not kept.
QCoro::Task<std::optional<AuthClient::Pkce>> AuthClient::startPkce(bool passwordRecovery)
{
    if (!m_pkce)
        co_return std::nullopt;
    const QString verifier = randomVerifier();
    QByteArray stored = verifier.toLatin1();
    // The marker lets exchangeCodeForSession() report a password recovery later, as its code
    // argument does not tell which flow it came from.
    if (passwordRecovery)
        stored += recoveryMarker;
    // The verifier is kept in the session store so a link opened after a restart still exchanges.
    co_await m_storage->store(m_storageKey + QLatin1String(verifierSuffix), stored);
    co_return Pkce { challengeFor(verifier), QString::fromLatin1("s256") };
}

// Memory is updated before the store is awaited, so other calls see the new session meanwhile. It
// raises no event: the caller picks the right one and calls notify() afterwards.
QCoro::Task<> AuthClient::saveSession(Session session)
{
    m_session = session;
    try {
        co_await m_storage->store(m_storageKey, QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact));
    } catch (...) {
        // The session stays held in memory; it just will not survive a restart.
    }
    // Works from m_session, not from the argument, so no timer is armed if the session was removed
    // during the store.
    scheduleRefresh();
}

// The session and its timer go before the first await, so nothing that runs while the store works
// can still use or refresh them. The event is left to the caller.
QCoro::Task<> AuthClient::removeSession()
{
    m_session.reset();
    m_refreshTimer.cancel();
    try {
        co_await m_storage->remove(m_storageKey);
    } catch (...) {
    }
}

// Replaces the pending timer with one that fires 90 seconds before expiry. With expiresAt 10000
// and the clock at 6400000 ms, the delay is 10000000 - 90000 - 6400000 = 3510000 ms. A time
// already past is clamped to zero.
void AuthClient::scheduleRefresh()
{
    m_refreshTimer.cancel();
    if (!m_autoRefresh || !m_session)
        return;
    const qint64 due = m_session->expiresAt * 1000 - std::chrono::milliseconds(expiryMargin).count() - nowMs();
    const auto delay = std::chrono::milliseconds(std::max<qint64>(0, due));
    m_refreshTimer = m_context.transport.clock->singleShot(delay, [this] { autoRefresh(); });
}

// Timer callback. Success needs nothing more here, because saveSession() has armed the next timer,
// and errors stay inside since no caller is waiting for them.
QCoro::Task<> AuthClient::autoRefresh()
{
    const auto alive = m_alive;
    if (!m_session)
        co_return;
    bool retry = false;
    try {
        co_await runRefresh(m_session->refreshToken, {});
    } catch (...) {
        retry = isRetryable(std::current_exception());
    }
    if (!*alive)
        co_return;
    // The session is tested again because it may have been removed while the refresh ran; there is
    // then nothing to retry.
    if (retry && m_session) {
        m_refreshTimer = m_context.transport.clock->singleShot(refreshRetryDelay, [this] { autoRefresh(); });
    }
}

// Joins the refresh that is under way or starts one, so simultaneous callers cause one request.
// That matters because refresh tokens are exchanged for new ones on use. A caller that joins gets
// the running flight's outcome, and its own refreshToken argument is not used.
QCoro::Task<Session> AuthClient::runRefresh(QString refreshToken, CancelToken token)
{
    if (!m_refresh) {
        m_refresh = std::make_shared<Internal::RefreshFlight>();
        performRefresh(m_refresh, refreshToken);
    }
    const std::shared_ptr<Internal::RefreshFlight> flight = m_refresh;
    if (!flight->done) {
        Internal::Notifier notifier;
        connect(flight.get(), &Internal::RefreshFlight::finished, &notifier, &Internal::Notifier::fire);
        // Cancelling wakes this waiter alone. The shared request goes on for the others.
        CancelRegistration registration = token.onCancel([&notifier] { notifier.fire(); });
        co_await notifier.wait();
    }
    // Comes before the flight's result is read, because after a cancellation the flight may still
    // hold neither a session nor an error.
    token.throwIfCancelled();
    if (flight->error)
        std::rethrow_exception(flight->error);
    co_return Session(*flight->session);
}

// Runs the one refresh request, records its outcome in the flight and then wakes the waiters. Its
// own exceptions end up in flight->error, from where each waiter rethrows them.
QCoro::Task<> AuthClient::performRefresh(std::shared_ptr<Internal::RefreshFlight> flight, QString refreshToken)
{
    const auto alive = m_alive;
    try {
        const QJsonObject body { { QString::fromLatin1("refresh_token"), refreshToken } };
        // An empty cancel token is passed on purpose: the request belongs to all waiters, so no
        // single one of them may stop it.
        const QJsonObject answer = co_await request("POST", QString::fromLatin1("/token"),
            queryItem("grant_type", "refresh_token"), body, std::nullopt, {});
        if (!*alive)
            co_return;
        auto session = Session::fromJson(answer, nowMs() / 1000);
        if (!session)
            throw ProtocolError(QString::fromLatin1("the refresh answer holds no session"));
        // A sign-out while the refresh ran wins over its answer.
        if (m_session && m_session->refreshToken == refreshToken) {
            co_await saveSession(*session);
            if (!*alive)
                co_return;
            notify(AuthEvent::tokenRefreshed);
        }
        flight->session = session;
    } catch (...) {
        flight->error = std::current_exception();
    }
    if (!*alive)
        co_return;
    // Passing failures keep the session for a later try. The token is compared so that a session
    // from a new sign-in is not dropped over the failure of the old one's token.
    if (flight->error && !isRetryable(flight->error) && m_session && m_session->refreshToken == refreshToken) {
        // The refresh token is no longer accepted: the session is over.
        co_await removeSession();
        if (!*alive)
            co_return;
        notify(AuthEvent::signedOut);
        // Waiters get SessionMissing in place of the service's error. bearerToken() relies on this
        // to fall back to the public key.
        flight->error = std::make_exception_ptr(SessionMissing());
    }
    // Cleared before the waiters wake, so one that asks for another refresh starts a new flight
    // instead of joining the finished one.
    if (m_refresh == flight)
        m_refresh.reset();
    flight->finish();
}

QCoro::Task<Session> AuthClient::session(CancelToken token)
{
    co_await ready();
    if (!m_session)
        throw SessionMissing();
    // The comparison is strict: with 91 seconds left the held session is returned, with exactly 90
    // it is refreshed.
    const qint64 left = m_session->expiresAt * 1000 - nowMs();
    if (left > std::chrono::milliseconds(expiryMargin).count())
        co_return Session(*m_session);
    co_return co_await runRefresh(m_session->refreshToken, token);
}

QCoro::Task<QString> AuthClient::accessToken(CancelToken token)
{
    const Session current = co_await session(token);
    co_return current.accessToken;
}

// Skips the margin test of session() and refreshes even a token that is still good for long.
QCoro::Task<Session> AuthClient::refreshSession(CancelToken token)
{
    co_await ready();
    if (!m_session)
        throw SessionMissing();
    co_return co_await runRefresh(m_session->refreshToken, token);
}

QCoro::Task<QString> AuthClient::bearerToken(CancelToken token)
{
    co_await ready();
    if (!m_session)
        co_return QString(m_context.key);
    // Only a missing session, such as one ended by a refused refresh, falls back to the public
    // key. Other failures reach the caller, so a network error does not silently turn a user's
    // request into an anonymous one.
    try {
        const Session current = co_await session(token);
        co_return current.accessToken;
    } catch (const SessionMissing&) {
    }
    co_return QString(m_context.key);
}

QCoro::Task<Session> AuthClient::signInWithPassword(QString email, QString password, CancelToken token)
{
    co_await ready();
    const QJsonObject body {
        { QString::fromLatin1("email"), email },
        { QString::fromLatin1("password"), password },
        { QString::fromLatin1("gotrue_meta_security"), metaSecurity() },
    };
    const QJsonObject answer = co_await request("POST", QString::fromLatin1("/token"),
        queryItem("grant_type", "password"), body, std::nullopt, token);
    auto session = Session::fromJson(answer, nowMs() / 1000);
    if (!session)
        throw ProtocolError(QString::fromLatin1("the sign-in answer holds no session"));
    // Saved first, then announced, because notify() copies the held session into the event. The
    // other flows keep the same order.
    co_await saveSession(*session);
    notify(AuthEvent::signedIn);
    co_return *session;
}

// Asks for the e-mail and returns without a session. The session comes later from verifyOtp() or,
// with PKCE, from exchangeCodeForSession().
QCoro::Task<> AuthClient::signInWithOtp(QString email, OtpOptions options, CancelToken token)
{
    co_await ready();
    // The verifier must be stored before the request goes out, so it is there by the time the link
    // is opened.
    const std::optional<Pkce> pkce = co_await startPkce(false);
    QJsonObject body {
        { QString::fromLatin1("email"), email },
        { QString::fromLatin1("data"), options.data },
        { QString::fromLatin1("create_user"), options.shouldCreateUser },
        { QString::fromLatin1("gotrue_meta_security"), metaSecurity() },
        { QString::fromLatin1("code_challenge"), pkce ? QJsonValue(pkce->challenge) : QJsonValue(QJsonValue::Null) },
        { QString::fromLatin1("code_challenge_method"), pkce ? QJsonValue(pkce->method) : QJsonValue(QJsonValue::Null) },
    };
    co_await request("POST", QString::fromLatin1("/otp"), redirectQuery(options.redirectTo), body, std::nullopt, token);
}

QCoro::Task<SignUpResult> AuthClient::signUp(QString email, QString password, QJsonObject data,
    std::optional<QUrl> redirectTo, CancelToken token)
{
    co_await ready();
    const std::optional<Pkce> pkce = co_await startPkce(false);
    const QJsonObject body {
        { QString::fromLatin1("email"), email },
        { QString::fromLatin1("password"), password },
        { QString::fromLatin1("data"), data },
        { QString::fromLatin1("gotrue_meta_security"), metaSecurity() },
        { QString::fromLatin1("code_challenge"), pkce ? QJsonValue(pkce->challenge) : QJsonValue(QJsonValue::Null) },
        { QString::fromLatin1("code_challenge_method"), pkce ? QJsonValue(pkce->method) : QJsonValue(QJsonValue::Null) },
    };
    const QJsonObject answer
        = co_await request("POST", QString::fromLatin1("/signup"), redirectQuery(redirectTo), body, std::nullopt, token);
    // Three answers are accepted: a session with its user, an object with a "user" member, or the
    // bare user recognised by its "id". The last two leave result.session empty, which means that
    // nobody is signed in yet; nothing is saved and no event is raised.
    SignUpResult result;
    result.session = Session::fromJson(answer, nowMs() / 1000);
    if (result.session)
        result.user = result.session->user;
    else if (answer.value(QLatin1String("user")).isObject())
        result.user = User::fromJson(answer.value(QLatin1String("user")).toObject());
    else if (answer.contains(QLatin1String("id")))
        result.user = User::fromJson(answer);
    if (result.session) {
        co_await saveSession(*result.session);
        notify(AuthEvent::signedIn);
    }
    co_return result;
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email, std::optional<QUrl> redirectTo, CancelToken token)
{
    co_await ready();
    // The flag stores the verifier with the recovery marker, so the later exchange raises
    // passwordRecovery instead of signedIn.
    const std::optional<Pkce> pkce = co_await startPkce(true);
    const QJsonObject body {
        { QString::fromLatin1("email"), email },
        { QString::fromLatin1("code_challenge"), pkce ? QJsonValue(pkce->challenge) : QJsonValue(QJsonValue::Null) },
        { QString::fromLatin1("code_challenge_method"), pkce ? QJsonValue(pkce->method) : QJsonValue(QJsonValue::Null) },
        { QString::fromLatin1("gotrue_meta_security"), metaSecurity() },
    };
    // Only an explicit redirect goes with the reset e-mail.
    Internal::QueryItems query;
    if (redirectTo && !redirectTo->isEmpty())
        query = { { QString::fromLatin1("redirect_to"), redirectTo->toString(QUrl::FullyEncoded) } };
    co_await request("POST", QString::fromLatin1("/recover"), query, body, std::nullopt, token);
}

QCoro::Task<Session> AuthClient::verifyOtp(QString tokenHash, EmailOtpType type, CancelToken token)
{
    co_await ready();
    const QJsonObject body {
        { QString::fromLatin1("token_hash"), tokenHash },
        { QString::fromLatin1("type"), emailOtpTypeText(type) },
        { QString::fromLatin1("gotrue_meta_security"), metaSecurity() },
    };
    const QJsonObject answer = co_await request("POST", QString::fromLatin1("/verify"), {}, body, std::nullopt, token);
    auto session = Session::fromJson(answer, nowMs() / 1000);
    if (!session)
        throw ProtocolError(QString::fromLatin1("the verification answer holds no session"));
    co_await saveSession(*session);
    // A recovery also creates a full, saved session; the separate event lets the application ask
    // for a new password.
    notify(type == EmailOtpType::recovery ? AuthEvent::passwordRecovery : AuthEvent::signedIn);
    co_return *session;
}

// Finishes a PKCE flow begun by startPkce() under the same storage key. Without a stored verifier
// it fails before any request is made.
QCoro::Task<Session> AuthClient::exchangeCodeForSession(QString authCode, CancelToken token)
{
    co_await ready();
    const QString key = m_storageKey + QLatin1String(verifierSuffix);
    std::optional<QByteArray> stored = co_await m_storage->retrieve(key);
    if (!stored || stored->isEmpty())
        throw AuthError(0, QString::fromLatin1("pkce_code_verifier_not_found"),
            QString::fromLatin1("PKCE code verifier not found in storage"));
    bool recovery = false;
    QByteArray verifier = *stored;
    // A recovery entry is the 86-character verifier plus the 18-character marker, 104 in all.
    // Chopping 18 restores the text whose hash was sent as the challenge.
    if (verifier.endsWith(recoveryMarker)) {
        recovery = true;
        verifier.chop(static_cast<qsizetype>(qstrlen(recoveryMarker)));
    }
    const QJsonObject body {
        { QString::fromLatin1("auth_code"), authCode },
        { QString::fromLatin1("code_verifier"), QString::fromLatin1(verifier) },
    };
    // The exception is kept for later because C++ does not allow co_await inside a catch handler,
    // and the verifier has to be removed before the error is passed on.
    std::exception_ptr failure;
    QJsonObject answer;
    try {
        answer = co_await request("POST", QString::fromLatin1("/token"),
            queryItem("grant_type", "pkce"), body, std::nullopt, token);
    } catch (...) {
        failure = std::current_exception();
    }
    // A verifier is good for one exchange, successful or not.
    try {
        // A failing removal is ignored, so it neither spoils a successful exchange nor hides the
        // error of a failed one.
        co_await m_storage->remove(key);
    } catch (...) {
    }
    if (failure)
        std::rethrow_exception(failure);
    auto session = Session::fromJson(answer, nowMs() / 1000);
    if (!session)
        throw ProtocolError(QString::fromLatin1("the code exchange answer holds no session"));
    co_await saveSession(*session);
    notify(recovery ? AuthEvent::passwordRecovery : AuthEvent::signedIn);
    co_return *session;
}

QCoro::Task<Session> AuthClient::sessionFromUrl(QUrl url, CancelToken token)
{
    // Looks in the query part alone; a code in the fragment is not found. The value is
    // percent-decoded, as it travels on in a JSON body.
    const QString code = QUrlQuery(url).queryItemValue(QString::fromLatin1("code"), QUrl::FullyDecoded);
    if (code.isEmpty())
        throw AuthError(0, QString::fromLatin1("no_auth_code"), QString::fromLatin1("the address carries no code"));
    co_return co_await exchangeCodeForSession(code, token);
}

// The scope decides what ends: local and global drop the held session, while others ends the
// user's sessions elsewhere and keeps this one. Without a session, others throws SessionMissing
// and the remaining two have nothing to do.
QCoro::Task<> AuthClient::signOut(SignOutScope scope, CancelToken token)
{
    co_await ready();
    if (!m_session) {
        if (scope == SignOutScope::others)
            throw SessionMissing();
        co_return;
    }
    std::optional<QString> jwt;
    try {
        // May refresh first, since the logout call needs a valid token. A cancellation here leaves
        // the session as it is, and for others any failure is passed on, because that scope
        // consists of nothing but the remote call.
        const Session current = co_await session(token);
        jwt = current.accessToken;
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        if (scope == SignOutScope::others)
            throw;
    }
    const QString scopeText = scope == SignOutScope::local ? QString::fromLatin1("local")
        : scope == SignOutScope::others                    ? QString::fromLatin1("others")
                                                           : QString::fromLatin1("global");
    // m_session is tested again because a refused refresh just above may already have removed it
    // and raised signedOut, which must not happen twice.
    if (scope == SignOutScope::local && m_session) {
        // This device is signed out whatever the network says.
        co_await removeSession();
        notify(AuthEvent::signedOut);
    }
    if (!jwt)
        co_return;
    std::exception_ptr failure;
    try {
        const Internal::QueryItems query { { QString::fromLatin1("scope"), scopeText } };
        co_await request("POST", QString::fromLatin1("/logout"), query, std::nullopt, jwt, token);
    } catch (const AuthError& error) {
        // The session is already gone on the server: nothing left to end.
        if (error.status() != 401 && error.status() != 403 && error.status() != 404)
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after the request whether it succeeded or not, so a global sign-out that fails here
    // still signs this device out before the error is rethrown.
    if (scope == SignOutScope::global && m_session) {
        co_await removeSession();
        notify(AuthEvent::signedOut);
    }
    // A local sign-out has already taken effect at this point, so a failed request is not reported
    // for it.
    if (failure && scope != SignOutScope::local)
        std::rethrow_exception(failure);
}

// Asks the service for the current user. The answer is returned but not written into the held
// session.
QCoro::Task<User> AuthClient::getUser(CancelToken token)
{
    const Session current = co_await session(token);
    const QJsonObject answer
        = co_await request("GET", QString::fromLatin1("/user"), {}, std::nullopt, current.accessToken, token);
    co_return User::fromJson(answer);
}

QCoro::Task<User> AuthClient::updateUser(UserAttributes attributes, CancelToken token)
{
    const Session current = co_await session(token);
    std::optional<Pkce> pkce;
    // Only a change of address starts a PKCE flow; for other changes a verifier stored earlier
    // stays untouched.
    if (attributes.email)
        pkce = co_await startPkce(false);
    QJsonObject body;
    // Unset attributes are left out of the body, which differs from sending them as empty values.
    if (attributes.email)
        body.insert(QString::fromLatin1("email"), *attributes.email);
    if (attributes.password)
        body.insert(QString::fromLatin1("password"), *attributes.password);
    if (attributes.data)
        body.insert(QString::fromLatin1("data"), *attributes.data);
    body.insert(QString::fromLatin1("code_challenge"), pkce ? QJsonValue(pkce->challenge) : QJsonValue(QJsonValue::Null));
    body.insert(QString::fromLatin1("code_challenge_method"), pkce ? QJsonValue(pkce->method) : QJsonValue(QJsonValue::Null));
    const QJsonObject answer = co_await request("PUT", QString::fromLatin1("/user"), {}, body, current.accessToken, token);
    const User user = User::fromJson(answer);
    // The held session is updated only if it is still the one the request was made with. After a
    // sign-out, a new sign-in or a refresh in the meantime, the user is returned but neither saved
    // nor announced.
    if (m_session && m_session->accessToken == current.accessToken) {
        Session updated = *m_session;
        updated.user = user;
        co_await saveSession(updated);
        notify(AuthEvent::userUpdated);
    }
    co_return user;
}

QCoro::Task<QList<Identity>> AuthClient::userIdentities(CancelToken token)
{
    const User user = co_await getUser(token);
    co_return user.identities;
}

QCoro::Task<FactorList> AuthClient::listFactors(CancelToken token)
{
    const User user = co_await getUser(token);
    FactorList list;
    list.all = user.factors;
    // list.all keeps unverified factors too, whereas list.totp holds just those that can be used
    // for a challenge.
    for (const Factor& factor : user.factors)
        if (factor.factorType == QLatin1String("totp") && factor.isVerified())
            list.totp.append(factor);
    co_return list;
}

QCoro::Task<TotpEnrollment> AuthClient::enrollTotp(QString issuer, QString friendlyName, CancelToken token)
{
    const Session current = co_await session(token);
    const QJsonObject body {
        { QString::fromLatin1("friendly_name"), friendlyName },
        { QString::fromLatin1("factor_type"), QString::fromLatin1("totp") },
        { QString::fromLatin1("issuer"), issuer },
    };
    const QJsonObject answer
        = co_await request("POST", QString::fromLatin1("/factors"), {}, body, current.accessToken, token);
    const QJsonObject totp = answer.value(QLatin1String("totp")).toObject();
    // The id and the TOTP part are required, since the enrolment cannot be continued without them.
    // The other fields become empty strings when the answer lacks them.
    if (answer.value(QLatin1String("id")).toString().isEmpty() || totp.isEmpty())
        throw ProtocolError(QString::fromLatin1("the enrolment answer holds no TOTP part"));
    TotpEnrollment enrollment;
    enrollment.id = answer.value(QLatin1String("id")).toString();
    enrollment.type = answer.value(QLatin1String("type")).toString();
    enrollment.friendlyName = answer.value(QLatin1String("friendly_name")).toString();
    enrollment.secret = totp.value(QLatin1String("secret")).toString();
    enrollment.uri = totp.value(QLatin1String("uri")).toString();
    enrollment.qrCode = totp.value(QLatin1String("qr_code")).toString();
    co_return enrollment;
}

QCoro::Task<QString> AuthClient::challenge(QString factorId, CancelToken token)
{
    const Session current = co_await session(token);
    // An empty object is passed instead of std::nullopt, so the request carries the body {} and a
    // JSON content type.
    const QJsonObject answer = co_await request("POST",
        QString::fromLatin1("/factors/") + QString::fromLatin1(Internal::percentEncode(factorId)) + QString::fromLatin1("/challenge"),
        {}, QJsonObject {}, current.accessToken, token);
    const QString id = answer.value(QLatin1String("id")).toString();
    if (id.isEmpty())
        throw ProtocolError(QString::fromLatin1("the challenge answer holds no id"));
    co_return id;
}

// Answers a challenge from challenge(). The service replies with a new session, which replaces the
// held one along with its tokens.
QCoro::Task<Session> AuthClient::verify(QString factorId, QString challengeId, QString code, CancelToken token)
{
    const Session current = co_await session(token);
    const QJsonObject body {
        { QString::fromLatin1("challenge_id"), challengeId },
        { QString::fromLatin1("code"), code },
    };
    const QJsonObject answer = co_await request("POST",
        QString::fromLatin1("/factors/") + QString::fromLatin1(Internal::percentEncode(factorId)) + QString::fromLatin1("/verify"),
        {}, body, current.accessToken, token);
    auto session = Session::fromJson(answer, nowMs() / 1000);
    if (!session)
        throw ProtocolError(QString::fromLatin1("the verification answer holds no session"));
    // The answer may come without a user; the one from before the call is kept, so that
    // currentUserId() and the factor list do not go empty.
    if (session->user.id.isEmpty())
        session->user = current.user;
    co_await saveSession(*session);
    notify(AuthEvent::mfaChallengeVerified);
    co_return *session;
}

QCoro::Task<Session> AuthClient::challengeAndVerify(QString factorId, QString code, CancelToken token)
{
    const QString challengeId = co_await challenge(factorId, token);
    co_return co_await verify(factorId, challengeId, code, token);
}

QCoro::Task<> AuthClient::unenroll(QString factorId, CancelToken token)
{
    const Session current = co_await session(token);
    co_await request("DELETE", QString::fromLatin1("/factors/") + QString::fromLatin1(Internal::percentEncode(factorId)),
        {}, std::nullopt, current.accessToken, token);
}

// Works from the access token's claims and the held user, so it reaches the network only when
// session() has to refresh. Signed out, it returns a default AssuranceLevel instead of throwing.
QCoro::Task<AssuranceLevel> AuthClient::assuranceLevel(CancelToken token)
{
    co_await ready();
    AssuranceLevel level;
    if (!m_session)
        co_return level;
    const Session current = co_await session(token);
    const auto payload = decodeJwtPayload(current.accessToken);
    if (payload && payload->value(QLatin1String("aal")).isString())
        level.currentLevel = payload->value(QLatin1String("aal")).toString();
    if (payload) {
        // Both forms of the claim are read: [{"method":"password"}] and ["password"] each add
        // "password". Entries of another type are skipped.
        for (const QJsonValue& entry : payload->value(QLatin1String("amr")).toArray()) {
            if (entry.isObject())
                level.currentAuthenticationMethods.append(entry.toObject().value(QLatin1String("method")).toString());
            else if (entry.isString())
                level.currentAuthenticationMethods.append(entry.toString());
        }
    }
    bool verified = false;
    for (const Factor& factor : current.user.factors)
        verified = verified || factor.isVerified();
    // One verified factor of any type makes aal2 reachable. A token at aal1 with such a factor
    // gives current aal1 and next aal2, so a second step is due; without one, next equals current,
    // or aal1 when the token names no level.
    level.nextLevel = verified ? QString::fromLatin1("aal2") : level.currentLevel.value_or(QString::fromLatin1("aal1"));
    co_return level;
}

} // namespace Supabase
