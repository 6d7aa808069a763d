#pragma once

// The person's preferences kept in their profile (accent, week start, date
// format, weekends, working hours, time zone, language). Each change shows in
// the session's account at once and is sent afterwards; a refused change puts
// that one preference back. Main thread only.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Repositories/AccountRepository.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class SessionModel;

class AppearanceModel final : public QObject {
    Q_OBJECT
public:
    explicit AppearanceModel(SessionModel* session, QObject* parent = nullptr);
    ~AppearanceModel() override;

    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error);
    // Changes applied to the account, rolled back ones included.
    int changes() const { return m_changes; }

    std::optional<Profile> profile() const;
    Accent accent() const;
    QList<Accent> accentChoices() const { return Accents::choices(accent()); }

    QCoro::Task<> setAccent(Accent accent);
    QCoro::Task<> setWeekStart(int weekStart);
    QCoro::Task<> setDateFormat(DateFormatChoice format);
    QCoro::Task<> setSkipWeekends(bool skip);
    QCoro::Task<> setWorkingHours(int starts, int ends);
    QCoro::Task<> setTimezone(QString identifier);
    QCoro::Task<> setLocale(QString code);

signals:
    void changed();

private:
    QCoro::Task<> apply(PreferenceChange change);

    QPointer<SessionModel> m_session;
    std::optional<OrbrinError> m_error;
    int m_changes = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
