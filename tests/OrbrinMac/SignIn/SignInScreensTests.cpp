/*
 * Drives the password, link, sign-up and second-factor screens through their own widgets, with a
 * SessionModel that talks to the simulated services of SessionWorld. Both fixtures start the
 * session, wait for the phase their screen belongs to and only then make the view. Text runs from
 * a field into the view, which decides when it may be sent; sending makes the view busy until the
 * session has answered. Tests therefore check the busy state at once and the outcome after a wait.
 * Small tests at the side cover the language code, the problem texts and the log of AutoFillField.
 */
#include "OrbrinMac/SignIn/AutoFillField.h"
#include "OrbrinMac/SignIn/SecondFactorView.h"
#include "OrbrinMac/SignIn/SignInChrome.h"
#include "OrbrinMac/SignIn/SignInView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;
using Mode = SignInLogic::Mode;
using Field = SignInLogic::Field;

namespace {

class SignInScreenTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;
    std::unique_ptr<SignInView> view;

    // Not done in a constructor, because ASSERT_TRUE returns from the function on failure, which a
    // constructor does not allow. The session must have reached signedOut before the screen is put
    // on it.
    void SetUp() override
    {
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::signedOut));
        world.registrationOpen = false;
        view = std::make_unique<SignInView>(session.get());
        view->resize(900, 800);
        view->show();
    }

    // Selecting all first makes the first key replace the old text, so repeated calls do not
    // append. An empty text sends no key and leaves the field as it was.
    void type(Field field, const QString& text)
    {
        QLineEdit* edit = view->field(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Works because sending sets busy before it returns; otherwise the wait would end before
    // anything had begun. False means 5 seconds were not enough.
    bool waitIdle() { return QTest::qWaitFor([&] { return !view->state().busy; }, 5000); }
};

TEST_F(SignInScreenTest, FreshScreen)
{
    EXPECT_EQ(view->state().mode, Mode::password);
    EXPECT_EQ(view->state().focus, Field::email);
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_TRUE(view->field(Field::password)->isVisible());
    EXPECT_FALSE(view->field(Field::name)->isVisible());
    // Registration is closed: the note shows instead of the sign-up row.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !world.apiRequests(QStringLiteral("registration")).isEmpty(); }, 3000));
    EXPECT_EQ(view->visibleLinks().size(), 2);
    EXPECT_TRUE(view->registrationClosedNote()->isVisible());

    world.registrationOpen = true;
    runTask(session->checkRegistration());
    EXPECT_EQ(view->visibleLinks().size(), 3);
    EXPECT_FALSE(view->registrationClosedNote()->isVisible());
}

TEST_F(SignInScreenTest, TypingAndSubmittingSignsIn)
{
    type(Field::email, QString::fromLatin1(SessionWorld::email));
    EXPECT_FALSE(view->submitButton()->isEnabled());
    // Return in the e-mail field moves on to the password.
    QTest::keyClick(view->field(Field::email), Qt::Key_Return);
    EXPECT_EQ(view->state().focus, Field::password);
    type(Field::password, QString::fromLatin1(SessionWorld::password));
    EXPECT_TRUE(view->submitButton()->isEnabled());
    QTest::keyClick(view->field(Field::password), Qt::Key_Return);
    // Read without a wait, since busy has to be set within the key press, and the demo button is
    // locked along with the submit button.
    EXPECT_TRUE(view->state().busy);
    EXPECT_FALSE(view->submitButton()->isEnabled());
    EXPECT_FALSE(view->demoButton()->isEnabled());
    ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
    // The phase and the busy flag are two things; the flag may drop only after the session has
    // signed in.
    ASSERT_TRUE(waitIdle());
    EXPECT_FALSE(view->state().problem);
}

TEST_F(SignInScreenTest, WrongPasswordShowsTheProblemAndKeepsTheTexts)
{
    type(Field::email, QString::fromLatin1(SessionWorld::email));
    type(Field::password, QStringLiteral("wrong"));
    view->submitButton()->click();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(view->state().problem, SignInProblem::invalidCredentials);
    EXPECT_TRUE(view->problemLabel()->isVisible());
    EXPECT_EQ(view->problemLabel()->text(), L10n::App::Mac::eMailNeboHesloNesouhlasi());
    EXPECT_EQ(view->field(Field::password)->text(), QStringLiteral("wrong"));
    // A mode switch clears the line.
    view->switchMode(Mode::magicLink);
    EXPECT_FALSE(view->problemLabel()->isVisible());
}

TEST_F(SignInScreenTest, SentLinkShowsTheConfirmationOfItsModeOnly)
{
    view->switchMode(Mode::magicLink);
    EXPECT_FALSE(view->field(Field::password)->isVisible());
    // Return with an empty address does nothing.
    QTest::keyClick(view->field(Field::email), Qt::Key_Return);
    EXPECT_FALSE(view->state().busy);
    type(Field::email, QStringLiteral("nobody@example.com"));
    QTest::keyClick(view->field(Field::email), Qt::Key_Return);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(view->state().sent, Mode::magicLink);
    EXPECT_TRUE(view->confirmationLabel()->isVisible());
    EXPECT_FALSE(view->submitButton()->isVisible());

    // state().sent remembers one mode only. Leaving that mode brings the submit button back,
    // returning shows the confirmation again, as sent is still magicLink.
    view->switchMode(Mode::password);
    EXPECT_TRUE(view->submitButton()->isVisible());
    view->switchMode(Mode::magicLink);
    EXPECT_TRUE(view->confirmationLabel()->isVisible());

    view->switchMode(Mode::resetPassword);
    // The address typed for the link is still there, so this sends the reset. sent then becomes
    // resetPassword and the link mode offers its button again.
    view->submit();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(view->state().sent, Mode::resetPassword);
    view->switchMode(Mode::magicLink);
    EXPECT_TRUE(view->submitButton()->isVisible());
}

TEST_F(SignInScreenTest, BlankAddressIsCheckedByTheSession)
{
    view->switchMode(Mode::magicLink);
    type(Field::email, QStringLiteral("   "));
    EXPECT_TRUE(view->submitButton()->isEnabled());
    view->submit();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(view->state().problem, SignInProblem::invalidEmail);
}

TEST_F(SignInScreenTest, SignUpChecklistFollowsTheTyping)
{
    view->switchMode(Mode::signUp);
    EXPECT_EQ(view->state().focus, Field::name);
    EXPECT_TRUE(view->field(Field::name)->isVisible());
    type(Field::name, QStringLiteral("Jana"));
    type(Field::email, QStringLiteral("jana2@example.com"));
    struct Case {
        QString password;
        bool long_;
        bool letter;
        bool digit;
        bool submits;
    };
    // 9 characters miss the length rule and 10 meet it. The last password has 72 letters and a
    // digit, 73 characters: it meets the three marks but still cannot be sent, so the upper limit
    // is not among the marks.
    const QList<Case> cases {
        {QStringLiteral("abcdefgh1"), false, true, true, false},
        {QStringLiteral("abcdefghi1"), true, true, true, true},
        {QString(72, QLatin1Char('a')) + QLatin1Char('1'), true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        type(Field::password, c.password);
        const auto marks = view->ruleMarks();
        EXPECT_EQ(marks[0]->isMet(), c.long_);
        EXPECT_EQ(marks[1]->isMet(), c.letter);
        EXPECT_EQ(marks[2]->isMet(), c.digit);
        EXPECT_EQ(view->submitButton()->isEnabled(), c.submits);
    }
}

TEST_F(SignInScreenTest, DemoProblemReplacesTheLinkProblem)
{
    runTask(session->handleAuthURL(QUrl(QStringLiteral("orbrin://auth-callback"))));
    EXPECT_EQ(view->problemLabel()->text(), L10n::App::Mac::odkazUzNeplatiOtevreteNejnovejsi());
    world.apiOverride = [](const HttpRequest& request) -> std::optional<HttpResponse> {
        if (request.path.endsWith(QLatin1String("/demo")))
            return HttpResponse::json(429, R"({"error":"rate_limited"})");
        return std::nullopt;
    };
    view->demoButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->state().startingDemo; }, 5000));
    EXPECT_EQ(view->state().problem, SignInProblem::rateLimited);
    EXPECT_EQ(view->problemLabel()->text(), ProblemText::text(SignInProblem::rateLimited));
    // Clears the view's own problem and the session's link problem together. Were the second left,
    // its text could take the label again.
    view->switchMode(Mode::password);
    EXPECT_FALSE(session->linkProblem());
    EXPECT_FALSE(view->problemLabel()->isVisible());
}

TEST(SignInLogicTest, LanguageCode)
{
    EXPECT_EQ(SignInLogic::languageCode(QLocale(QLocale::English, QLocale::UnitedKingdom)), QStringLiteral("en"));
    EXPECT_EQ(SignInLogic::languageCode(QLocale(QLocale::German)), QStringLiteral("cs"));
    EXPECT_EQ(SignInLogic::languageCode(QLocale(QLocale::Czech)), QStringLiteral("cs"));
}

TEST(ProblemTextTest, EveryProblemHasItsOwnKey)
{
    QSet<QString> texts;
    // Needs the problems numbered from 0 without gaps and unknown at the end. A set drops
    // duplicates, so two problems with one text would leave fewer than 13; a new problem raises
    // the number.
    for (int i = 0; i <= static_cast<int>(SignInProblem::unknown); ++i)
        texts.insert(ProblemText::text(static_cast<SignInProblem>(i)));
    EXPECT_EQ(texts.size(), 13);
}

class SecondFactorScreenTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;
    std::unique_ptr<SecondFactorView> view;

    void SetUp() override
    {
        // The factor and the stored session must be in place before the model starts listening. A
        // stored session of a user with a factor leads to secondFactor instead of signedIn.
        world.supabase.user(world.userId)->factors.push_back({QStringLiteral("factor-1"), QStringLiteral("Phone")});
        world.storeSession();
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::secondFactor));
        view = std::make_unique<SecondFactorView>(session.get());
        view->show();
    }

    qsizetype verifications() const { return world.authRequests(QStringLiteral("factors/factor-1/verify")).size(); }
};

TEST_F(SecondFactorScreenTest, CleansTheTypingAndVerifiesAtTheSixthDigit)
{
    // Letters and dashes are dropped: "12a3-4" leaves 1234. Four digits are too few for the button
    // or Return; the 5 and 6 typed next complete the code and start the check without either.
    QTest::keyClicks(view->codeField(), QStringLiteral("12a3-4"));
    EXPECT_EQ(view->codeField()->text(), QStringLiteral("1234"));
    EXPECT_FALSE(view->verifyButton()->isEnabled());
    QTest::keyClick(view->codeField(), Qt::Key_Return);
    EXPECT_FALSE(view->isBusy());
    QTest::keyClicks(view->codeField(), QStringLiteral("56"));
    EXPECT_TRUE(view->isBusy());
    EXPECT_FALSE(view->verifyButton()->isEnabled());
    ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isBusy(); }, 3000));
    // Exactly one request: cleaning the text and reaching six digits must not send the code twice.
    EXPECT_EQ(verifications(), 1);
}

TEST_F(SecondFactorScreenTest, PastedCodeWithASpaceVerifiesAtOnce)
{
    view->codeField()->setText(QStringLiteral("123 456"));
    EXPECT_EQ(view->codeField()->text(), QStringLiteral("123456"));
    EXPECT_TRUE(view->isBusy());
    ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
}

TEST_F(SecondFactorScreenTest, WrongCodeEmptiesTheFieldAndShowsWhy)
{
    // Eight digits are cut to the first six, which are enough to start the check.
    view->codeField()->setText(QStringLiteral("65432198"));
    EXPECT_EQ(view->code(), QStringLiteral("654321"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isBusy(); }, 5000));
    EXPECT_EQ(view->problem(), SignInProblem::invalidCode);
    // The failed code is emptied by the view, and that change of text must leave the problem
    // standing.
    EXPECT_TRUE(view->codeField()->text().isEmpty());
    EXPECT_EQ(view->problemLabel()->text(), L10n::App::Mac::kodNesouhlasiZadejteAktualniKod());
    // The line stays while the next code is typed.
    QTest::keyClicks(view->codeField(), QStringLiteral("12"));
    EXPECT_TRUE(view->problemLabel()->isVisible());
    EXPECT_EQ(session->phase().kind, Kind::secondFactor);
}

TEST_F(SecondFactorScreenTest, SignOutLinkSignsOut)
{
    view->signOutLink()->click();
    EXPECT_TRUE(waitForPhase(*session, Kind::signedOut));
}

} // namespace

namespace {

TEST_F(SignInScreenTest, ValuesWrittenByOtherCodeReachTheState)
{
    // A password manager fills both fields without typing.
    view->field(Field::email)->setText(QString::fromLatin1(SessionWorld::email));
    // setText sends no key events and no textEdited, so a state fed by typing alone would stay
    // empty.
    view->field(Field::password)->setText(QString::fromLatin1(SessionWorld::password));
    EXPECT_EQ(view->state().email, QString::fromLatin1(SessionWorld::email));
    EXPECT_EQ(view->state().password, QString::fromLatin1(SessionWorld::password));
    EXPECT_TRUE(view->submitButton()->isEnabled());
}

TEST(AutoFillFieldTest, LogsTheRoadAndLengthButNeverTheValue)
{
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local list. Clearing it keeps repeated runs in one process apart.
    static QStringList lines;
    lines.clear();
    const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String("orbrin.autofill"))
            lines.push_back(text);
    });
    AutoFillField field(QStringLiteral("Heslo"), true);
    QString bound;
    QObject::connect(&field, &AutoFillField::boundTextChanged, [&](const QString& t) { bound = t; });
    field.setText(QStringLiteral("tajne-heslo-1"));
    // Writing the value the field already has adds no second log line, which the size of 1 below
    // confirms.
    field.setBoundText(QStringLiteral("tajne-heslo-1"));
    // Put back before the checks, since a failed ASSERT_EQ leaves the function at once and the
    // handler would stay installed.
    qInstallMessageHandler(previous);
    EXPECT_EQ(bound, QStringLiteral("tajne-heslo-1"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first(), QStringLiteral("Heslo: value set via field string, 13 characters"));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("tajne")));
}

} // namespace
