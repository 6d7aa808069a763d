/*
 * Turns the auth client's events into the phase the app shows. startListening() starts one loop
 * that passes each event to handle(); a session then goes through applySession(), which checks the
 * second factor, and loadAccount(), which fetches the account and picks the organisation. The
 * sign-in operations do not set the phase themselves: they call the auth service and report
 * problems by throwing, and the resulting events move the phase. Coroutines that touch the model
 * after an await test a copy of the alive flag first.
 */
#include "OrbrinKit/Session/SessionModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Repositories/DeviceRepository.h"
#include "OrbrinCore/Rules/SignInRules.h"
#include "OrbrinCore/Session/SessionRepository.h"
#include "OrbrinKit/Session/SessionCaches.h"
#include "SupabaseClient/Auth/AuthClient.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Errors.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>
#include <QUrlQuery>

namespace {

// Phases, auth events and failures; never a password, code or token.
Q_LOGGING_CATEGORY(lcSession, "orbrin.session")

const char* kindName(SessionModel::PhaseKind kind)
{
    using K = SessionModel::PhaseKind;
    // Without a default case, compilers can warn when a new kind is added but not named here; the
    // return below the switch covers values outside the enumeration.
    switch (kind) {
    case K::starting: return "starting";
    case K::signedOut: return "signedOut";
    case K::secondFactor: return "secondFactor";
    case K::loadingAccount: return "loadingAccount";
    case K::signedIn: return "signedIn";
    case K::noOrganization: return "noOrganization";
    case K::failed: return "failed";
    }
    return "unknown";
}

const char* errorKindName(OrbrinError::Kind kind)
{
    using K = OrbrinError::Kind;
    switch (kind) {
    case K::server: return "server";
    case K::unauthenticated: return "unauthenticated";
    case K::secondFactorRequired: return "secondFactorRequired";
    case K::enrollFirst: return "enrollFirst";
    case K::forbidden: return "forbidden";
    case K::invalid: return "invalid";
    case K::notFound: return "notFound";
    case K::offline: return "offline";
    }
    return "unknown";
}

// The text of a failure for the log. Failures of the clients carry no
// secrets in their messages.
QByteArray failureText(std::exception_ptr failure)
{
    // Rethrowing is the way to look inside an exception_ptr. Whatever is not a std::exception has
    // no text to read.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return OrbrinError::typeName(e).toUtf8() + ": " + e.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Tells the setters whether the value really changed, so that they emit their own signal and
// changed() only then.
template <class T>
bool store(T& member, T value)
{
    if (member == value)
        return false;
    member = std::move(value);
    return true;
}

} // namespace

QString SessionModel::Phase::description() const
{
    QString text = QLatin1String(kindName(kind));
    // The error kind and, if there is one, its code go in brackets: an offline error without a
    // code gives "failed(offline)". Other phases are just their name.
    if (kind == Kind::failed && error) {
        text += QLatin1Char('(') + QLatin1String(errorKindName(error->kind()));
        if (!error->code().isEmpty())
            text += QLatin1Char(' ') + error->code();
        text += QLatin1Char(')');
    }
    return text;
}

SessionModel::SessionModel(std::shared_ptr<Backend> backend, QSettings* defaults, SessionContextCache cache,
                           QObject* parent)
    : QObject(parent), m_backend(std::move(backend)), m_defaults(defaults), m_cache(std::move(cache))
{
}

SessionModel::~SessionModel()
{
    *m_alive = false;
    // Cancelled after the flag is lowered, so a coroutine that this wakes already reads false and
    // leaves the model alone.
    m_stop.cancel();
}

// ---- properties

void SessionModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    // Taken before the move below replaces the old phase, as the log line needs both.
    const QString before = m_phase.description();
    m_phase = std::move(phase);
    qCInfo(lcSession, "phase %s → %s", qUtf8Printable(before), qUtf8Printable(m_phase.description()));
    emit phaseChanged();
    emit changed();
}

void SessionModel::setAccount(std::optional<Account> account)
{
    if (store(m_account, std::move(account))) {
        emit accountChanged();
        emit changed();
    }
}

void SessionModel::setCurrentOrgId(std::optional<QString> id)
{
    if (store(m_currentOrgId, std::move(id))) {
        emit currentOrgIdChanged();
        emit changed();
    }
}

void SessionModel::setLinkProblem(std::optional<SignInProblem> problem)
{
    if (store(m_linkProblem, problem)) {
        emit linkProblemChanged();
        emit changed();
    }
}

void SessionModel::setAccountStaleSince(std::optional<Instant> since)
{
    if (store(m_accountStaleSince, since)) {
        emit accountStaleSinceChanged();
        emit changed();
    }
}

void SessionModel::setFactorId(std::optional<QString> id)
{
    if (store(m_factorId, std::move(id))) {
        emit factorIdChanged();
        emit changed();
    }
}

void SessionModel::setRegistrationOpen(bool open)
{
    if (store(m_registrationOpen, open)) {
        emit registrationOpenChanged();
        emit changed();
    }
}

void SessionModel::setDeviceToken(std::optional<QByteArray> token)
{
    if (store(m_deviceToken, std::move(token))) {
        emit deviceTokenChanged();
        emit changed();
    }
}

std::optional<Organization> SessionModel::currentOrganization() const
{
    // Also empty when the account no longer contains the chosen id.
    if (!m_account || !m_currentOrgId)
        return std::nullopt;
    return m_account->org(*m_currentOrgId);
}

std::optional<QString> SessionModel::userId() const
{
    if (!m_account)
        return std::nullopt;
    return m_account->userId;
}

void SessionModel::chooseOrganization(const Organization& organization)
{
    setCurrentOrgId(organization.id);
    // The slug outlives the run, and loadAccount() falls back to it when no id in memory fits.
    m_defaults->setValue(QLatin1String(currentOrgSlugKey), organization.slug);
}

// ---- the event loop

void SessionModel::startListening()
{
    // A second loop would compete with the first for the same events, so later calls do nothing.
    if (m_listening)
        return;
    m_listening = true;
    emit listeningChanged();
    emit changed();
    // Not awaited: a QCoro task starts at once and runs on after its handle is dropped.
    runEvents(this, m_alive, m_backend, m_stop.token());
}

QCoro::Task<> SessionModel::runEvents(SessionModel* model, std::shared_ptr<bool> alive,
                                      std::shared_ptr<Backend> backend, Supabase::CancelToken token)
{
    // The loop holds its own flag, backend and token, so it can finish without the model. Awaiting
    // handle() before asking for the next event keeps events in order, one at a time.
    while (*alive) {
        std::optional<Supabase::AuthChange> change;
        try {
            change = co_await backend->supabase().auth().nextEvent(token);
        } catch (...) {
            // Cancelled: the model is gone.
        }
        if (!change || !*alive)
            co_return;
        co_await model->handle(std::move(*change));
    }
}

void SessionModel::signedOutState()
{
    // Leaves the current organisation id and the stored slug alone, so a session that merely ended
    // finds the same organisation at the next sign-in. Only signOut() forgets them.
    setAccount(std::nullopt);
    setFactorId(std::nullopt);
    setPhase({PhaseKind::signedOut, std::nullopt});
    SessionCaches::clearAll();
}

QCoro::Task<> SessionModel::handle(Supabase::AuthChange change)
{
    qCInfo(lcSession, "auth event %s, session: %s", qUtf8Printable(Supabase::authEventName(change.event)),
           change.session ? "true" : "false");
    using E = Supabase::AuthEvent;
    switch (change.event) {
    case E::initialSession:
    case E::signedIn:
    case E::userUpdated:
    case E::mfaChallengeVerified:
        co_await applySession(std::move(change.session));
        break;
    case E::passwordRecovery:
    case E::tokenRefreshed:
        // At the start these events may be the first to bring a session, so they are applied.
        // Later they change nothing here, and a routine token refresh does not reload the account.
        if (m_phase.kind == PhaseKind::starting)
            co_await applySession(std::move(change.session));
        break;
    case E::signedOut:
    case E::userDeleted:
        signedOutState();
        break;
    }
}

QCoro::Task<> SessionModel::applySession(std::optional<Supabase::Session> session)
{
    const auto alive = m_alive;
    const qint64 now = m_backend->supabase().clock()->now().toSecsSinceEpoch();
    // With now at 1000, a session expiring at 1000 plus the margin is still usable, and one
    // expiring a second earlier is not. During the starting phase the expiry is not looked at.
    const bool usable =
        session && (session->expiresAt - now >= expiryMarginSeconds || m_phase.kind == PhaseKind::starting);
    if (!usable) {
        signedOutState();
        co_return;
    }
    const QString userId = session->user.id.toLower();
    auto& auth = m_backend->supabase().auth();
    const auto token = m_stop.token();

    bool needsSecondFactor = false;
    std::optional<QString> totpFactor;
    std::exception_ptr failure;
    try {
        const auto level = co_await auth.assuranceLevel(token);
        // A session already at aal2 has passed its second factor, so the user's factors are not
        // fetched.
        if (level.currentLevel != QLatin1String("aal2")) {
            const auto user = co_await auth.getUser(token);
            for (const auto& factor : user.factors) {
                if (!factor.isVerified())
                    continue;
                // Any verified factor demands the second step, but only the first verified totp
                // one can be used for it. An unverified totp, a verified phone and a verified totp
                // give the id of the third; the phone alone gives none and ends in the failed
                // phase below.
                needsSecondFactor = true;
                if (!totpFactor && factor.factorType == QLatin1String("totp"))
                    totpFactor = factor.id;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    // If the check itself fails, the method stops here, so no account is loaded while the need for
    // a second factor is unknown.
    if (failure) {
        qCCritical(lcSession, "second-factor check failed: %s", failureText(failure).constData());
        setPhase(Phase::failed(OrbrinError::from(failure)));
        co_return;
    }
    if (needsSecondFactor) {
        // Set before the phase, so whoever reacts to secondFactor finds the id in place.
        setFactorId(totpFactor);
        if (totpFactor)
            setPhase({PhaseKind::secondFactor, std::nullopt});
        else
            setPhase(Phase::failed(OrbrinError::secondFactorRequired()));
        co_return;
    }
    co_await loadAccount(userId);
}

QCoro::Task<> SessionModel::loadAccount(QString userId)
{
    const auto alive = m_alive;
    // A reload with an account present keeps the current phase, so the signed-in views are not
    // swapped for a loading screen.
    if (!m_account)
        setPhase({PhaseKind::loadingAccount, std::nullopt});

    std::optional<SessionRepository::Loaded> loaded;
    std::exception_ptr failure;
    try {
        const SessionRepository repository(*m_backend, m_cache);
        loaded = co_await repository.load(userId, m_stop.token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        qCCritical(lcSession, "account load failed: %s", failureText(failure).constData());
        setPhase(Phase::failed(OrbrinError::from(failure)));
        co_return;
    }

    setAccount(loaded->account);
    setAccountStaleSince(loaded->staleSince);
    const Account& account = *m_account;
    std::optional<Organization> bySlug;
    const QVariant stored = m_defaults->value(QLatin1String(currentOrgSlugKey));
    if (stored.isValid())
        bySlug = account.orgBySlug(stored.toString());

    std::optional<Organization> chosen;
    // The id in memory wins, then the stored slug, then the first organisation. If the id is for
    // B, the slug for C and the account now has A and C, B is not found and C is chosen.
    if (m_currentOrgId)
        chosen = account.org(*m_currentOrgId);
    if (!chosen)
        chosen = bySlug;
    if (!chosen && !account.orgs.isEmpty())
        chosen = account.orgs.first();

    // The id goes in before the phase, so currentOrganization() already answers when signedIn is
    // announced. The pick is not written to the settings; only chooseOrganization() does that.
    setCurrentOrgId(chosen ? std::optional<QString>(chosen->id) : std::nullopt);
    setPhase({chosen ? PhaseKind::signedIn : PhaseKind::noOrganization, std::nullopt});
}

QCoro::Task<> SessionModel::refreshAccount()
{
    const auto alive = m_alive;
    // With an account only the data is fetched again. Without one the session is read and takes
    // the full path with its second-factor check; a failed read leaves no session, which
    // applySession() treats as signed out.
    if (m_account) {
        co_await loadAccount(m_account->userId);
        co_return;
    }
    std::optional<Supabase::Session> session;
    try {
        session = co_await m_backend->supabase().auth().session(m_stop.token());
    } catch (...) {
    }
    if (!*alive)
        co_return;
    co_await applySession(std::move(session));
}

QCoro::Task<> SessionModel::registerDeviceToken(std::optional<QByteArray> token, bool sandbox)
{
    // The token is kept even when nobody is signed in, so a later call without a token can
    // register it once there is an account.
    if (token)
        setDeviceToken(std::move(token));
    if (!m_deviceToken || !m_account)
        co_return;
    try {
        co_await DeviceRepository(*m_backend).registerToken(*m_deviceToken, sandbox);
    } catch (...) {
    }
}

QCoro::Task<> SessionModel::signOut()
{
    const auto alive = m_alive;
    const auto backend = m_backend;
    // Taken now: the signed-out event of the backend can clear the account
    // while the sign-out is still awaited.
    const std::optional<QString> signedInUser = userId();
    // The device is removed while the session still exists, before the sign-out ends it. Failures
    // here and in the sign-out are swallowed, so the local state is cleared in any case.
    if (m_deviceToken) {
        try {
            co_await DeviceRepository(*backend).remove(*m_deviceToken);
        } catch (...) {
        }
        if (!*alive)
            co_return;
    }
    try {
        co_await backend->supabase().auth().signOut(Supabase::SignOutScope::local, m_stop.token());
    } catch (...) {
    }
    if (!*alive)
        co_return;
    // Cleared so that the next person to sign in does not inherit this choice.
    m_defaults->remove(QLatin1String(currentOrgSlugKey));
    if (signedInUser)
        m_cache.remove(*signedInUser);
    setCurrentOrgId(std::nullopt);
    setAccountStaleSince(std::nullopt);
    // May repeat what the signedOut event has done; the setters then stay silent and the caches
    // are just emptied again.
    signedOutState();
}

// ---- sign-in operations

QString SessionModel::normalisedEmail(const QString& email) const
{
    return Text::trimmedOfSpaces(email).toLower();
}

QCoro::Task<> SessionModel::signIn(QString email, QString password)
{
    std::exception_ptr failure;
    try {
        co_await m_backend->supabase().auth().signInWithPassword(normalisedEmail(email), std::move(password),
                                                                  m_stop.token());
    } catch (...) {
        failure = std::current_exception();
    }
    // Success changes nothing here; the phase moves when handle() receives the signedIn event.
    if (failure)
        throw SignInFailure(SignInProblems::fromSignIn(failure));
}

QCoro::Task<> SessionModel::checkRegistration()
{
    const auto alive = m_alive;
    // A failed request throws to the caller and leaves the last known value in place.
    const bool open = co_await m_backend->api().registrationOpen(m_stop.token());
    if (*alive)
        setRegistrationOpen(open);
}

QCoro::Task<SessionModel::SignUpOutcome> SessionModel::signUp(QString fullName, QString email, QString password,
                                                              QString locale)
{
    const auto alive = m_alive;
    const QString name = Text::trimmed(fullName);
    // Counted on the trimmed name, and both ends are allowed: 2 and 80 characters pass, 1 and 81
    // do not.
    const qsizetype length = Text::characterCount(name);
    if (length < 2 || length > 80)
        throw SignInFailure(SignInProblem::nameTooShort);
    if (!EmailRules::isValid(email))
        throw SignInFailure(SignInProblem::invalidEmail);
    if (!PasswordRules::check(password).isValid())
        throw SignInFailure(SignInProblem::weakPassword);
    // Asked afresh, because registration can have closed since checkRegistration() last ran.
    const bool open = co_await m_backend->api().registrationOpen(m_stop.token());
    // The model is gone, yet the coroutine owes its caller a result, so it ends by throwing.
    if (!*alive)
        throw SignInFailure(SignInProblem::unknown);
    setRegistrationOpen(open);
    if (!open)
        throw SignInFailure(SignInProblem::registrationClosed);

    QJsonObject data {
        {QStringLiteral("full_name"), name},
        {QStringLiteral("locale"), locale},
        {QStringLiteral("terms_version"), QLatin1String(termsVersion)},
    };
    std::optional<Supabase::SignUpResult> result;
    try {
        result = co_await m_backend->supabase().auth().signUp(normalisedEmail(email), std::move(password),
                                                              std::move(data), m_backend->config().authCallbackURL(),
                                                              m_stop.token());
    } catch (...) {
    }
    if (!result)
        throw SignInFailure(SignInProblem::signUpFailed);
    // No session in the result means that the address has to be confirmed first.
    co_return result->session ? SignUpOutcome::signedIn : SignUpOutcome::checkEmail;
}

namespace {

// Awaits an e-mail request of the auth service: a cancellation passes on, any
// other failure becomes the sign-in problem it means.
QCoro::Task<> emailRequest(QCoro::Task<> request)
{
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (OrbrinError::isCancellation(failure))
        std::rethrow_exception(failure);
    // A failure that maps to no problem ends quietly, and the caller sees the same as after a
    // success.
    if (const auto problem = SignInProblems::fromEmailRequest(failure))
        throw SignInFailure(*problem);
}

} // namespace

QCoro::Task<> SessionModel::sendMagicLink(QString email)
{
    if (!EmailRules::isValid(email))
        throw SignInFailure(SignInProblem::invalidEmail);
    Supabase::OtpOptions options;
    options.redirectTo = m_backend->config().authCallbackURL();
    // The link only signs in existing accounts; new ones go through signUp() with its name,
    // password and registration checks.
    options.shouldCreateUser = false;
    co_await emailRequest(
        m_backend->supabase().auth().signInWithOtp(normalisedEmail(email), std::move(options), m_stop.token()));
}

QCoro::Task<> SessionModel::sendPasswordReset(QString email)
{
    if (!EmailRules::isValid(email))
        throw SignInFailure(SignInProblem::invalidEmail);
    QUrl redirect = m_backend->config().appURL;
    QString path = redirect.path();
    // The slash is added only if missing: a path of "/app" or "/app/" gives "/app/auth/callback",
    // and an empty one gives "/auth/callback".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    redirect.setPath(path + QLatin1String("auth/callback"));
    redirect.setQuery(QString());
    co_await emailRequest(
        m_backend->supabase().auth().resetPasswordForEmail(normalisedEmail(email), redirect, m_stop.token()));
}

QCoro::Task<> SessionModel::startDemo(QString locale)
{
    std::exception_ptr failure;
    try {
        // Two steps: the API makes a demo and returns a token hash, which is then redeemed like a
        // magic link. A failure in either is sorted below.
        const auto demo = co_await m_backend->api().startDemo(locale, m_stop.token());
        co_await m_backend->supabase().auth().verifyOtp(demo.tokenHash, Supabase::EmailOtpType::magicLink,
                                                        m_stop.token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    // The default for whatever is not recognised: only status 429 and a missing connection get a
    // problem of their own.
    SignInProblem problem = SignInProblem::demoUnavailable;
    try {
        std::rethrow_exception(failure);
    } catch (const MobileAPI::Failure& apiFailure) {
        if (apiFailure.status == 429)
            problem = SignInProblem::rateLimited;
    } catch (const Supabase::NetworkError& network) {
        if (network.code() == Supabase::NetworkError::notConnectedToInternet)
            problem = SignInProblem::offline;
    } catch (...) {
    }
    throw SignInFailure(problem);
}

QCoro::Task<> SessionModel::verifySecondFactor(QString code)
{
    const QString cleaned = OneTimeCode::clean(code);
    // Counts code points, not UTF-16 units. The factor id comes from applySession(), so without a
    // pending second factor every code is refused before a request is made.
    if (cleaned.toUcs4().size() != 6 || !m_factorId)
        throw SignInFailure(SignInProblem::invalidCode);
    bool verified = false;
    try {
        co_await m_backend->supabase().auth().challengeAndVerify(*m_factorId, cleaned, m_stop.token());
        verified = true;
    } catch (...) {
    }
    // On success the mfaChallengeVerified event sends the session through applySession() again,
    // where the raised level lets the account load.
    if (!verified)
        throw SignInFailure(SignInProblem::invalidCode);
}

QCoro::Task<bool> SessionModel::handleAuthURL(QUrl url)
{
    const auto alive = m_alive;
    // False means that the URL is not an auth callback and is left to the caller. True means it
    // was dealt with here, even if the exchange failed.
    if (!m_backend->config().isAuthCallback(url))
        co_return false;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("code"))) {
        setLinkProblem(SignInProblem::linkExpired);
        co_return true;
    }
    bool exchanged = false;
    try {
        co_await m_backend->supabase().auth().sessionFromUrl(url, m_stop.token());
        exchanged = true;
    } catch (...) {
    }
    // A successful exchange also clears the problem that an earlier link left behind.
    if (*alive)
        setLinkProblem(exchanged ? std::nullopt : std::optional<SignInProblem>(SignInProblem::linkExpired));
    co_return true;
}
