/*
 * Lets the shell use the session model through the ShellSession interface, with the model owned
 * here and its phases translated one to one.
 */
#pragma once

#include "OrbrinKit/Session/SessionModel.h"
#include "OrbrinKit/Shell/ShellSession.h"

#include <memory>

// The session model as the shell sees it: phase, account, organisation,
// organisation switch, sign-out and the sign-in callbacks of opened addresses.
class SessionShell final : public ShellSession {
    Q_OBJECT

public:
    explicit SessionShell(std::unique_ptr<SessionModel> model, QObject* parent = nullptr);
    ~SessionShell() override;

    // Stays owned by the shell; the pointer is valid only as long as this object lives.
    SessionModel* model() const { return m_model.get(); }

    Phase phase() const override;
    std::optional<Account> account() const override;
    std::optional<Organization> organization() const override;
    void start() override;
    void chooseOrganization(const Organization& organization) override;
    void signOut() override;
    std::optional<OrbrinError> failure() const override;
    std::optional<QDateTime> accountStaleSince() const override;
    QCoro::Task<> refreshAccount() override;
    bool handleCallbackURL(const QUrl& url) override;
    std::shared_ptr<Backend> backend() const override { return m_model->backend(); }

    // Static, so the mapping needs no model; phase() applies it to the model's current kind.
    static Phase shellPhase(SessionModel::PhaseKind kind);

private:
    // Must not be null: the accessors dereference it directly.
    std::unique_ptr<SessionModel> m_model;
};
