/*
 * Drives the enrolment through start(), verify() and cancel(), each of which builds a short-lived
 * repository on the session's backend. start() yields the enrolment whose factor id the other two
 * need, and retry() is start() after clearing the problem. The busy flag keeps start() and
 * verify() from overlapping, and failures end up in the problem field instead of reaching the
 * caller.
 */
#include "OrbrinKit/Profile/TwoFactorEnrollmentModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Rules/SignInRules.h"
#include "OrbrinKit/Session/SessionModel.h"
#include "SupabaseClient/Client.h"

#include <QDateTime>

TwoFactorEnrollmentModel::TwoFactorEnrollmentModel(SessionModel* session, QString label, QObject* parent)
    : QObject(parent), m_session(session), m_label(std::move(label))
{
}

TwoFactorEnrollmentModel::~TwoFactorEnrollmentModel()
{
    *m_alive = false;
}

void TwoFactorEnrollmentModel::setCode(const QString& code)
{
    set(m_code, code);
}

bool TwoFactorEnrollmentModel::canVerify() const
{
    return m_enrollment && OneTimeCode::isComplete(m_code) && !m_busy;
}

QCoro::Task<> TwoFactorEnrollmentModel::start()
{
    const auto alive = m_alive;
    // An existing enrolment also stops a second start, so one model does not make two factors.
    if (m_enrollment || m_busy || !m_session)
        co_return;
    set(m_busy, true);
    std::optional<SecurityRepository::Enrollment> made;
    Problem problem = Problem::failed;
    try {
        const SecurityRepository repository(*m_session->backend());
        const QDateTime now = m_session->backend()->supabase().clock()->now();
        made = co_await repository.enroll(m_label, now);
    } catch (const SecurityRepository::Failure<SecurityRepository::EnrollProblem>& failure) {
        // Only the tooMany answer is told apart; other exceptions leave the preset
        // Problem::failed.
        problem = failure.problem == SecurityRepository::EnrollProblem::tooMany ? Problem::tooMany : Problem::failed;
    } catch (...) {
    }
    // The model may have been destroyed during the await, so the local copy of the flag is tested
    // before a member is touched.
    if (!*alive)
        co_return;
    if (made)
        set(m_enrollment, made);
    else
        set(m_problem, std::optional(problem));
    set(m_busy, false);
}

QCoro::Task<> TwoFactorEnrollmentModel::retry()
{
    // Repeats the guard of start(), so a call that start() would refuse leaves the shown problem
    // in place.
    if (m_enrollment || m_busy)
        co_return;
    set(m_problem, std::optional<Problem>());
    co_await start();
}

QCoro::Task<> TwoFactorEnrollmentModel::verify()
{
    const auto alive = m_alive;
    if (!m_enrollment || !canVerify() || !m_session)
        co_return;
    set(m_busy, true);
    bool verified = false;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.verify(m_enrollment->factorId, m_code);
        verified = true;
    } catch (...) {
    }
    if (!*alive)
        co_return;
    // A failed attempt empties the code, so the next one begins with fresh input.
    if (verified) {
        set(m_finished, true);
    } else {
        set(m_problem, std::optional(Problem::codeWrong));
        set(m_code, QString());
    }
    set(m_busy, false);
}

QCoro::Task<> TwoFactorEnrollmentModel::cancel()
{
    // A finished factor is verified and in use, so it must not be discarded. No member is touched
    // after the await, which is why this method needs no alive check.
    if (!m_enrollment || m_finished || !m_session)
        co_return;
    try {
        const SecurityRepository repository(*m_session->backend());
        co_await repository.discardPending(m_enrollment->factorId);
    } catch (...) {
    }
}
