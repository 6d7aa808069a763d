/*
 * Turns each preference setter into a PreferenceChange and sends it through one shared path,
 * apply(). That method writes the changed profile into the session's account and announces it
 * before it waits for the repository. When the repository throws, it puts back just the field that
 * was changed and sets the error. The model keeps no profile of its own: what it reads and writes
 * is the session's account.
 */
#include "OrbrinKit/Profile/AppearanceModel.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinKit/Session/SessionModel.h"

namespace {

// Merges several lambdas into one callable, so std::visit picks the lambda by the type of the
// change. An alternative that no lambda accepts fails to compile, so a new preference has to be
// handled both in applied() and in restored().
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// The profile with the change's field set.
Profile applied(Profile profile, const PreferenceChange& change)
{
    // The week start is reduced to 0 or 1: a value of 6 is kept as 1, and 0 stays 0.
    std::visit(Overloaded {
                   [&](const PreferenceChange::SetAccent& c) { profile.accent = c.value; },
                   [&](const PreferenceChange::SetWeekStart& c) { profile.weekStart = c.value != 0 ? 1 : 0; },
                   [&](const PreferenceChange::SetDateFormat& c) { profile.dateFormat = c.value; },
                   [&](const PreferenceChange::SetSkipWeekends& c) { profile.skipWeekends = c.value; },
                   [&](const PreferenceChange::SetWorkingHours& c) { profile.workingHours = c.value; },
                   [&](const PreferenceChange::SetTimezone& c) { profile.timezone = c.value; },
                   [&](const PreferenceChange::SetLocale& c) { profile.locale = c.value; },
               },
               change.change);
    return profile;
}

// `current` with the change's field taken back from `previous`.
Profile restored(Profile current, const Profile& previous, const PreferenceChange& change)
{
    std::visit(Overloaded {
                   [&](const PreferenceChange::SetAccent&) { current.accent = previous.accent; },
                   [&](const PreferenceChange::SetWeekStart&) { current.weekStart = previous.weekStart; },
                   [&](const PreferenceChange::SetDateFormat&) { current.dateFormat = previous.dateFormat; },
                   [&](const PreferenceChange::SetSkipWeekends&) { current.skipWeekends = previous.skipWeekends; },
                   [&](const PreferenceChange::SetWorkingHours&) { current.workingHours = previous.workingHours; },
                   [&](const PreferenceChange::SetTimezone&) { current.timezone = previous.timezone; },
                   [&](const PreferenceChange::SetLocale&) { current.locale = previous.locale; },
               },
               change.change);
    return current;
}

} // namespace

AppearanceModel::AppearanceModel(SessionModel* session, QObject* parent) : QObject(parent), m_session(session) { }

AppearanceModel::~AppearanceModel()
{
    *m_alive = false;
}

void AppearanceModel::setError(std::optional<OrbrinError> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit changed();
}

std::optional<Profile> AppearanceModel::profile() const
{
    if (!m_session || !m_session->account())
        return std::nullopt;
    return m_session->account()->profile;
}

Accent AppearanceModel::accent() const
{
    const auto p = profile();
    // Blue stands in while there is no account, so accentChoices() still has an accent to build
    // on.
    return p ? p->accent : Accent::blue;
}

QCoro::Task<> AppearanceModel::setAccent(Accent value)
{
    if (value == accent())
        co_return;
    PreferenceChange change {PreferenceChange::SetAccent {value}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setWeekStart(int value)
{
    PreferenceChange change {PreferenceChange::SetWeekStart {value}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setDateFormat(DateFormatChoice value)
{
    PreferenceChange change {PreferenceChange::SetDateFormat {value}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setSkipWeekends(bool value)
{
    PreferenceChange change {PreferenceChange::SetSkipWeekends {value}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setWorkingHours(int starts, int ends)
{
    const WorkingHours hours {starts, ends};
    // Invalid hours stop here with an error, so they reach neither the account nor the repository.
    if (!hours.isValid()) {
        setError(OrbrinError::invalid());
        co_return;
    }
    PreferenceChange change {PreferenceChange::SetWorkingHours {hours}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setTimezone(QString identifier)
{
    PreferenceChange change {PreferenceChange::SetTimezone {std::move(identifier)}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::setLocale(QString code)
{
    PreferenceChange change {PreferenceChange::SetLocale {std::move(code)}};
    co_await apply(std::move(change));
}

QCoro::Task<> AppearanceModel::apply(PreferenceChange change)
{
    // This copy of the shared flag outlives the model. The destructor sets the flag to false,
    // which lets the code after the wait find out whether the members still exist.
    const auto alive = m_alive;
    if (!m_session || !m_session->account())
        co_return;
    Account account = *m_session->account();
    // Serves twice: to detect a change without effect, and as the source for the rollback.
    const Profile previous = account.profile;
    account.profile = applied(previous, change);
    if (account.profile == previous)
        co_return;
    // Copied out first because the account is moved into the session on the next line.
    const QString userId = account.userId;
    m_session->setAccount(std::move(account));
    ++m_changes;
    emit changed();

    std::exception_ptr failure;
    try {
        const AccountRepository repository(*m_session->backend());
        co_await repository.updatePreference(userId, change);
    } catch (...) {
        failure = std::current_exception();
    }
    // Success needs no further step, as the account has held the new value since before the
    // request.
    if (!*alive || !failure)
        co_return;
    if (m_session && m_session->account()) {
        // Starts from the account as it is now, not from the one before the change. If the locale
        // was changed while an accent was being sent, a refused accent leaves the new locale in
        // place.
        Account current = *m_session->account();
        current.profile = restored(current.profile, previous, change);
        m_session->setAccount(std::move(current));
    }
    setError(OrbrinError::from(failure));
}
