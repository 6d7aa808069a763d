/*
 * Holds the state a security page shows and offers each change as a coroutine the page can await.
 * Writes made through set() raise the single changed() signal, so a view rereads the getters
 * instead of tracking fields. changePassword() and removeFactor() hand their own problems back as
 * return values, while error() and notice() can be cleared from outside through their setters.
 */
#pragma once

// The person's account security: password age, authenticator factors and
// signed-in devices, and the four changes (password, sign-out of the other
// devices, ending one device's session, removing a factor). Main thread only.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/SecurityRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class SessionModel;

class SecurityModel final : public QObject {
    Q_OBJECT
public:
    enum class Notice { passwordChanged, signedOutOthers, sessionEnded, twoFactorOn, twoFactorOff };
    using PasswordProblem = SecurityRepository::PasswordProblem;
    using RemoveProblem = SecurityRepository::RemoveProblem;

    explicit SecurityModel(SessionModel* session, QObject* parent = nullptr);
    ~SecurityModel() override;

    const std::optional<SecurityRepository::Overview>& overview() const { return m_overview; }
    bool busy() const { return m_busy; }
    const std::optional<OrbrinError>& error() const { return m_error; }
    void setError(std::optional<OrbrinError> error) { set(m_error, std::move(error)); }
    int done() const { return m_done; }
    const std::optional<Notice>& notice() const { return m_notice; }
    void setNotice(std::optional<Notice> notice) { set(m_notice, notice); }
    std::optional<QString> email() const;

    QCoro::Task<> load();
    // Taken by value, because a coroutine keeps its parameters across a suspension, where a
    // reference to the caller's string could dangle.
    QCoro::Task<std::optional<PasswordProblem>> changePassword(QString current, QString newPassword, QString confirm);
    QCoro::Task<> signOutOthers();
    QCoro::Task<> endSession(SecurityRepository::DeviceSession session);
    QCoro::Task<std::optional<RemoveProblem>> removeFactor(SecurityRepository::Factor factor, QString code);

signals:
    void changed();

private:
    // Both arguments deduce T, so the value must have the member's exact type; a bare std::nullopt
    // does not compile.
    template <class T>
    void set(T& member, T value)
    {
        if (member == value)
            return;
        member = std::move(value);
        emit changed();
    }
    void succeeded(Notice notice);

    // Turns null when the session is destroyed, so check it before use and again after an await.
    QPointer<SessionModel> m_session;
    std::optional<SecurityRepository::Overview> m_overview;
    bool m_busy = false;
    std::optional<OrbrinError> m_error;
    int m_done = 0;
    std::optional<Notice> m_notice;
    // Shared, so a suspended coroutine can hold a copy and still read it once the model is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
