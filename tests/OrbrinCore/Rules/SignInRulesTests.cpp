/*
 * Pins down the rules behind signing in and onboarding: password and e-mail checks, one-time
 * codes, the registration notice, name limits, invite links, the mapping of failures to problems
 * and the checklist figures. The rules are called directly, without a server or event loop. Most
 * expectations sit right at a limit, so shifting a bound by one breaks a test.
 */
#include "OrbrinCore/Rules/OnboardingRules.h"
#include "OrbrinCore/Rules/SignInRules.h"

#include "OrbrinCore/API/MobileAPI.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Errors.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

TEST(PasswordRulesTest, CountsUtf16UnitsAndAsciiOnly)
{
    // The expected flags are, in order: at least ten units, an ASCII letter, a digit, at most 72
    // units.
    struct Case {
        QString password;
        PasswordRules::Check expected;
    };
    // The first two cases have 10 and 9 units, the next two 72 and 73, so both bounds are met from
    // either side. The accented strings have ten units each; é and its like do not count as
    // letters, so the second flag fails until an ASCII a is added.
    const QList<Case> cases {
        {QStringLiteral("abcdefghi1"), {true, true, true, true}},
        {QStringLiteral("abcdefgh1"), {false, true, true, true}},
        {QString(71, QLatin1Char('a')) + QLatin1Char('1'), {true, true, true, true}},
        {QString(72, QLatin1Char('a')) + QLatin1Char('1'), {true, true, true, false}},
        {QStringLiteral("éžščřýáíé1"), {true, false, true, true}},
        {QStringLiteral("éžščřýáíéa"), {true, true, false, true}},
        // Nine characters and an emoji of two code units.
        {QStringLiteral("abcdefgh1") + QString::fromUtf8("\xF0\x9F\x98\x80"), {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(PasswordRules::check(c.password), c.expected);
    }
}

TEST(EmailRulesTest, Plausibility)
{
    // Surrounding white space is ignored, and a second @ is let through. The check is for
    // plausibility and does not try to parse an address fully.
    for (const char* valid : {"a@b.cz", "  jana@example.com \n", "x@y@z.cz"})
        EXPECT_TRUE(EmailRules::isValid(QString::fromUtf8(valid))) << valid;
    // In turn: nothing before the @, no @, no dot after it, a dot right after it, a dot at the
    // end, a space inside, and empty text.
    for (const char* invalid : {"@b.cz", "ab.cz", "a@bcz", "a@.b.cz", "a@b.cz.", "a b@c.cz", ""})
        EXPECT_FALSE(EmailRules::isValid(QString::fromUtf8(invalid))) << invalid;
}

TEST(OneTimeCodeTest, KeepsSixNumericCharacters)
{
    // Characters that are not digits are dropped first and the rest is cut to six, so pasted
    // separators do not use up the length.
    EXPECT_EQ(OneTimeCode::clean(u"12 34-56"), QStringLiteral("123456"));
    EXPECT_EQ(OneTimeCode::clean(u"1234567"), QStringLiteral("123456"));
    EXPECT_EQ(OneTimeCode::clean(u"abc"), QString());
    // Digits of another script count too.
    EXPECT_EQ(OneTimeCode::clean(QString::fromUtf8("١٢٣")), QString::fromUtf8("١٢٣"));
    EXPECT_FALSE(OneTimeCode::isComplete(u"12345"));
    // The text is cleaned before it is counted: eleven characters here, but six digits.
    EXPECT_TRUE(OneTimeCode::isComplete(u"1 2 3 4 5 6"));
}

TEST(RegistrationNoticeTest, LinksTheFirstContactAddress)
{
    // The address is taken from the rules, not written out, so the test holds when it changes.
    const QString address = RegistrationNotice::contactAddress();
    const QString html = RegistrationNotice::html(QStringLiteral("Napište <nám> na ") + address + QStringLiteral("."));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"mailto:") + address));
    // The text is escaped, so markup in a notice shows as text while the link around the address
    // remains real HTML.
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;nám&gt;")));
    EXPECT_FALSE(RegistrationNotice::html(QStringLiteral("bez adresy")).contains(QStringLiteral("href")));
}

TEST(OnboardingDraftTest, EffectiveNameAndLimits)
{
    // The fields are the pack, the organisation name and the workspace name. A personal draft
    // ignores the second, and a blank third falls back to the name passed in.
    OnboardingDraft personal {OnboardingPack::personal, QStringLiteral("ignored"), QStringLiteral("   ")};
    EXPECT_EQ(personal.effectiveName(QStringLiteral("Můj prostor")), QStringLiteral("Můj prostor"));
    EXPECT_FALSE(personal.showsNameProblem());
    // With a blank name and an empty fallback nothing is left to create with, yet no problem is
    // shown for a personal draft.
    EXPECT_FALSE(personal.canCreate(QString()));

    // After trimming, one character remains, which is too short. The fallback does not help,
    // because an agency must give its own name.
    OnboardingDraft agency {OnboardingPack::agency, QStringLiteral(" A "), QString()};
    EXPECT_FALSE(agency.canCreate(QStringLiteral("fallback")));
    EXPECT_TRUE(agency.showsNameProblem());
    // 80 characters are the most allowed; the one added below makes 81 and is refused.
    agency.orgName = QString(80, QLatin1Char('x'));
    EXPECT_TRUE(agency.canCreate({}));
    agency.orgName += QLatin1Char('x');
    EXPECT_FALSE(agency.canCreate({}));

    // A freelancer's organisation name is trimmed and used for the workspace too, so "Other" is
    // dropped. The locale "de" becomes "cs".
    const auto request = OnboardingCreateRequest::make(
        {OnboardingPack::freelancer, QStringLiteral(" Studio "), QStringLiteral("Other")}, {}, QStringLiteral("de"));
    EXPECT_EQ(request, (OnboardingCreateRequest {OnboardingPack::freelancer, QStringLiteral("Studio"),
                                                 QStringLiteral("Studio"), QStringLiteral("cs")}));
    // The encoded text is parsed again before comparing, so the order of the keys does not matter.
    EXPECT_EQ(QJsonDocument::fromJson(sharedJSONEncoder().encode(request)).object(),
              (QJsonObject {{"pack", "freelancer"}, {"orgName", "Studio"}, {"workspaceName", "Studio"},
                            {"locale", "cs"}}));
}

TEST(OnboardingInviteLinkTest, Tokens)
{
    // Exactly 20 characters, the shortest accepted length, and it includes both allowed signs, -
    // and _.
    const QString token = QStringLiteral("abcDEF0123456789-_xy");
    struct Case {
        QString text;
        std::optional<QString> expected;
    };
    // A bare token is trimmed, then checked for length and characters: 19 and 201 are out of range
    // and a dot is not allowed. In a link the host does not matter and the query and fragment are
    // cut off, but the first "invite" segment decides, so a bad token there is not made up for by
    // a later one. With the app's own scheme "invite" stands in the host's place; under https a
    // host of that name does not count.
    const QList<Case> cases {
        {QStringLiteral("  ") + token + QStringLiteral("\n"), token},
        {token.left(19), std::nullopt},
        {QString(201, QLatin1Char('a')), std::nullopt},
        {token + QStringLiteral("."), std::nullopt},
        {QStringLiteral("https://any.host/invite/") + token + QStringLiteral("?x=1#f"), token},
        {QStringLiteral("app.orbrin.cz/invite/") + token, token},
        {QStringLiteral("https://app.orbrin.cz/x/invite"), std::nullopt},
        {QStringLiteral("https://h/invite/bad.token/invite/") + token, std::nullopt},
        {QStringLiteral("orbrin://invite/") + token, token},
        {QStringLiteral("https://invite/") + token, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OnboardingInviteLink::token(c.text), c.expected);
    }
}

TEST(OnboardingProblemTest, FromAnswersAndErrors)
{
    using K = OnboardingProblem::Kind;
    // A known code decides the kind, whatever the status. An unknown one leaves it to the status:
    // 429 is rateLimited, 500 is failed.
    EXPECT_EQ(OnboardingProblem::from(QStringLiteral("slug_taken"), 409).kind(), K::slugTaken);
    EXPECT_EQ(OnboardingProblem::from(QStringLiteral("whatever"), 429).kind(), K::rateLimited);
    EXPECT_EQ(OnboardingProblem::from(QStringLiteral("whatever"), 500).kind(), K::failed);
    // An API failure goes through the same mapping by its code, here "expired".
    EXPECT_EQ(OnboardingProblem::from(std::make_exception_ptr(MobileAPI::Failure(409, QStringLiteral("expired")))).kind(),
              K::expired);
    EXPECT_EQ(OnboardingProblem::from(std::make_exception_ptr(OrbrinError::notFound())).kind(), K::invalid);
    EXPECT_EQ(OnboardingProblem::from(std::make_exception_ptr(
                                          Supabase::NetworkError(Supabase::NetworkError::networkConnectionLost,
                                                                 QStringLiteral("lost"))))
                  .kind(),
              K::offline);
    // A problem that is already classified keeps its kind and does not become a general failure.
    EXPECT_EQ(OnboardingProblem::from(std::make_exception_ptr(OnboardingProblem(K::wrongAccount))).kind(),
              K::wrongAccount);
}

TEST(GettingStartedChecklistTest, Figures)
{
    GettingStartedChecklist empty;
    // A list without steps is complete, yet its progress is 0.0: there is no step to divide by,
    // and 0/0 would not be a number.
    EXPECT_TRUE(empty.isComplete());
    EXPECT_EQ(empty.progress(), 0.0);
    EXPECT_FALSE(empty.nextStep());

    GettingStartedChecklist list {QStringLiteral("o"), QStringLiteral("s"), false,
                                  {{GettingStartedStepKey::addCompany, true, QStringLiteral("/a")},
                                   {GettingStartedStepKey::addTask, false, QStringLiteral("/b")}}};
    // One of two steps is done, which gives 0.5, and the next step is the first one not yet done.
    EXPECT_EQ(list.doneCount(), 1);
    EXPECT_EQ(list.progress(), 0.5);
    EXPECT_EQ(list.nextStep()->key, GettingStartedStepKey::addTask);
}

} // namespace
