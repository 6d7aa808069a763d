#pragma once

// The one object of the running application that knows who is signed in.
//
// It follows the hosted backend's auth events for the whole run (start() /
// startListening()), checks the second factor, loads the account (the
// session context, with the on-disk copy while offline), chooses the
// organisation and remembers its slug under "orbrin.currentOrgSlug". Its
// phase decides what the root view shows:
//
//   starting        launch view
//   signedOut       sign-in screen
//   secondFactor    second-factor screen (factorId() is the factor to verify)
//   loadingAccount  shell skeleton
//   signedIn        main window (account() and currentOrganization() are set)
//   noOrganization  onboarding
//   failed          problem view (phase().error)
//
// Every property has a notify signal that fires only on a real change;
// changed() fires after any of them. Main thread only.

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Session/SessionContextCache.h"
#include "OrbrinKit/Session/SignInProblem.h"
#include "SupabaseClient/Auth/AuthTypes.h"
#include "SupabaseClient/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class Backend;
class QSettings;

class SessionModel : public QObject {
    Q_OBJECT
public:
    struct Phase {
        enum class Kind { starting, signedOut, secondFactor, loadingAccount, signedIn, noOrganization, failed };
        Kind kind = Kind::starting;
        // Set for `failed` only.
        std::optional<OrbrinError> error;

        static Phase failed(OrbrinError e) { return {Kind::failed, std::move(e)}; }
        bool operator==(const Phase& other) const { return kind == other.kind && error == other.error; }
        // "signedIn", "failed(offline)" ...
        QString description() const;
    };
    using PhaseKind = Phase::Kind;

    enum class SignUpOutcome { signedIn, checkEmail };

    // The defaults key of the organisation last chosen.
    static constexpr const char* currentOrgSlugKey = "orbrin.currentOrgSlug";
    // Version of the terms a new account accepts.
    static constexpr const char* termsVersion = "2027-01-11";
    // A session expiring sooner than this is not used after launch.
    static constexpr qint64 expiryMarginSeconds = 30;

    // `defaults` must outlive the model. Starts nothing.
    SessionModel(std::shared_ptr<Backend> backend, QSettings* defaults,
                 SessionContextCache cache = SessionContextCache::shared(), QObject* parent = nullptr);
    ~SessionModel() override;

    // Starts following the auth events; a second call does nothing.
    void startListening();
    void start() { startListening(); }
    bool isListening() const { return m_listening; }

    const Phase& phase() const { return m_phase; }
    const std::optional<Account>& account() const { return m_account; }
    const std::optional<Instant>& accountStaleSince() const { return m_accountStaleSince; }
    const std::optional<QString>& currentOrgId() const { return m_currentOrgId; }
    const std::optional<QString>& factorId() const { return m_factorId; }
    bool registrationOpen() const { return m_registrationOpen; }
    const std::optional<SignInProblem>& linkProblem() const { return m_linkProblem; }
    const std::optional<QByteArray>& deviceToken() const { return m_deviceToken; }

    // The profile and appearance models write the edited profile back here.
    void setAccount(std::optional<Account> account);
    void setCurrentOrgId(std::optional<QString> id);
    // The sign-in screen clears the link problem by writing none.
    void setLinkProblem(std::optional<SignInProblem> problem);

    std::optional<Organization> currentOrganization() const;
    std::optional<QString> userId() const;
    const std::shared_ptr<Backend>& backend() const { return m_backend; }

    // Works in the organisation from now on and remembers its slug.
    void chooseOrganization(const Organization& organization);
    // Loads the account again (or applies the current session when none is loaded).
    QCoro::Task<> refreshAccount();
    // Keeps the push token and registers it once an account is loaded; failures are ignored.
    QCoro::Task<> registerDeviceToken(std::optional<QByteArray> token, bool sandbox);
    // Signs this device out and clears the person's state; never fails.
    QCoro::Task<> signOut();

    // ---- sign-in operations; they throw SignInFailure
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<SignUpOutcome> signUp(QString fullName, QString email, QString password, QString locale);
    // May also rethrow Supabase::Cancelled.
    QCoro::Task<> sendMagicLink(QString email);
    QCoro::Task<> sendPasswordReset(QString email);
    QCoro::Task<> startDemo(QString locale);
    QCoro::Task<> verifySecondFactor(QString code);
    // Sets registrationOpen; never fails.
    QCoro::Task<> checkRegistration();
    // Whether the address was the sign-in callback (then it is consumed); never fails.
    QCoro::Task<bool> handleAuthURL(QUrl url);

signals:
    void phaseChanged();
    void accountChanged();
    void accountStaleSinceChanged();
    void currentOrgIdChanged();
    void factorIdChanged();
    void registrationOpenChanged();
    void linkProblemChanged();
    void deviceTokenChanged();
    void listeningChanged();
    // After any of the signals above.
    void changed();

private:
    static QCoro::Task<> runEvents(SessionModel* model, std::shared_ptr<bool> alive, std::shared_ptr<Backend> backend,
                                   Supabase::CancelToken token);
    QCoro::Task<> handle(Supabase::AuthChange change);
    QCoro::Task<> applySession(std::optional<Supabase::Session> session);
    QCoro::Task<> loadAccount(QString userId);
    void signedOutState();
    void setPhase(Phase phase);
    void setAccountStaleSince(std::optional<Instant> since);
    void setFactorId(std::optional<QString> id);
    void setRegistrationOpen(bool open);
    void setDeviceToken(std::optional<QByteArray> token);
    QString normalisedEmail(const QString& email) const;

    std::shared_ptr<Backend> m_backend;
    QSettings* m_defaults;
    SessionContextCache m_cache;
    Phase m_phase;
    std::optional<Account> m_account;
    std::optional<Instant> m_accountStaleSince;
    std::optional<QString> m_currentOrgId;
    bool m_listening = false;
    std::optional<QString> m_factorId;
    bool m_registrationOpen = false;
    std::optional<SignInProblem> m_linkProblem;
    std::optional<QByteArray> m_deviceToken;
    // False once the model is gone; tasks check it after every suspension.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Supabase::CancellationSource m_stop;
};
