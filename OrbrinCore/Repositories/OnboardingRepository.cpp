/*
 * Sends the onboarding requests and shapes their answers. Each coroutine fills a small body
 * struct, picks whether the request may be repeated, and awaits the API's typed send; single-field
 * answers are unwrapped before they are returned. The calls for creating an organisation and for
 * invitations translate whatever is thrown into an OnboardingProblem, and the checklist answer
 * passes through page() to become the typed form callers use.
 */
#include "OrbrinCore/Repositories/OnboardingRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Base/Timestamp.h"

namespace {

// Stands in for a request body where there is nothing to send; its fields() names no member.
struct Empty {
    template <class F>
    static void fields(F&)
    {
    }
};

struct TokenBody {
    QString token;
    template <class F>
    static void fields(F& f)
    {
        f("token", &TokenBody::token);
    }
};

struct JoinBody {
    QString invitationId;
    template <class F>
    static void fields(F& f)
    {
        f("invitationId", &JoinBody::invitationId);
    }
};

struct SlugBody {
    QString orgSlug;
    template <class F>
    static void fields(F& f)
    {
        f("orgSlug", &SlugBody::orgSlug);
    }
};

// The flag is sent as given, so the same request carries both dismissing (true) and taking that
// back (false).
struct DismissBody {
    QString orgId;
    bool dismissed = false;
    template <class F>
    static void fields(F& f)
    {
        f("orgId", &DismissBody::orgId);
        f("dismissed", &DismissBody::dismissed);
    }
};

// Shared by accept() and join(), whose answers both name the organisation joined.
struct Joined {
    QString orgSlug;
    template <class F>
    static void fields(F& f)
    {
        f("orgSlug", &Joined::orgSlug);
    }
};

// The server nests the preview under "invitation"; invitation() strips this layer off.
struct PreviewAnswer {
    OnboardingRepository::InvitationPreview invitation;
    template <class F>
    static void fields(F& f)
    {
        f("invitation", &PreviewAnswer::invitation);
    }
};

// The reads may be repeated after a 429; the writes never.
const std::optional<bool> retried = true;
const std::optional<bool> notRetried = false;

} // namespace

std::optional<Instant> OnboardingRepository::PendingInvitation::expiresDate() const
{
    return Timestamp::parse(expiresAt);
}

QCoro::Task<OnboardingRepository::Start> OnboardingRepository::start() const
{
    const Empty body;
    co_return co_await m_backend.api().send<Start>(QStringLiteral("onboarding/start"), body, retried);
}

// Creating is sent with notRetried, since a repeated request could create a second organisation.
QCoro::Task<OnboardingRepository::Created> OnboardingRepository::create(OnboardingCreateRequest request) const
{
    try {
        const auto created =
            co_await m_backend.api().send<Created>(QStringLiteral("onboarding/create"), std::move(request), notRetried);
        co_return created;
    } catch (...) {
        // std::current_exception() has to be called inside the handler, where the failure is still
        // the current one. The catch-all covers everything thrown in the try block, the sending as
        // well as the decoding.
        throw OnboardingProblem::from(std::current_exception());
    }
}

QCoro::Task<OnboardingRepository::InvitationPreview> OnboardingRepository::invitation(QString token) const
{
    try {
        TokenBody body {std::move(token)};
        const auto answer = co_await m_backend.api().send<PreviewAnswer>(QStringLiteral("onboarding/invitation"),
                                                                         std::move(body), retried);
        co_return answer.invitation;
    } catch (...) {
        throw OnboardingProblem::from(std::current_exception());
    }
}

QCoro::Task<QString> OnboardingRepository::accept(QString token) const
{
    try {
        TokenBody body {std::move(token)};
        const auto answer =
            co_await m_backend.api().send<Joined>(QStringLiteral("onboarding/accept"), std::move(body), notRetried);
        co_return answer.orgSlug;
    } catch (...) {
        throw OnboardingProblem::from(std::current_exception());
    }
}

QCoro::Task<QString> OnboardingRepository::join(QString invitationId) const
{
    try {
        JoinBody body {std::move(invitationId)};
        const auto answer =
            co_await m_backend.api().send<Joined>(QStringLiteral("onboarding/join"), std::move(body), notRetried);
        co_return answer.orgSlug;
    } catch (...) {
        throw OnboardingProblem::from(std::current_exception());
    }
}

// There is no try block here, so callers see the API's own errors and not an OnboardingProblem.
QCoro::Task<OnboardingRepository::ChecklistPage> OnboardingRepository::checklist(QString orgSlug) const
{
    SlugBody body {std::move(orgSlug)};
    const auto answer =
        co_await m_backend.api().send<ChecklistAnswer>(QStringLiteral("onboarding/checklist"), std::move(body), retried);
    co_return page(answer);
}

QCoro::Task<> OnboardingRepository::dismissChecklist(QString orgId, bool dismissed) const
{
    DismissBody body {std::move(orgId), dismissed};
    co_await m_backend.api().send<MobileAPI::Done>(QStringLiteral("onboarding/dismiss"), std::move(body), notRetried);
}

// Uses the answer alone and no backend. An absent or unknown reason leaves page.reason empty, and
// without a checklist in the answer page.checklist stays empty too.
OnboardingRepository::ChecklistPage OnboardingRepository::page(const ChecklistAnswer& answer)
{
    ChecklistPage page;
    page.applies = answer.applies;
    if (answer.reason == QLatin1String("managers"))
        page.reason = ChecklistPage::Reason::managers;
    else if (answer.reason == QLatin1String("elsewhere"))
        page.reason = ChecklistPage::Reason::elsewhere;
    if (answer.checklist) {
        GettingStartedChecklist list;
        list.orgId = answer.checklist->orgId;
        list.orgSlug = answer.checklist->orgSlug;
        list.dismissed = answer.checklist->dismissed;
        // Steps keep the server's order, and those whose key this enum does not know are dropped:
        // of three steps with one unknown key, two remain. A new step on the server therefore does
        // not break the page, but an answer with a checklist can end up with no steps.
        for (const auto& step : answer.checklist->steps)
            if (const auto key = EnumText::from<GettingStartedStepKey>(step.key))
                list.steps.push_back({*key, step.done, step.href});
        page.checklist = std::move(list);
    }
    return page;
}
