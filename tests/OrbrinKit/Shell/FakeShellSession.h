/*
 * Supplies the session, configuration and account that the shell tests share. The fake does
 * nothing by itself: tests write its public fields or call setPhase, and read back what the shell
 * asked of it from counters and lists. Writing a field directly is silent, while setPhase and
 * chooseOrganization emit changed. The account helper gives fixed ids and slugs that tests repeat
 * as literals.
 */
#pragma once

#include "OrbrinKit/Shell/ShellSession.h"

#include "OrbrinCore/Config/OrbrinConfig.h"
#include "OrbrinCore/Navigation/Destination.h"

#include <QCoroSignal>
#include <QList>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it must stay in Destination's namespace.
// Failed comparisons then print the key.
inline void PrintTo(const Destination& d, std::ostream* os)
{
    *os << d.key().toStdString();
}

// A session whose phase and organisation the test sets by hand.
class FakeShellSession final : public ShellSession {
public:
    Phase currentPhase = Phase::starting;
    std::optional<Account> currentAccount;
    std::optional<Organization> currentOrg;
    QList<QUrl> callbackURLs;
    QList<QString> chosen;
    int starts = 0;
    int signOuts = 0;
    std::shared_ptr<Backend> currentBackend;
    int accountRefreshes = 0;
    // While set, a refresh of the account ends with the session's next change.
    bool refreshWaitsForChange = false;

    Phase phase() const override { return currentPhase; }
    std::optional<Account> account() const override { return currentAccount; }
    std::optional<Organization> organization() const override { return currentOrg; }
    // Only counts; the phase stays at starting until the test moves it.
    void start() override { ++starts; }
    void chooseOrganization(const Organization& organization) override
    {
        chosen.append(organization.id);
        // The new organisation is in place before the signal, so a listener that calls
        // organization() reads the new one.
        currentOrg = organization;
        emit changed();
    }
    void signOut() override
    {
        ++signOuts;
        setPhase(Phase::signedOut);
    }
    std::shared_ptr<Backend> backend() const override { return currentBackend; }
    QCoro::Task<> refreshAccount() override
    {
        // Counted before any wait, so a test can see a refresh that is still held open.
        ++accountRefreshes;
        if (refreshWaitsForChange)
            co_await qCoro(this, &ShellSession::changed);
    }
    bool handleCallbackURL(const QUrl& url) override
    {
        if (url.host() != QLatin1String("auth-callback"))
            return false;
        callbackURLs.append(url);
        return true;
    }

    void setPhase(Phase phase)
    {
        currentPhase = phase;
        emit changed();
    }
};

// Two organisations, acme (with the space design) and beta (with the space
// launch).
// A configuration whose hosts are never contacted.
inline OrbrinConfig testConfig()
{
    OrbrinConfig c;
    c.supabaseURL = QUrl(QStringLiteral("https://backend.example"));
    c.supabaseAnonKey = QStringLiteral("anon");
    c.appURL = QUrl(QStringLiteral("https://app.orbrin.cz"));
    c.urlScheme = QStringLiteral("orbrin");
    return c;
}

inline Account twoOrgAccount()
{
    Organization acme;
    acme.id = "org-acme";
    acme.slug = "acme";
    acme.name = "Acme";
    Organization beta;
    beta.id = "org-beta";
    beta.slug = "beta";
    beta.name = "Beta";
    Space design;
    design.id = "sp-design";
    design.orgId = acme.id;
    design.slug = "design";
    Space launch;
    launch.id = "sp-launch";
    launch.orgId = beta.id;
    launch.slug = "launch";
    Account account;
    account.userId = "u1";
    // Acme must stay first, since tests take orgs[0] for it.
    account.orgs = {acme, beta};
    account.spaces = {design, launch};
    return account;
}
