/*
 * Adapts the session model to the interface the shell works with. Reads go to the model on every
 * call and nothing is cached here, so passing on the model's changed signal is enough to make the
 * shell read again. Sign-out and callback addresses start a task without waiting for it, while
 * refreshAccount hands its task to the caller.
 */
#include "OrbrinKit/Session/SessionShell.h"

#include "OrbrinCore/API/Backend.h"

SessionShell::SessionShell(std::unique_ptr<SessionModel> model, QObject* parent)
    : ShellSession(parent)
    , m_model(std::move(model))
{
    connect(m_model.get(), &SessionModel::changed, this, &ShellSession::changed);
}

SessionShell::~SessionShell() = default;

ShellSession::Phase SessionShell::shellPhase(SessionModel::PhaseKind kind)
{
    switch (kind) {
    case SessionModel::PhaseKind::starting: return Phase::starting;
    case SessionModel::PhaseKind::signedOut: return Phase::signedOut;
    case SessionModel::PhaseKind::secondFactor: return Phase::secondFactor;
    case SessionModel::PhaseKind::loadingAccount: return Phase::loadingAccount;
    case SessionModel::PhaseKind::signedIn: return Phase::signedIn;
    case SessionModel::PhaseKind::noOrganization: return Phase::noOrganization;
    case SessionModel::PhaseKind::failed: return Phase::failed;
    }
    // Reached only by a value outside the enum; a new phase needs its own case above or it shows
    // as a problem.
    return Phase::failed;
}

ShellSession::Phase SessionShell::phase() const
{
    return shellPhase(m_model->phase().kind);
}

std::optional<Account> SessionShell::account() const
{
    return m_model->account();
}

std::optional<Organization> SessionShell::organization() const
{
    return m_model->currentOrganization();
}

void SessionShell::start()
{
    m_model->start();
}

void SessionShell::chooseOrganization(const Organization& organization)
{
    m_model->chooseOrganization(organization);
}

void SessionShell::signOut()
{
    // The model keeps its own work alive and never fails a sign-out.
    m_model->signOut();
}

std::optional<OrbrinError> SessionShell::failure() const
{
    return m_model->phase().error;
}

std::optional<QDateTime> SessionShell::accountStaleSince() const
{
    if (const auto& since = m_model->accountStaleSince())
        return since->toDateTime();
    return std::nullopt;
}

QCoro::Task<> SessionShell::refreshAccount()
{
    return m_model->refreshAccount();
}

bool SessionShell::handleCallbackURL(const QUrl& url)
{
    // Checked here as well because the caller needs an answer at once, while handleAuthURL gives
    // its own only when its task ends. True therefore means the address was a callback, not that
    // the sign-in worked.
    if (!m_model->backend()->config().isAuthCallback(url))
        return false;
    m_model->handleAuthURL(url);
    return true;
}
