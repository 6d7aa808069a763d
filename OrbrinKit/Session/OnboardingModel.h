#pragma once

// Onboarding of an account without an organisation, and the sheets that
// create a further organisation or open an invitation link: lists the
// invitations waiting for the account and joins one, previews and accepts an
// invitation from a pasted link or token, or creates an organisation from a
// pack and a name. After every success the session's account is reloaded and
// the session works in the new organisation. Main thread only; changed()
// fires only on a real change.

#include "OrbrinCore/Repositories/OnboardingRepository.h"
#include "OrbrinCore/Rules/OnboardingRules.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class SessionModel;

class OnboardingModel final : public QObject {
    Q_OBJECT
public:
    enum class Step { invitations, pack, name, invite };
    using Problem = OnboardingProblem::Kind;

    explicit OnboardingModel(SessionModel* session, QObject* parent = nullptr);
    ~OnboardingModel() override;

    Step step() const { return m_step; }
    const OnboardingDraft& draft() const { return m_draft; }
    const std::optional<QString>& email() const { return m_email; }
    const QList<OnboardingRepository::PendingInvitation>& invitations() const { return m_invitations; }
    bool loaded() const { return m_loaded; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& joining() const { return m_joining; }
    const std::optional<Problem>& problem() const { return m_problem; }
    const std::optional<QString>& joinedSlug() const { return m_joinedSlug; }
    const QString& inviteText() const { return m_inviteText; }
    bool previewing() const { return m_previewing; }
    const std::optional<OnboardingRepository::InvitationPreview>& readPreview() const { return m_readPreview; }
    const std::optional<QString>& previewedToken() const { return m_previewedToken; }

    // The views' text fields write these.
    void setOrgName(const QString& name);
    void setWorkspaceName(const QString& name);
    void setInviteText(const QString& text);

    // Derived.
    std::optional<QString> token() const;
    std::optional<OnboardingRepository::InvitationPreview> preview() const;
    std::optional<Problem> inviteProblem() const;
    // 1 on the pack step, 2 on the name step.
    std::optional<int> progressStep() const;

    QCoro::Task<> load();
    void go(Step step);
    void choose(OnboardingPack pack);
    bool canCreate(const QString& personalName) const;
    QCoro::Task<> create(QString personalName, QString locale);
    QCoro::Task<> openInvitation(QString text);
    QCoro::Task<> previewInvitation();
    QCoro::Task<> acceptInvitation();
    QCoro::Task<> join(OnboardingRepository::PendingInvitation invitation);

signals:
    void changed();

private:
    QCoro::Task<> adopt(QString orgSlug);
    // Awaits a membership request (accept, join) and adopts the organisation
    // it yields, or keeps its problem; ends the busy state.
    QCoro::Task<> settle(QCoro::Task<QString> membership);
    template <class T>
    void set(T& member, T value);
    void setProblem(std::optional<Problem> problem) { set(m_problem, problem); }

    QPointer<SessionModel> m_session;
    Step m_step = Step::pack;
    OnboardingDraft m_draft;
    std::optional<QString> m_email;
    QList<OnboardingRepository::PendingInvitation> m_invitations;
    bool m_loaded = false;
    bool m_busy = false;
    std::optional<QString> m_joining;
    std::optional<Problem> m_problem;
    std::optional<QString> m_joinedSlug;
    QString m_inviteText;
    bool m_previewing = false;
    std::optional<OnboardingRepository::InvitationPreview> m_readPreview;
    std::optional<QString> m_previewedToken;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
