#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Records/Account.h"

#include <QCoroTask>
#include <QDateTime>

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class Backend;

// What the shell needs of the session: its phase, the signed-in account and
// organisation, switching organisation, and the sign-in callback handling of
// opened addresses. The session model implements it (directly or through an
// adapter); tests use a small fake.
class ShellSession : public QObject {
    Q_OBJECT

public:
    enum class Phase { starting, signedOut, secondFactor, loadingAccount, signedIn, noOrganization, failed };

    using QObject::QObject;

    virtual Phase phase() const = 0;
    virtual std::optional<Account> account() const = 0;
    virtual std::optional<Organization> organization() const = 0;
    std::optional<QString> currentOrgId() const
    {
        if (auto org = organization())
            return org->id;
        return std::nullopt;
    }

    // Starts following the backend's auth events; called once.
    virtual void start() = 0;
    virtual void chooseOrganization(const Organization& organization) = 0;
    virtual void signOut() = 0;
    // The failure of the phase `failed`.
    virtual std::optional<OrbrinError> failure() const { return std::nullopt; }
    // Set while the account in use is an earlier copy.
    virtual std::optional<QDateTime> accountStaleSince() const { return std::nullopt; }
    // Loads the account again (the problem screen's retry); ends when the
    // account has been reloaded.
    virtual QCoro::Task<> refreshAccount() { co_return; }
    // The backend holder of the session; none without a configured backend.
    virtual std::shared_ptr<Backend> backend() const { return nullptr; }
    // Takes an opened address that belongs to sign-in (an auth callback);
    // false when it is not one.
    virtual bool handleCallbackURL(const QUrl& url) = 0;

signals:
    // Phase, account or organisation changed.
    void changed();
};

const char* phaseName(ShellSession::Phase phase);
