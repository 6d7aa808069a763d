#pragma once

// One enrolment of an authenticator app as the person's second factor: makes
// the factor, holds its secret and URI while the person adds it to the app,
// verifies the first code, and removes a half-made factor when the person
// gives up. Main thread only.

#include "OrbrinCore/Repositories/SecurityRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class SessionModel;

class TwoFactorEnrollmentModel final : public QObject {
    Q_OBJECT
public:
    enum class Problem { tooMany, failed, codeWrong };

    TwoFactorEnrollmentModel(SessionModel* session, QString label, QObject* parent = nullptr);
    ~TwoFactorEnrollmentModel() override;

    const std::optional<SecurityRepository::Enrollment>& enrollment() const { return m_enrollment; }
    bool busy() const { return m_busy; }
    bool finished() const { return m_finished; }
    const std::optional<Problem>& problem() const { return m_problem; }
    const QString& code() const { return m_code; }
    void setCode(const QString& code);
    const QString& label() const { return m_label; }
    bool canVerify() const;

    QCoro::Task<> start();
    QCoro::Task<> retry();
    QCoro::Task<> verify();
    QCoro::Task<> cancel();

signals:
    void changed();

private:
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }

    QPointer<SessionModel> m_session;
    QString m_label;
    std::optional<SecurityRepository::Enrollment> m_enrollment;
    bool m_busy = false;
    bool m_finished = false;
    std::optional<Problem> m_problem;
    QString m_code;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
