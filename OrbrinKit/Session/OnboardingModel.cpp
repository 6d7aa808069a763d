/*
 * Moves an account into an organisation by one of three ways: creating one, accepting an
 * invitation by token, or joining a listed invitation. All three end in adopt(), which refreshes
 * the session, selects the organisation and publishes the joined slug. The busy flag admits one of
 * them at a time, while previews have a flag of their own. Failures are turned into a problem kind
 * that the views read.
 */
#include "OrbrinKit/Session/OnboardingModel.h"

#include "OrbrinKit/Session/SessionModel.h"

OnboardingModel::OnboardingModel(SessionModel* session, QObject* parent) : QObject(parent), m_session(session)
{
    // Shows the known address until load() brings the one from the server.
    if (session && session->account())
        m_email = session->account()->email;
}

OnboardingModel::~OnboardingModel()
{
    *m_alive = false;
}

template <class T>
void OnboardingModel::set(T& member, T value)
{
    if (member == value)
        return;
    member = std::move(value);
    emit changed();
}

void OnboardingModel::setOrgName(const QString& name)
{
    // Edits a copy, so that set() can compare whole drafts and stay silent when the name is the
    // same.
    OnboardingDraft draft = m_draft;
    draft.orgName = name;
    set(m_draft, draft);
}

void OnboardingModel::setWorkspaceName(const QString& name)
{
    OnboardingDraft draft = m_draft;
    draft.workspaceName = name;
    set(m_draft, draft);
}

void OnboardingModel::setInviteText(const QString& text)
{
    set(m_inviteText, text);
}

std::optional<QString> OnboardingModel::token() const
{
    return OnboardingInviteLink::token(m_inviteText);
}

std::optional<OnboardingRepository::InvitationPreview> OnboardingModel::preview() const
{
    // A preview counts only for the token it was read for. After a preview of token A, text that
    // yields B hides it, and going back to A shows it again without a request.
    if (m_previewedToken && m_previewedToken == token())
        return m_readPreview;
    return std::nullopt;
}

std::optional<OnboardingModel::Problem> OnboardingModel::inviteProblem() const
{
    // Compares the optionals themselves, so two empty ones match: before any preview, text without
    // a token still shows the current problem.
    if (m_previewedToken == token())
        return m_problem;
    return std::nullopt;
}

std::optional<int> OnboardingModel::progressStep() const
{
    switch (m_step) {
    case Step::pack: return 1;
    case Step::name: return 2;
    default: return std::nullopt;
    }
}

QCoro::Task<> OnboardingModel::load()
{
    const auto alive = m_alive;
    if (!m_session)
        co_return;
    std::optional<OnboardingRepository::Start> start;
    try {
        const OnboardingRepository repository(*m_session->backend());
        start = co_await repository.start();
    } catch (...) {
    }
    if (!*alive)
        co_return;
    if (start) {
        set(m_email, start->email);
        set(m_invitations, start->invitations);
        // Only the first load may switch to the invitations, and only from the initial step, so a
        // reload does not pull the person away from where they are.
        if (!m_invitations.isEmpty() && m_step == Step::pack && !m_loaded)
            set(m_step, Step::invitations);
    }
    set(m_loaded, true);
}

void OnboardingModel::go(Step step)
{
    set(m_step, step);
    // A problem belongs to the step it arose on and is dropped with the move.
    setProblem(std::nullopt);
}

void OnboardingModel::choose(OnboardingPack pack)
{
    m_draft.pack = pack;
    m_problem.reset();
    emit changed();
}

bool OnboardingModel::canCreate(const QString& personalName) const
{
    return !m_busy && m_draft.canCreate(personalName);
}

QCoro::Task<> OnboardingModel::create(QString personalName, QString locale)
{
    const auto alive = m_alive;
    if (!canCreate(personalName) || !m_session)
        co_return;
    set(m_busy, true);
    setProblem(std::nullopt);
    std::optional<QString> slug;
    std::optional<Problem> problem;
    try {
        const OnboardingRepository repository(*m_session->backend());
        OnboardingCreateRequest request = OnboardingCreateRequest::make(m_draft, personalName, locale);
        const auto created = co_await repository.create(std::move(request));
        slug = created.orgSlug;
    } catch (...) {
        problem = OnboardingProblem::from(std::current_exception()).kind();
    }
    if (!*alive)
        co_return;
    // Busy stays set during the adoption too, so no second request starts before the session has
    // caught up.
    if (slug)
        co_await adopt(*slug);
    if (!*alive)
        co_return;
    if (problem)
        setProblem(problem);
    set(m_busy, false);
}

// The caller has already set busy and checked the session; this method ends the busy state on
// success and failure alike.
QCoro::Task<> OnboardingModel::settle(QCoro::Task<QString> membership)
{
    const auto alive = m_alive;
    std::optional<QString> slug;
    std::optional<Problem> problem;
    try {
        slug = co_await std::move(membership);
    } catch (...) {
        problem = OnboardingProblem::from(std::current_exception()).kind();
    }
    if (!*alive)
        co_return;
    if (slug)
        co_await adopt(*slug);
    if (!*alive)
        co_return;
    if (problem)
        setProblem(problem);
    set(m_busy, false);
}

QCoro::Task<> OnboardingModel::adopt(QString orgSlug)
{
    const auto alive = m_alive;
    if (m_session) {
        // The account is reloaded first, because the new organisation is not in the old list and
        // orgBySlug() would not find it.
        co_await m_session->refreshAccount();
        if (!*alive)
            co_return;
        // The session is checked again, since it can vanish during the await. The slug is
        // published last, after the choice, and also when the organisation was not found.
        if (m_session && m_session->account())
            if (const auto org = m_session->account()->orgBySlug(orgSlug))
                m_session->chooseOrganization(*org);
    }
    set(m_joinedSlug, std::optional<QString>(orgSlug));
}

QCoro::Task<> OnboardingModel::openInvitation(QString text)
{
    // The step change and the new text come first, because previewInvitation() reads the token
    // from that text.
    go(Step::invite);
    setInviteText(text);
    co_await previewInvitation();
}

QCoro::Task<> OnboardingModel::previewInvitation()
{
    const auto alive = m_alive;
    // The token is kept in a local, so the answer is filed under the token that was asked for even
    // if the text is edited meanwhile.
    const auto found = token();
    if (!found || m_previewing || !m_session)
        co_return;
    set(m_previewing, true);
    setProblem(std::nullopt);
    std::optional<OnboardingRepository::InvitationPreview> answer;
    std::optional<Problem> problem;
    try {
        const OnboardingRepository repository(*m_session->backend());
        QString request = *found;
        answer = co_await repository.invitation(std::move(request));
    } catch (...) {
        problem = OnboardingProblem::from(std::current_exception()).kind();
    }
    if (!*alive)
        co_return;
    set(m_previewedToken, found);
    set(m_readPreview, answer);
    if (problem)
        setProblem(problem);
    // An invitation already accepted needs no further consent, so it goes straight on to the
    // adoption; previewing stays set until that ends.
    if (answer && answer->accepted)
        co_await acceptInvitation();
    if (!*alive)
        co_return;
    set(m_previewing, false);
}

QCoro::Task<> OnboardingModel::acceptInvitation()
{
    const auto alive = m_alive;
    const auto found = token();
    if (!found || m_busy || !m_session)
        co_return;
    set(m_busy, true);
    setProblem(std::nullopt);
    // Lives in this coroutine's frame until settle() returns, so it outlasts the request made from
    // it.
    const OnboardingRepository repository(*m_session->backend());
    QString request = *found;
    co_await settle(repository.accept(std::move(request)));
}

QCoro::Task<> OnboardingModel::join(OnboardingRepository::PendingInvitation invitation)
{
    const auto alive = m_alive;
    if (m_busy || !m_session)
        co_return;
    set(m_busy, true);
    set(m_joining, std::optional<QString>(invitation.id));
    setProblem(std::nullopt);
    const OnboardingRepository repository(*m_session->backend());
    QString request = invitation.id;
    co_await settle(repository.join(std::move(request)));
    if (!*alive)
        co_return;
    set(m_joining, std::optional<QString>());
}
