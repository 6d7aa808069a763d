#pragma once

// Asks for the six-digit code of the authenticator app while the session
// waits for its second factor. Verifies on its own once six digits are in
// the field; a refused code empties the field and says why.

#include "OrbrinKit/Session/SignInProblem.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class OrbrinButton;
class SessionModel;

class SecondFactorView final : public QWidget {
    Q_OBJECT
public:
    explicit SecondFactorView(SessionModel* session, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    bool isBusy() const { return m_busy; }
    const std::optional<SignInProblem>& problem() const { return m_problem; }

    void submit();

    QLineEdit* codeField() const { return m_field; }
    OrbrinButton* verifyButton() const { return m_verify; }
    QLabel* problemLabel() const { return m_problemLabel; }
    QPushButton* signOutLink() const { return m_signOut; }

signals:
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> verify(QPointer<SecondFactorView> view, QPointer<SessionModel> session, QString code);
    static QCoro::Task<> signOut(QPointer<SessionModel> session);
    void codeChanged(const QString& text);
    void refresh();

    QPointer<SessionModel> m_session;
    QString m_code;
    bool m_busy = false;
    std::optional<SignInProblem> m_problem;

    QLineEdit* m_field;
    QLabel* m_problemLabel;
    OrbrinButton* m_verify;
    QProgressBar* m_spinner;
    QPushButton* m_signOut;
};
