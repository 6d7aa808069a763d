/*
 * Decides which name a new organisation gets, finds invitation tokens in pasted text, maps
 * failures to the problems shown to the person, and computes checklist figures. The draft's name
 * checks share one trimmed field and one length range, so the button state and the error hint rest
 * on the same rule. Failures come in as exceptions or as code and status, and both end in a single
 * problem kind.
 */
#include "OrbrinCore/Rules/OnboardingRules.h"

#include "OrbrinCore/API/MobileAPI.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Text.h"

#include <QUrl>

#include <algorithm>

namespace {

// The pack decides which of the two typed names counts; the other is ignored.
QString nameField(const OnboardingDraft& draft)
{
    return Text::trimmed(draft.pack == OnboardingPack::personal ? draft.workspaceName : draft.orgName);
}

bool inNameRange(const QString& name)
{
    const qsizetype count = Text::characterCount(name);
    return count >= OnboardingDraft::minNameLength && count <= OnboardingDraft::maxNameLength;
}

// Length is 20 to 200 inclusive, and a single character outside the allowed set rejects the whole
// text.
bool isToken(QStringView text)
{
    if (text.size() < 20 || text.size() > 200)
        return false;
    const QLatin1StringView allowed(OnboardingInviteLink::tokenCharacters);
    for (const QChar c : text)
        if (!allowed.contains(c))
            return false;
    return true;
}

} // namespace

QString OnboardingDraft::effectiveName(const QString& fallbackName) const
{
    const QString name = nameField(*this);
    // Only the personal pack falls back. A blank organisation name stays empty, and canCreate()
    // then refuses it because 0 is below the minimum of 2.
    if (pack == OnboardingPack::personal && name.isEmpty())
        return fallbackName;
    return name;
}

bool OnboardingDraft::canCreate(const QString& fallbackName) const
{
    // The fallback must pass the range too: a blank personal draft with the fallback "A" cannot be
    // created.
    return inNameRange(effectiveName(fallbackName));
}

bool OnboardingDraft::showsNameProblem() const
{
    const QString name = nameField(*this);
    return !name.isEmpty() && !inNameRange(name);
}

// Does not check the name's length; canCreate() answers that separately.
OnboardingCreateRequest OnboardingCreateRequest::make(const OnboardingDraft& draft, const QString& fallbackName,
                                                      const QString& locale)
{
    const QString name = draft.effectiveName(fallbackName);
    const bool known = locale == QLatin1String("cs") || locale == QLatin1String("en");
    return {draft.pack, name, name, known ? locale : QStringLiteral("cs")};
}

namespace OnboardingInviteLink {

std::optional<QString> token(QStringView text)
{
    const QString trimmed = Text::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    // Without a slash there is no path to search, so the whole text must itself be a token.
    if (!trimmed.contains(QLatin1Char('/'))) {
        if (isToken(trimmed))
            return trimmed;
        return std::nullopt;
    }
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl(QStringLiteral("https://") + trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // The path excludes query and fragment, so "?x=1" after the token does no harm; skipping empty
    // parts does the same for doubled or trailing slashes.
    QStringList components = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        const QString host = url.host(QUrl::FullyEncoded);
        if (!host.isEmpty())
            components.prepend(host);
    }
    const qsizetype at = components.indexOf(QStringLiteral("invite"));
    // A link that ends at "invite" has nothing after it: with one component, at is 0 and 0 + 1 >=
    // 1.
    if (at < 0 || at + 1 >= components.size())
        return std::nullopt;
    const QString& candidate = components.at(at + 1);
    if (isToken(candidate))
        return candidate;
    return std::nullopt;
}

} // namespace OnboardingInviteLink

OnboardingProblem::OnboardingProblem(Kind kind)
    : OrbrinException(QStringLiteral("onboarding problem %1").arg(static_cast<int>(kind))), m_kind(kind)
{
}

// A known code wins over the status; 429 matters only when the code is not in the table, and
// anything else becomes failed.
OnboardingProblem OnboardingProblem::from(const QString& code, int status)
{
    static const std::pair<const char*, Kind> codes[] = {
        {"slug_taken", Kind::slugTaken},       {"invalid", Kind::invalid},
        {"expired", Kind::expired},            {"already_used", Kind::alreadyUsed},
        {"wrong_account", Kind::wrongAccount}, {"unconfirmed", Kind::unconfirmed},
        {"unauthenticated", Kind::unauthenticated}, {"rate_limited", Kind::rateLimited},
    };
    for (const auto& [text, kind] : codes)
        if (code == QLatin1String(text))
            return OnboardingProblem(kind);
    return OnboardingProblem(status == 429 ? Kind::rateLimited : Kind::failed);
}

// A problem already classified passes through unchanged, and an API failure is mapped by its code
// and status. Everything else, a null pointer included, falls through to the switch.
OnboardingProblem OnboardingProblem::from(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const OnboardingProblem& problem) {
        return problem;
    } catch (const MobileAPI::Failure& apiFailure) {
        return from(apiFailure.code, apiFailure.status);
    } catch (...) {
    }
    switch (OrbrinError::from(failure).kind()) {
    case OrbrinError::Kind::unauthenticated:
        return OnboardingProblem(Kind::unauthenticated);
    case OrbrinError::Kind::invalid:
    case OrbrinError::Kind::notFound:
        return OnboardingProblem(Kind::invalid);
    case OrbrinError::Kind::offline:
        return OnboardingProblem(Kind::offline);
    default:
        return OnboardingProblem(Kind::failed);
    }
}

int GettingStartedChecklist::doneCount() const
{
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.done; }));
}

std::optional<GettingStartedChecklist::Step> GettingStartedChecklist::nextStep() const
{
    for (const auto& step : steps)
        if (!step.done)
            return step;
    return std::nullopt;
}

double GettingStartedChecklist::progress() const
{
    // Avoids dividing by zero. With one of four steps done the result is 0.25.
    if (steps.isEmpty())
        return 0;
    return static_cast<double>(doneCount()) / static_cast<double>(total());
}
