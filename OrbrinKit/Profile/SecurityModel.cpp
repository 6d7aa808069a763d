/*
 * Runs the account's security actions through SecurityRepository and keeps the overview shown
 * beside them. An action that works calls succeeded() and then load(), so the overview is fetched
 * again after the change. Changing the password and removing a factor return their problem to the
 * caller, while the other actions report through the error. As load() waits too, the m_alive flag
 * is checked again after it wherever members are still used.
 */
#include "OrbrinKit/Profile/SecurityModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinKit/Session/SessionModel.h"

SecurityModel::SecurityModel(SessionModel* session, QObject* parent) : QObject(parent), m_session(session) { }

SecurityModel::~SecurityModel()
{
    *m_alive = false;
}

std::optional<QString> SecurityModel::email() const
{
    if (!m_session || !m_session->account())
        return std::nullopt;
    return m_session->account()->email;
}

// The counter rises even when the notice is the same as last time, so a second success in a row
// can still be told from the first.
void SecurityModel::succeeded(Notice notice)
{
    set(m_done, m_done + 1);
    set(m_notice, std::optional(notice));
}

QCoro::Task<> SecurityModel::load()
{
    const auto alive = m_alive;
    if (!m_session || !m_session->account())
        co_return;
    std::optional<SecurityRepository::Overview> loaded;
    std::exception_ptr failure;
    try {
        const SecurityRepository repository(*m_session->backend());
        loaded = co_await repository.overview(m_session->account()->userId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (loaded)
        set(m_overview, loaded);
    else
        setError(OrbrinError::from(failure));
}

QCoro::Task<std::optional<SecurityModel::PasswordProblem>> SecurityModel::changePassword(QString current,
                                                                                         QString newPassword,
                                                                                         QString confirm)
{
    const auto alive = m_alive;
    // Read before the wait, and none when there is no account, in which case nothing is sent.
    const auto address = email();
    if (!address || !m_session)
        co_return PasswordProblem::failed;
    set(m_busy, true);
    // None means success to the caller. A typed failure keeps its own problem, and anything else
    // thrown becomes `failed`.
    std::optional<PasswordProblem> problem;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.changePassword(*address, current, newPassword, confirm);
    } catch (const SecurityRepository::Failure<PasswordProblem>& failure) {
        problem = failure.problem;
    } catch (...) {
        problem = PasswordProblem::failed;
    }
    if (!*alive)
        co_return problem;
    if (!problem) {
        succeeded(Notice::passwordChanged);
        // m_busy stays set during the reload. The password has been changed by then, so a failing
        // reload sets the error but the result is still none.
        co_await load();
        if (!*alive)
            co_return problem;
    }
    set(m_busy, false);
    co_return problem;
}

QCoro::Task<> SecurityModel::signOutOthers()
{
    const auto alive = m_alive;
    if (!m_session)
        co_return;
    set(m_busy, true);
    std::exception_ptr failure;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.signOutOtherSessions();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
    } else {
        succeeded(Notice::signedOutOthers);
        co_await load();
        if (!*alive)
            co_return;
    }
    set(m_busy, false);
}

QCoro::Task<> SecurityModel::endSession(SecurityRepository::DeviceSession session)
{
    const auto alive = m_alive;
    // The session in use here is never ended by this method; such a call returns without an error.
    if (session.current || !m_session)
        co_return;
    std::exception_ptr failure;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.endSession(session.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive)
        co_return;
    if (failure) {
        setError(OrbrinError::from(failure));
        co_return;
    }
    succeeded(Notice::sessionEnded);
    // No member is used after this wait, so no further check of the flag is needed.
    co_await load();
}

QCoro::Task<std::optional<SecurityModel::RemoveProblem>> SecurityModel::removeFactor(SecurityRepository::Factor factor,
                                                                                     QString code)
{
    const auto alive = m_alive;
    if (!m_session || !m_session->account())
        co_return RemoveProblem::failed;
    // Collects the organisations the person owns or administers, each followed by its parent if it
    // has one. An admin of B under A gives B, A; a plain member of C adds nothing. Two
    // administered organisations under A list A twice.
    QStringList adminOrgIds;
    for (const auto& org : m_session->account()->orgs) {
        if (org.role != OrgRole::owner && org.role != OrgRole::admin)
            continue;
        adminOrgIds.push_back(org.id);
        if (org.parentId)
            adminOrgIds.push_back(*org.parentId);
    }
    set(m_busy, true);
    std::optional<RemoveProblem> problem;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.removeFactor(factor.id, code, adminOrgIds);
    } catch (const SecurityRepository::Failure<RemoveProblem>& failure) {
        problem = failure.problem;
    } catch (...) {
        problem = RemoveProblem::failed;
    }
    if (!*alive)
        co_return problem;
    if (!problem) {
        succeeded(Notice::twoFactorOff);
        co_await load();
        if (!*alive)
            co_return problem;
    }
    set(m_busy, false);
    // As in changePassword(), none means that the factor was removed.
    co_return problem;
}
