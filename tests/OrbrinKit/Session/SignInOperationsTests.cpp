/*
 * Checks the sign-in operations of SessionModel beyond the plain password: sign-up, e-mail links,
 * password reset, the demo, callback addresses and the registration check. The fixture starts a
 * model that is signed out, and problemOf turns a thrown SignInFailure into a value, so tables of
 * cases can compare success and failure alike. Failures are provoked through the fake service's
 * failNext or the world's apiOverride, and the recorded requests show what was sent or held back.
 * The last two tests call the SignInProblems mappings directly, without a world.
 */
#include "OrbrinKit/Session/SessionModel.h"

#include "SupabaseClient/Errors.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;

namespace {

// Runs the task to its end and drops its result; nullopt means it finished without a
// SignInFailure. Other exceptions are not caught, so they fail the test instead of passing for a
// known problem.
template <class T>
std::optional<SignInProblem> problemOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const SignInFailure& failure) {
        return failure.problem;
    }
    return std::nullopt;
}

class SignInOperationsTest : public ::testing::Test {
protected:
    SessionWorld world;
    // Declared after world so that it is destroyed first; it uses the world's settings, network
    // manager and clock by pointer.
    std::unique_ptr<SessionModel> model;

    void SetUp() override
    {
        model = world.makeModel(world.makeBackend());
        model->startListening();
        // With an empty store the launch ends in signedOut. If it does not, the fatal failure in
        // SetUp keeps GoogleTest from running the test body.
        ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    }
};

TEST_F(SignInOperationsTest, SignUpChecksRunInOrderBeforeAnyRequest)
{
    struct Case {
        QString name;
        QString email;
        QString password;
        SignInProblem expected;
    };
    const QString good = QStringLiteral("heslo12345");
    // Name, e-mail and password are checked in that order: the third case has a bad address and a
    // weak password, and reports the address. " A " is one character once trimmed, and 81
    // characters also give nameTooShort. "onlyletters" lacks a digit, while 73 letters plus one
    // digit make 74 characters, which is too long.
    const QList<Case> cases {
        {QStringLiteral(" A "), QStringLiteral("a@b.cz"), good, SignInProblem::nameTooShort},
        {QString(81, QLatin1Char('x')), QStringLiteral("a@b.cz"), good, SignInProblem::nameTooShort},
        {QStringLiteral("  Jo  "), QStringLiteral("no-at-sign"), QStringLiteral("weak"), SignInProblem::invalidEmail},
        {QStringLiteral("Jo"), QStringLiteral("a@b.cz"), QStringLiteral("onlyletters"), SignInProblem::weakPassword},
        {QStringLiteral("Jo"), QStringLiteral("a@b.cz"), QString(73, QLatin1Char('a')) + QLatin1Char('1'),
         SignInProblem::weakPassword},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.email.toStdString());
        EXPECT_EQ(problemOf(model->signUp(c.name, c.email, c.password, QStringLiteral("cs"))), c.expected);
    }
    // Not even the registration check was sent, so invalid input is refused before either server
    // is asked.
    EXPECT_TRUE(world.authRequests(QStringLiteral("signup")).isEmpty());
    EXPECT_TRUE(world.apiRequests(QStringLiteral("registration")).isEmpty());
}

TEST_F(SignInOperationsTest, SignUpWhileRegistrationIsClosedOrUnknown)
{
    world.registrationOpen = false;
    EXPECT_EQ(problemOf(model->signUp(QStringLiteral("Jo"), QStringLiteral("a@b.cz"), QStringLiteral("heslo12345"),
                                      QStringLiteral("cs"))),
              SignInProblem::registrationClosed);
    // A 500 leaves it unknown whether registration is open. That is treated as closed, so an
    // unclear answer does not lead to a sign-up request either.
    world.apiOverride = [](const HttpRequest&) -> std::optional<HttpResponse> {
        return HttpResponse::json(500, "{}");
    };
    EXPECT_EQ(problemOf(model->signUp(QStringLiteral("Jo"), QStringLiteral("a@b.cz"), QStringLiteral("heslo12345"),
                                      QStringLiteral("cs"))),
              SignInProblem::registrationClosed);
    // The flag is also false after the failed check; it does not stay unset or turn to open.
    EXPECT_FALSE(model->registrationOpen());
    EXPECT_TRUE(world.authRequests(QStringLiteral("signup")).isEmpty());
}

TEST_F(SignInOperationsTest, SignUpSendsTheUserDataAndTellsWhetherAConfirmationIsNeeded)
{
    // Name and address carry outer blanks and a line break. The body checked below has both
    // trimmed and the address lower-cased, while the capitals and the inner space of the name
    // remain.
    const auto outcome = runTask(model->signUp(QStringLiteral("  Petr Novák \n"), QStringLiteral(" Petr@Example.com "),
                                               QStringLiteral("heslo12345"), QStringLiteral("en")));
    EXPECT_EQ(outcome, SessionModel::SignUpOutcome::checkEmail);
    EXPECT_TRUE(model->registrationOpen());
    const auto request = world.authRequests(QStringLiteral("signup")).first();
    const QJsonObject body = request.json().object();
    EXPECT_EQ(body.value("email").toString(), QStringLiteral("petr@example.com"));
    const QJsonObject data = body.value("data").toObject();
    EXPECT_EQ(data.value("full_name").toString(), QStringLiteral("Petr Novák"));
    EXPECT_EQ(data.value("locale").toString(), QStringLiteral("en"));
    // signUp gets no terms version from its caller, so the model adds this value itself. It has to
    // change together with the one in the model.
    EXPECT_EQ(data.value("terms_version").toString(), QStringLiteral("2027-01-11"));

    // With automatic confirmation the same call ends in a session, so the outcome is signedIn
    // instead of checkEmail.
    world.supabase.autoConfirm = true;
    EXPECT_EQ(runTask(model->signUp(QStringLiteral("Eva"), QStringLiteral("eva@example.com"),
                                    QStringLiteral("heslo12345"), QStringLiteral("cs"))),
              SessionModel::SignUpOutcome::signedIn);
    // The world has no context for this new user and answers with one that lists no organisations,
    // which leads to noOrganization.
    EXPECT_TRUE(waitForPhase(*model, Kind::noOrganization));

    // Back to requiring confirmation, so that the next sign-up for the same address does not run
    // under the automatic one.
    world.supabase.autoConfirm = false;
    // The address exists now: the service refuses, and the reason is not looked at.
    EXPECT_EQ(problemOf(model->signUp(QStringLiteral("Eva"), QStringLiteral("eva@example.com"),
                                      QStringLiteral("heslo12345"), QStringLiteral("cs"))),
              SignInProblem::signUpFailed);
}

TEST_F(SignInOperationsTest, EmailRequestsCountAsSentUnlessRateLimitedOrBroken)
{
    // An empty failure lets the fake service answer by itself; an empty expected means the request
    // counts as sent.
    struct Case {
        std::optional<HttpResponse> failure;
        std::optional<SignInProblem> expected;
    };
    // Rate limiting is recognised by the error code as well: the third case has status 400 and
    // still gives rateLimited. The 503 is a broken service and must not pass as sent.
    const QList<Case> cases {
        {std::nullopt, std::nullopt},
        {HttpResponse::json(429, R"({"code":429,"error_code":"over_email_send_rate_limit","msg":"slow"})"),
         SignInProblem::rateLimited},
        {HttpResponse::json(400, R"({"code":400,"error_code":"over_request_rate_limit","msg":"slow"})"),
         SignInProblem::rateLimited},
        {HttpResponse::json(503, R"({"code":503,"msg":"down"})"), SignInProblem::unknown},
    };
    for (const bool reset : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(reset ? "reset" : "link");
            const QString path = reset ? QStringLiteral("/auth/v1/recover") : QStringLiteral("/auth/v1/otp");
            // Set just before the request it is meant for. Each case sends one request to the
            // path, so the prepared answer is used up before the next case.
            if (c.failure)
                world.supabase.failNext(path, *c.failure);
            // No account behind the address: the link request is refused, and counts as sent.
            const QString address = QStringLiteral("nobody@example.com");
            if (reset)
                EXPECT_EQ(problemOf(model->sendPasswordReset(address)), c.expected);
            else
                EXPECT_EQ(problemOf(model->sendMagicLink(address)), c.expected);
        }
    }
    const auto link = world.authRequests(QStringLiteral("otp")).first();
    // The default of true makes a missing create_user fail too: the request must say explicitly
    // that a link creates no account.
    EXPECT_FALSE(link.json().object().value("create_user").toBool(true));
    EXPECT_EQ(link.queryValue(QStringLiteral("redirect_to")), world.config().authCallbackURL().toString());
    const auto reset = world.authRequests(QStringLiteral("recover")).first();
    // Spells out the callback address on the own API's host, where the link check above takes it
    // from the configuration.
    EXPECT_EQ(reset.queryValue(QStringLiteral("redirect_to")), world.api.url().toString() + "/auth/callback");

    const auto before = world.authRequests(QStringLiteral("otp")).size();
    // The at sign alone is not enough; with nothing before it the address is refused and, as the
    // count shows, no request leaves.
    EXPECT_EQ(problemOf(model->sendMagicLink(QStringLiteral("@example.com"))), SignInProblem::invalidEmail);
    EXPECT_EQ(world.authRequests(QStringLiteral("otp")).size(), before);
}

TEST_F(SignInOperationsTest, DemoSignsInWithTheServersTokenHash)
{
    // The hash is issued for the world's own user, while the reply names another e-mail. The
    // sign-in still succeeds, so the hash decides who is signed in.
    const QString hash = world.supabase.issueTokenHash(QString::fromLatin1(SessionWorld::email));
    world.apiOverride = [hash](const HttpRequest& request) -> std::optional<HttpResponse> {
        // Only the demo endpoint is replaced. The session context must keep its default answer, or
        // the model could not reach signedIn after the hash is accepted.
        if (!request.path.endsWith(QLatin1String("/demo")))
            return std::nullopt;
        return HttpResponse::json(200, QStringLiteral(R"({"ok":true,"email":"demo@x.invalid","tokenHash":"%1"})")
                                           .arg(hash)
                                           .toUtf8());
    };
    runTask(model->startDemo(QStringLiteral("en")));
    EXPECT_TRUE(waitForPhase(*model, Kind::signedIn));
    EXPECT_EQ(world.apiRequests(QStringLiteral("demo")).first().json().object().value("locale").toString(),
              QStringLiteral("en"));
    // The demo is requested while signed out, so there is no token to send along.
    EXPECT_FALSE(world.apiRequests(QStringLiteral("demo")).first().hasHeader("authorization"));
}

TEST_F(SignInOperationsTest, DemoFailures)
{
    struct Case {
        HttpResponse answer;
        SignInProblem expected;
    };
    // Only the 429 has a problem of its own. A server error and a hash refused by the auth
    // service, although the API answered 200, both end as demoUnavailable.
    for (const auto& c : {Case {HttpResponse::json(429, R"({"error":"rate_limited"})"), SignInProblem::rateLimited},
                          Case {HttpResponse::json(500, R"({"error":"boom"})"), SignInProblem::demoUnavailable},
                          // A token hash the service does not know.
                          Case {HttpResponse::json(200, R"({"ok":true,"email":"d@x","tokenHash":"nope"})"),
                                SignInProblem::demoUnavailable}}) {
        // The answer is copied into the closure, which the world keeps until the next case
        // replaces it.
        world.apiOverride = [answer = c.answer](const HttpRequest&) -> std::optional<HttpResponse> { return answer; };
        EXPECT_EQ(problemOf(model->startDemo(QStringLiteral("cs"))), c.expected);
    }
}

TEST_F(SignInOperationsTest, CallbackAddresses)
{
    // The return value tells whether the address was a sign-in callback. An invite address is not,
    // so it yields false and leaves linkProblem alone.
    EXPECT_FALSE(runTask(model->handleAuthURL(QUrl(QStringLiteral("orbrin://invite/abc")))));
    EXPECT_FALSE(model->linkProblem());

    // A callback without a code still counts as handled: the result is true, and the failure shows
    // only in linkProblem.
    EXPECT_TRUE(runTask(model->handleAuthURL(QUrl(QStringLiteral("orbrin://auth-callback")))));
    EXPECT_EQ(model->linkProblem(), SignInProblem::linkExpired);

    // Cleared so that the next linkExpired can only come from the unknown code and not from the
    // call before.
    model->setLinkProblem(std::nullopt);
    EXPECT_TRUE(runTask(model->handleAuthURL(QUrl(QStringLiteral("orbrin://auth-callback?code=unknown")))));
    EXPECT_EQ(model->linkProblem(), SignInProblem::linkExpired);

    // A link requested from this device completes the sign-in.
    runTask(model->sendMagicLink(QString::fromLatin1(SessionWorld::email)));
    const QString code = world.supabase.latestAuthCode(QString::fromLatin1(SessionWorld::email));
    ASSERT_FALSE(code.isEmpty());
    // The http form of the callback works like the orbrin scheme. linkProblem still holds
    // linkExpired from the unknown code at this point, so the check after it shows that a
    // successful link clears it.
    EXPECT_TRUE(runTask(model->handleAuthURL(QUrl(world.api.url().toString() + "/auth/callback?code=" + code))));
    EXPECT_FALSE(model->linkProblem());
    EXPECT_TRUE(waitForPhase(*model, Kind::signedIn));
}

TEST_F(SignInOperationsTest, RegistrationCheckSetsTheFlag)
{
    runTask(model->checkRegistration());
    EXPECT_TRUE(model->registrationOpen());
    // The second check runs on the same model, which shows that a later answer overwrites an
    // earlier true.
    world.registrationOpen = false;
    runTask(model->checkRegistration());
    EXPECT_FALSE(model->registrationOpen());
}

TEST(SignInProblemsTest, PasswordSignInMapping)
{
    // exception_ptr keeps the real type of the exception, so auth, network and unrelated errors
    // fit into one table.
    struct Case {
        std::exception_ptr failure;
        SignInProblem expected;
    };
    using N = Supabase::NetworkError;
    // The status is 400 for all codes, so only the error code can make the difference between
    // these cases.
    const auto auth = [](const char* code) {
        return std::make_exception_ptr(Supabase::AuthError(400, QLatin1String(code), QStringLiteral("m")));
    };
    // A banned user gets the same problem as a wrong password. Of the network errors, timedOut and
    // notConnectedToInternet count as offline, but networkConnectionLost does not, and neither
    // does an exception of a foreign type.
    const QList<Case> cases {
        {auth("invalid_credentials"), SignInProblem::invalidCredentials},
        {auth("email_not_confirmed"), SignInProblem::emailNotConfirmed},
        {auth("user_banned"), SignInProblem::invalidCredentials},
        {auth("over_request_rate_limit"), SignInProblem::rateLimited},
        {auth("over_email_send_rate_limit"), SignInProblem::rateLimited},
        {std::make_exception_ptr(N(N::timedOut, QStringLiteral("t"))), SignInProblem::offline},
        {std::make_exception_ptr(N(N::notConnectedToInternet, QStringLiteral("t"))), SignInProblem::offline},
        {std::make_exception_ptr(N(N::networkConnectionLost, QStringLiteral("t"))), SignInProblem::unknown},
        {std::make_exception_ptr(std::runtime_error("x")), SignInProblem::unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignInProblems::fromSignIn(c.failure), c.expected);
}

TEST(SignInProblemsTest, EmailRequestMapping)
{
    using N = Supabase::NetworkError;
    // Takes the status as well, since this mapping also depends on it: 400 gives no problem, 429
    // gives rateLimited and 503 gives unknown.
    const auto auth = [](int status, const char* code) {
        return std::make_exception_ptr(Supabase::AuthError(status, QLatin1String(code), QStringLiteral("m")));
    };
    EXPECT_EQ(SignInProblems::fromEmailRequest(auth(400, "")), std::nullopt);
    EXPECT_EQ(SignInProblems::fromEmailRequest(auth(429, "")), SignInProblem::rateLimited);
    EXPECT_EQ(SignInProblems::fromEmailRequest(auth(503, "")), SignInProblem::unknown);
    // A failure with status 0 is reported as unknown; it is not taken for a refusal that counts as
    // sent.
    EXPECT_EQ(SignInProblems::fromEmailRequest(auth(0, "no_auth_code")), SignInProblem::unknown);
    // A host that cannot be found counts as offline, whereas a network error of unknown kind stays
    // unknown.
    EXPECT_EQ(SignInProblems::fromEmailRequest(
                  std::make_exception_ptr(N(N::cannotFindHost, QStringLiteral("h")))),
              SignInProblem::offline);
    EXPECT_EQ(SignInProblems::fromEmailRequest(std::make_exception_ptr(N(N::unknown, QStringLiteral("h")))),
              SignInProblem::unknown);
}

} // namespace
