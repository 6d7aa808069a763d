#pragma once

// The screen shown while nobody is signed in: sign-in with a password, a
// sign-in link or a reset link by e-mail, and sign-up, on one card; links
// between the modes under it; a demo start at the bottom. Every action goes
// to the SessionModel; the screen never leaves by itself.

#include "OrbrinKit/Session/SignInProblem.h"

#include <QCoroTask>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class AutoFillField;
class OrbrinButton;
class RuleMark;
class SessionModel;

// The screen's state and its rules, without widgets.
namespace SignInLogic {

enum class Mode { password, magicLink, resetPassword, signUp };
enum class Field { name, email, password };

struct State {
    Mode mode = Mode::password;
    QString fullName;
    QString email;
    QString password;
    bool busy = false;
    bool startingDemo = false;
    std::optional<SignInProblem> problem;
    std::optional<Mode> sent;
    std::optional<Field> focus;
};

// Texts count as typed: a text of blanks is not empty.
bool canSubmit(const State& state);
// "en" for an English locale, "cs" otherwise.
QString languageCode(const QLocale& locale);
QList<Field> fields(Mode mode);

} // namespace SignInLogic

class SignInView final : public QWidget {
    Q_OBJECT
public:
    using Mode = SignInLogic::Mode;
    using Field = SignInLogic::Field;

    // The session outlives the screen.
    explicit SignInView(SessionModel* session, QWidget* parent = nullptr);

    const SignInLogic::State& state() const { return m_state; }

    void submit();
    void switchMode(Mode mode);
    void startDemo();

    // The widgets, for the views around and for tests.
    QLineEdit* field(Field field) const;
    OrbrinButton* submitButton() const { return m_submit; }
    OrbrinButton* demoButton() const { return m_demo; }
    QLabel* problemLabel() const { return m_problem; }
    QLabel* confirmationLabel() const { return m_confirmationText; }
    QLabel* titleLabel() const { return m_title; }
    QList<QPushButton*> visibleLinks() const;
    QLabel* registrationClosedNote() const { return m_closedNote; }
    QList<RuleMark*> ruleMarks() const { return m_rules; }

signals:
    // After every change of the state.
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QCoro::Task<> perform(QPointer<SignInView> view, QPointer<SessionModel> session, Mode mode,
                                 QString fullName, QString email, QString password, QString language);
    static QCoro::Task<> runDemo(QPointer<SignInView> view, QPointer<SessionModel> session, QString language);
    static QCoro::Task<> checkRegistration(QPointer<SessionModel> session);
    void finishSubmission(Mode mode, bool succeeded, bool sent, std::optional<SignInProblem> problem);
    void setFocusField(std::optional<Field> field);
    void returnIn(Field field);
    void refresh();

    QPointer<SessionModel> m_session;
    SignInLogic::State m_state;
    QLocale m_locale;

    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_form;
    AutoFillField* m_name;
    AutoFillField* m_email;
    AutoFillField* m_password;
    QWidget* m_checklist;
    QList<RuleMark*> m_rules;
    QLabel* m_problem;
    OrbrinButton* m_submit;
    QProgressBar* m_submitSpinner;
    QLabel* m_consent;
    QWidget* m_confirmation;
    QLabel* m_confirmationText;
    QPushButton* m_linkMagic;
    QPushButton* m_linkForgot;
    QWidget* m_registrationRow;
    QLabel* m_closedNote;
    QPushButton* m_linkBack;
    OrbrinButton* m_demo;
};
