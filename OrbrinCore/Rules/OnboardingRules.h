#pragma once

// Rules of onboarding and of the getting-started checklist: the pack and name
// of a new organisation, invitation tokens in pasted text, the problems the
// onboarding pages show, and the checklist's figures.

#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <exception>
#include <optional>

enum class OnboardingPack { agency, freelancer, personal };

constexpr auto enumTexts(OnboardingPack)
{
    return std::to_array<EnumEntry<OnboardingPack>>({
        {OnboardingPack::agency, "agency"},
        {OnboardingPack::freelancer, "freelancer"},
        {OnboardingPack::personal, "personal"},
    });
}

struct OnboardingDraft {
    OnboardingPack pack = OnboardingPack::agency;
    QString orgName;
    QString workspaceName;

    static constexpr int minNameLength = 2;
    static constexpr int maxNameLength = 80;

    // The trimmed name of the pack's field; a blank personal workspace takes
    // the fallback as given.
    QString effectiveName(const QString& fallbackName) const;
    bool canCreate(const QString& fallbackName) const;
    // Whether the typed name (not the fallback) is out of range; blank shows nothing.
    bool showsNameProblem() const;

    bool operator==(const OnboardingDraft&) const = default;
};

struct OnboardingCreateRequest {
    OnboardingPack pack = OnboardingPack::agency;
    QString orgName;
    QString workspaceName;
    QString locale;

    // Both names are the draft's effective name; the locale is "cs" unless "en".
    static OnboardingCreateRequest make(const OnboardingDraft& draft, const QString& fallbackName,
                                        const QString& locale);

    template <class F>
    static void fields(F& f)
    {
        f("pack", &OnboardingCreateRequest::pack);
        f("orgName", &OnboardingCreateRequest::orgName);
        f("workspaceName", &OnboardingCreateRequest::workspaceName);
        f("locale", &OnboardingCreateRequest::locale);
    }
    bool operator==(const OnboardingCreateRequest&) const = default;
};

namespace OnboardingInviteLink {
inline constexpr const char* tokenCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// The invitation token of a bare token or of a link with ".../invite/<token>".
std::optional<QString> token(QStringView text);
} // namespace OnboardingInviteLink

class OnboardingProblem : public OrbrinException {
public:
    enum class Kind { slugTaken, invalid, expired, alreadyUsed, wrongAccount, unconfirmed, unauthenticated, offline,
                      rateLimited, failed };

    explicit OnboardingProblem(Kind kind);
    Kind kind() const noexcept { return m_kind; }
    bool operator==(const OnboardingProblem& other) const { return m_kind == other.m_kind; }

    static OnboardingProblem from(const QString& code, int status);
    // Never fails.
    static OnboardingProblem from(std::exception_ptr failure);

private:
    Kind m_kind;
};

enum class GettingStartedStepKey { addCompany, createProject, inviteTeammate, addTask };

constexpr auto enumTexts(GettingStartedStepKey)
{
    return std::to_array<EnumEntry<GettingStartedStepKey>>({
        {GettingStartedStepKey::addCompany, "addCompany"},
        {GettingStartedStepKey::createProject, "createProject"},
        {GettingStartedStepKey::inviteTeammate, "inviteTeammate"},
        {GettingStartedStepKey::addTask, "addTask"},
    });
}

struct GettingStartedChecklist {
    struct Step {
        GettingStartedStepKey key = GettingStartedStepKey::addCompany;
        bool done = false;
        QString href;
        bool operator==(const Step&) const = default;
    };

    QString orgId;
    QString orgSlug;
    bool dismissed = false;
    QList<Step> steps;

    int doneCount() const;
    int total() const { return static_cast<int>(steps.size()); }
    bool isComplete() const { return doneCount() == total(); }
    std::optional<Step> nextStep() const;
    double progress() const;

    bool operator==(const GettingStartedChecklist&) const = default;
};
