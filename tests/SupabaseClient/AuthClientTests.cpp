/*
 * Exercises the auth part of a Supabase client against a fake auth service, checking the requests
 * it sends, the events it reports and what it leaves in the session store. A test first prepares
 * the fake (accounts, a stored session, queued failures) and then builds the client, because a
 * stored session is picked up when the client starts. Coroutines are driven to completion with
 * runTask, and events are read one by one with nextEvent, in the order they were raised, so an
 * earlier event has to be consumed before a later one can be checked. Planned refreshes hang on a
 * test clock and run when a test advances it.
 */
#include "tests/SupabaseClient/ClientFixture.h"

#include "SupabaseClient/Errors.h"

#include <QJsonArray>
#include <QUrlQuery>

using namespace SupabaseTests;
using namespace std::chrono_literals;
using Supabase::AuthEvent;
using TestSupport::runTask;

namespace {

class AuthTest : public ClientTest { };

// Ends up as create_user false in the OTP request body, which makes the service refuse an unknown
// address with 422 otp_disabled instead of registering it.
Supabase::OtpOptions noNewUsers()
{
    Supabase::OtpOptions options;
    options.shouldCreateUser = false;
    return options;
}

// Leaves the other attributes unset. The password update test relies on this to show that unset
// attributes are omitted from the body.
Supabase::UserAttributes passwordOnly(const QString& password)
{
    Supabase::UserAttributes attributes;
    attributes.password = password;
    return attributes;
}

// Makes both calls before awaiting either, so the second one arrives while the refresh begun by
// the first is still under way. Awaiting the first before making the second would run them in turn
// and no longer test sharing. The client behind the pointer must outlive the task.
QCoro::Task<QList<QString>> twoTokens(Supabase::AuthClient* auth)
{
    auto first = auth->accessToken();
    auto second = auth->accessToken();
    QList<QString> tokens;
    tokens << co_await std::move(first);
    tokens << co_await std::move(second);
    co_return tokens;
}

} // namespace

TEST_F(AuthTest, PasswordSignInSendsTheGrantAndKeepsTheSession)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    auto& auth = client->auth();
    // Consumed before signing in, so that the next call to nextEvent below yields signedIn and not
    // this event.
    const Supabase::AuthChange initial = runTask(auth.nextEvent());
    EXPECT_EQ(initial.event, AuthEvent::initialSession);
    EXPECT_FALSE(initial.session);

    const Supabase::Session session = runTask(auth.signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));

    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/auth/v1/token");
    EXPECT_EQ(request.queryValue(QStringLiteral("grant_type")), "password");
    EXPECT_EQ(request.header("apikey"), "anon-key");
    // Nobody is signed in yet, so the public key doubles as the bearer token. Once there is a
    // session, the user's access token takes its place, as the password update test checks.
    EXPECT_EQ(request.header("authorization"), "Bearer anon-key");
    EXPECT_EQ(request.header("x-client-info"), "orbrin-ios/1.0");
    EXPECT_EQ(request.json()["email"].toString(), "ana@example.com");
    EXPECT_EQ(request.json()["password"].toString(), "Secret-pass-1");
    EXPECT_TRUE(request.json()["gotrue_meta_security"].isObject());

    EXPECT_EQ(session.user.id, userId);
    // currentUserId gives the id in lower case while session.user.id keeps the spelling the
    // service sent, so the two may differ in case when compared directly.
    EXPECT_EQ(auth.currentUserId(), userId.toLower());
    EXPECT_TRUE(store->items.contains(QStringLiteral("sb-127-auth-token")));
    const Supabase::AuthChange signedIn = runTask(auth.nextEvent());
    EXPECT_EQ(signedIn.event, AuthEvent::signedIn);
    // Must be an ASSERT, because the next line dereferences the optional session.
    ASSERT_TRUE(signedIn.session);
    EXPECT_EQ(signedIn.session->accessToken, session.accessToken);
    EXPECT_EQ(runTask(auth.accessToken()), session.accessToken);
}

TEST_F(AuthTest, ServiceErrorsKeepCodeAndStatus)
{
    fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    // Caught by hand because EXPECT_THROW would check the type but not let the status and code be
    // read. FAIL returns from the test when nothing is thrown, and an exception of another type
    // escapes the catch and fails the test as well.
    try {
        runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("wrong")));
        FAIL() << "sign-in succeeded";
    } catch (const Supabase::AuthError& error) {
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.code(), "invalid_credentials");
    }
    EXPECT_FALSE(client->auth().hasSession());

    // The older error shape ("error_code", "msg") and a rate limit.
    fake.failNext(QStringLiteral("/auth/v1/otp"), TestSupport::HttpResponse::json(429,
        R"({"code":429,"error_code":"over_email_send_rate_limit","msg":"email rate limit exceeded"})"));
    // This body carries a number under "code" next to the text under "error_code". The error has
    // to report the text, so code() is over_email_send_rate_limit and not 429, and the message has
    // to come from "msg".
    try {
        runTask(client->auth().signInWithOtp(QStringLiteral("ana@example.com"), noNewUsers()));
        FAIL() << "otp succeeded";
    } catch (const Supabase::AuthError& error) {
        EXPECT_EQ(error.status(), 429);
        EXPECT_EQ(error.code(), "over_email_send_rate_limit");
        EXPECT_EQ(error.message(), "email rate limit exceeded");
    }
}

TEST_F(AuthTest, FirstEventCarriesTheStoredSessionEvenWhenExpiredThenRefreshes)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    fake.accessTokenLifetime = 30;   // inside the refresh margin already
    const QString stored = storeSessionOf(userId);
    // The lifetime is read when a session is issued, so the order matters: 30 seconds for the
    // stored session, then 3600 for the one the refresh will return. Left at 30, the new token
    // would be due for refresh again at once.
    fake.accessTokenLifetime = 3600;
    auto client = makeClient();

    const Supabase::AuthChange initial = runTask(client->auth().nextEvent());
    EXPECT_EQ(initial.event, AuthEvent::initialSession);
    ASSERT_TRUE(initial.session);
    EXPECT_EQ(initial.session->accessToken, stored);
    // The stored session is reported as it stands, without waiting for the network, so a listener
    // may receive a token that is about to be replaced.
    EXPECT_TRUE(requestsTo(QStringLiteral("/auth/v1/token")).isEmpty());

    // Advancing by zero moves no time but runs timers that are already due.
    clock.advance(0ms);   // the automatic refresh is due at once
    const Supabase::AuthChange refreshed = runTask(client->auth().nextEvent());
    EXPECT_EQ(refreshed.event, AuthEvent::tokenRefreshed);
    ASSERT_TRUE(refreshed.session);
    EXPECT_NE(refreshed.session->accessToken, stored);
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/v1/token")).size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/v1/token"))[0].queryValue(QStringLiteral("grant_type")), "refresh_token");
    // The next refresh is planned ahead of the new expiry.
    ASSERT_TRUE(clock.nextDue());
    // The refresh is planned 90 seconds before expiry: 3600 - 90 = 3510 seconds from now. The
    // stored token had 30 seconds left, less than that margin, which is why its refresh was due
    // immediately.
    EXPECT_EQ(*clock.nextDue(), std::chrono::seconds(3600 - 90));
}

TEST_F(AuthTest, CallersNeedingARefreshAtOnceShareOne)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    fake.accessTokenLifetime = 30;
    const QString stored = storeSessionOf(userId);
    fake.accessTokenLifetime = 3600;
    Supabase::ClientOptions opts = options();
    // Without the automatic refresh, the token request counted below can come from the two callers
    // alone.
    opts.autoRefreshToken = false;
    Supabase::Client client(opts);
    // Holds the answer back so that the first refresh is still open when the second caller asks.
    fake.setDelay(QStringLiteral("/auth/v1/token"), 100ms);

    const QList<QString> tokens = runTask(twoTokens(&client.auth()));

    EXPECT_EQ(tokens[0], tokens[1]);
    EXPECT_NE(tokens[0], stored);
    EXPECT_EQ(requestsTo(QStringLiteral("/auth/v1/token")).size(), 1);
    // With a rotating refresh token a second refresh would have failed.
    EXPECT_TRUE(client.auth().hasSession());
    // The refreshed token has an hour left, so it is handed out again as it is.
    EXPECT_EQ(runTask(client.auth().accessToken()), tokens[0]);
}

TEST_F(AuthTest, ExpiredRefreshTokenSignsOutAndReportsSessionMissing)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    fake.accessTokenLifetime = 30;
    storeSessionOf(userId);
    // Revoked after storing, so the client starts with a session that looks usable locally but
    // whose refresh the service will refuse.
    fake.revokeAllSessions();
    Supabase::ClientOptions opts = options();
    // Keeps the timer out of the way, so the refresh is set off by the session() call below.
    opts.autoRefreshToken = false;
    Supabase::Client client(opts);
    EXPECT_EQ(runTask(client.auth().nextEvent()).event, AuthEvent::initialSession);

    // A token with 30 seconds left is not handed out; a refresh is tried first. Its refusal
    // reaches the caller as SessionMissing and not as the AuthError of the token request, so
    // callers have one type to handle for being signed out.
    EXPECT_THROW(runTask(client.auth().session()), Supabase::SessionMissing);

    EXPECT_FALSE(client.auth().hasSession());
    // The stored copy goes too, otherwise the next start would bring the dead session back.
    EXPECT_FALSE(store->items.contains(QStringLiteral("sb-127-auth-token")));
    const Supabase::AuthChange out = runTask(client.auth().nextEvent());
    EXPECT_EQ(out.event, AuthEvent::signedOut);
    EXPECT_FALSE(out.session);
    // Signed out, nothing more is sent.
    const auto before = fake.server().requestCount();
    EXPECT_THROW(runTask(client.auth().accessToken()), Supabase::SessionMissing);
    EXPECT_EQ(fake.server().requestCount(), before);
}

TEST_F(AuthTest, SessionMissingWithoutAnyRequest)
{
    auto client = makeClient();
    // With no session held, both calls are answered locally; the request count below stays at
    // zero.
    EXPECT_THROW(runTask(client->auth().session()), Supabase::SessionMissing);
    EXPECT_THROW(runTask(client->auth().getUser()), Supabase::SessionMissing);
    EXPECT_EQ(fake.server().requestCount(), 0);
    EXPECT_FALSE(client->auth().currentUserId());
}

TEST_F(AuthTest, EmailLinkWithPkceExchangesAfterARestart)
{
    fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    {
        // The inner block destroys this client before the link is opened. What the exchange needs
        // later must therefore come from the store and not from memory.
        auto client = makeClient();
        runTask(client->auth().signInWithOtp(QStringLiteral("ana@example.com"), noNewUsers()));
        const auto& request = fake.server().lastRequest();
        EXPECT_EQ(request.path, "/auth/v1/otp");
        EXPECT_EQ(request.queryValue(QStringLiteral("redirect_to")), callback().toString());
        EXPECT_EQ(request.json()["create_user"], QJsonValue(false));
        EXPECT_EQ(request.json()["code_challenge_method"].toString(), "s256");
        // An s256 challenge is a SHA-256 digest in unpadded base64url: 32 bytes are 256 bits, and
        // at 6 bits a character that takes 43 characters.
        EXPECT_EQ(request.json()["code_challenge"].toString().size(), 43);
        EXPECT_TRUE(request.json()["data"].toObject().isEmpty());
    }
    // The verifier is stored under the session key with a suffix. It has to be there before the
    // link is opened, because the code cannot be exchanged without it.
    EXPECT_TRUE(store->items.contains(QStringLiteral("sb-127-auth-token-code-verifier")));

    // A new process opens the link.
    auto client = makeClient();
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::initialSession);
    QUrl link(QStringLiteral("orbrin://auth-callback"));
    link.setQuery(QStringLiteral("code=") + fake.latestAuthCode(QStringLiteral("ana@example.com")));
    const Supabase::Session session = runTask(client->auth().sessionFromUrl(link));
    EXPECT_FALSE(session.accessToken.isEmpty());
    const auto& exchange = fake.server().lastRequest();
    EXPECT_EQ(exchange.queryValue(QStringLiteral("grant_type")), "pkce");
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::signedIn);
    // The verifier is removed once the exchange succeeds, so it serves for a single code.
    EXPECT_FALSE(store->items.contains(QStringLiteral("sb-127-auth-token-code-verifier")));

    // The verifier is spent; a link without a code fails before any request.
    const auto before = fake.server().requestCount();
    EXPECT_THROW(runTask(client->auth().sessionFromUrl(QUrl(QStringLiteral("orbrin://auth-callback?x=1")))), Supabase::AuthError);
    EXPECT_THROW(runTask(client->auth().exchangeCodeForSession(QStringLiteral("code-1"))), Supabase::AuthError);
    EXPECT_EQ(fake.server().requestCount(), before);
}

TEST_F(AuthTest, OtpForUnknownAddressIsRefusedWhenUsersMayNotBeCreated)
{
    auto client = makeClient();
    try {
        // The address was not added to the fake, and noNewUsers forbids creating it.
        runTask(client->auth().signInWithOtp(QStringLiteral("nobody@example.com"), noNewUsers()));
        FAIL();
    } catch (const Supabase::AuthError& error) {
        EXPECT_EQ(error.status(), 422);
        EXPECT_EQ(error.code(), "otp_disabled");
    }
}

TEST_F(AuthTest, SignUpWithAndWithoutConfirmation)
{
    auto client = makeClient();
    const QJsonObject data { { QStringLiteral("full_name"), QStringLiteral("Ana") }, { QStringLiteral("locale"), QStringLiteral("cs") },
        { QStringLiteral("terms_version"), QStringLiteral("2027-01-11") } };
    // With confirmation required, sign-up returns a user but no session and the client stays
    // signed out. Callers have to look at the session, not the user, to tell whether they are
    // signed in.
    const Supabase::SignUpResult pending
        = runTask(client->auth().signUp(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"), data, callback()));
    EXPECT_FALSE(pending.session);
    ASSERT_TRUE(pending.user);
    EXPECT_EQ(pending.user->email, "ana@example.com");
    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.path, "/auth/v1/signup");
    EXPECT_EQ(request.queryValue(QStringLiteral("redirect_to")), callback().toString());
    EXPECT_EQ(request.json()["data"].toObject(), data);
    EXPECT_FALSE(client->auth().hasSession());

    // With automatic confirmation the same call returns a session and the client holds it at once.
    // This sign-up also passes no redirect address.
    fake.autoConfirm = true;
    const Supabase::SignUpResult direct
        = runTask(client->auth().signUp(QStringLiteral("bo@example.com"), QStringLiteral("Secret-pass-1"), data, std::nullopt));
    EXPECT_TRUE(direct.session);
    EXPECT_TRUE(client->auth().hasSession());
}

TEST_F(AuthTest, PasswordResetLinkEndsInPasswordRecovery)
{
    fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::initialSession);
    const QUrl redirect(QStringLiteral("https://app.example.com/auth/callback"));
    runTask(client->auth().resetPasswordForEmail(QStringLiteral("ana@example.com"), redirect));
    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.path, "/auth/v1/recover");
    EXPECT_EQ(request.queryValue(QStringLiteral("redirect_to")), redirect.toString());

    // The code goes through the same exchange as one from a sign-in link, and the caller passes
    // nothing that marks it as a reset. The client still has to report passwordRecovery instead of
    // signedIn, so that the app can ask for a new password.
    runTask(client->auth().exchangeCodeForSession(fake.latestAuthCode(QStringLiteral("ana@example.com"))));
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::passwordRecovery);
}

TEST_F(AuthTest, MagicLinkTokenHash)
{
    fake.addUser(QStringLiteral("demo@example.com"), QStringLiteral("x"));
    auto client = makeClient();
    const QString hash = fake.issueTokenHash(QStringLiteral("demo@example.com"));
    runTask(client->auth().verifyOtp(hash, Supabase::EmailOtpType::magicLink));
    EXPECT_EQ(fake.server().lastRequest().json()["type"].toString(), "magiclink");
    EXPECT_EQ(fake.server().lastRequest().json()["token_hash"].toString(), hash);
    EXPECT_TRUE(client->auth().hasSession());
    // A token hash works once. The second try with the same hash is refused with 403, although the
    // client already holds a session from the first.
    try {
        runTask(client->auth().verifyOtp(hash, Supabase::EmailOtpType::magicLink));
        FAIL();
    } catch (const Supabase::AuthError& error) {
        EXPECT_EQ(error.code(), "otp_expired");
        EXPECT_EQ(error.status(), 403);
    }
}

TEST_F(AuthTest, PasswordUpdateAndSignOutScopes)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));
    // Kept from before the update, to show below that the request was authorised with the user's
    // own token and not the public key.
    const QString token = *client->auth().heldAccessToken();

    try {
        runTask(client->auth().updateUser(passwordOnly(QStringLiteral("Secret-pass-1"))));
        FAIL();
    } catch (const Supabase::AuthError& error) {
        EXPECT_EQ(error.code(), "same_password");
    }
    runTask(client->auth().updateUser(passwordOnly(QStringLiteral("Another-pass-2"))));
    const auto& update = fake.server().lastRequest();
    EXPECT_EQ(update.method, "PUT");
    EXPECT_EQ(update.path, "/auth/v1/user");
    EXPECT_EQ(update.header("authorization"), "Bearer " + token.toUtf8());
    EXPECT_EQ(update.json().object().value(QLatin1String("password")).toString(), "Another-pass-2");
    // An attribute that was not set must be absent from the body. Sending it empty could be taken
    // as a request to change it.
    EXPECT_FALSE(update.json().object().contains(QLatin1String("email")));
    EXPECT_FALSE(update.hasHeader("redirect_to"));
    EXPECT_EQ(fake.user(userId)->password, "Another-pass-2");

    // A second device; "others" ends it and keeps this one.
    fake.issueSession(userId);
    EXPECT_EQ(fake.activeSessions(), 2);
    runTask(client->auth().signOut(Supabase::SignOutScope::others));
    EXPECT_EQ(fake.server().lastRequest().queryValue(QStringLiteral("scope")), "others");
    EXPECT_EQ(fake.activeSessions(), 1);
    EXPECT_TRUE(client->auth().hasSession());

    // Even the local scope sends a request, which ends this session on the service, and then the
    // held and the stored session are cleared.
    runTask(client->auth().signOut(Supabase::SignOutScope::local));
    EXPECT_EQ(fake.server().lastRequest().queryValue(QStringLiteral("scope")), "local");
    EXPECT_EQ(fake.activeSessions(), 0);
    EXPECT_FALSE(client->auth().hasSession());
    EXPECT_FALSE(store->items.contains(QStringLiteral("sb-127-auth-token")));
}

TEST_F(AuthTest, LocalSignOutWorksOffline)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    storeSessionOf(userId);
    auto client = makeClient();
    // The logout request loses its connection. Signing out must still complete without throwing,
    // since an exception from runTask here would fail the test.
    fake.failNext(QStringLiteral("/auth/v1/logout"), TestSupport::HttpResponse::dropped());
    runTask(client->auth().signOut(Supabase::SignOutScope::local));
    EXPECT_FALSE(client->auth().hasSession());
    // Nothing read the events before the sign-out, so they are waiting in order: the restored
    // session first, then signedOut.
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::initialSession);
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::signedOut);
}

TEST_F(AuthTest, FactorsEnrolVerifyAndRemove)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    // An enrolment that was begun but not finished. It is counted in the full factor list but left
    // out of the totp list, which holds verified factors.
    fake.user(userId)->factors.append({ QStringLiteral("old"), QStringLiteral("Phone"), QStringLiteral("totp"), QStringLiteral("unverified") });
    auto client = makeClient();
    runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));
    EXPECT_EQ(runTask(client->auth().assuranceLevel()).currentLevel, "aal1");

    Supabase::FactorList factors = runTask(client->auth().listFactors());
    EXPECT_EQ(factors.all.size(), 1);
    EXPECT_TRUE(factors.totp.isEmpty());

    const Supabase::TotpEnrollment enrollment
        = runTask(client->auth().enrollTotp(QStringLiteral("ORBRIN"), QStringLiteral("Mac · 2027-01-15 10:00")));
    const auto& enrol = fake.server().lastRequest();
    EXPECT_EQ(enrol.path, "/auth/v1/factors");
    EXPECT_EQ(enrol.json()["factor_type"].toString(), "totp");
    EXPECT_EQ(enrol.json()["issuer"].toString(), "ORBRIN");
    EXPECT_EQ(enrol.json()["friendly_name"].toString(), QStringLiteral("Mac · 2027-01-15 10:00"));
    EXPECT_EQ(enrollment.secret, "JBFHX9CSUMMI2IFV");
    EXPECT_TRUE(enrollment.uri.startsWith(QLatin1String("otpauth://totp/ORBRIN")));

    // A wrong code throws, yet its verify request was sent. That makes it the first of the two
    // requests counted below.
    EXPECT_THROW(runTask(client->auth().challengeAndVerify(enrollment.id, QStringLiteral("000000"))), Supabase::AuthError);
    // Drain the events so far.
    while (runTask(client->auth().nextEvent()).event != AuthEvent::signedIn) { }
    runTask(client->auth().challengeAndVerify(enrollment.id, QString::fromLatin1(TestSupport::FakeSupabase::totpCode)));
    const auto verifies = requestsTo(QStringLiteral("/auth/v1/factors/") + enrollment.id + QStringLiteral("/verify"));
    ASSERT_EQ(verifies.size(), 2);
    EXPECT_EQ(verifies.back().json()["code"].toString(), "123456");
    EXPECT_FALSE(verifies.back().json()["challenge_id"].toString().isEmpty());
    // Being the first event after signedIn, this also shows that the failed attempt raised none.
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::mfaChallengeVerified);
    // Verifying lifts the current session from aal1 to aal2 without a new sign-in.
    EXPECT_EQ(runTask(client->auth().assuranceLevel()).currentLevel, "aal2");

    factors = runTask(client->auth().listFactors());
    ASSERT_EQ(factors.totp.size(), 1);
    EXPECT_EQ(factors.totp[0].id, enrollment.id);

    runTask(client->auth().unenroll(QStringLiteral("old")));
    EXPECT_EQ(fake.server().lastRequest().method, "DELETE");
    EXPECT_EQ(fake.server().lastRequest().path, "/auth/v1/factors/old");
    // The full list held the old and the new factor, so removing the old one leaves 1.
    EXPECT_EQ(runTask(client->auth().listFactors()).all.size(), 1);

    const auto identities = runTask(client->auth().userIdentities());
    ASSERT_EQ(identities.size(), 1);
    EXPECT_EQ(identities[0].provider, "email");
}

TEST_F(AuthTest, SessionIdClaimIsReadFromTheToken)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("x"));
    const QString token = fake.issueSession(userId).value(QLatin1String("access_token")).toString();
    // value_or turns an absent claim into an empty string, so the check fails cleanly instead of
    // reading an empty optional.
    EXPECT_TRUE(Supabase::sessionIdClaim(token).value_or(QString()).startsWith(QLatin1String("session-")));
    EXPECT_FALSE(Supabase::sessionIdClaim(QStringLiteral("not-a-token")));
    // Has the three parts of a token, but the middle one is not valid base64url. Such input gives
    // an empty result and does not throw.
    EXPECT_FALSE(Supabase::sessionIdClaim(QStringLiteral("a.%%%.c")));
}

TEST_F(AuthTest, ThrowawayClientKeepsToItself)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    storeSessionOf(userId);
    auto main = makeClient();
    // A store of its own keeps the second client from overwriting or clearing the main client's
    // saved session.
    auto memory = std::make_shared<MemoryStore>();
    Supabase::ClientOptions opts = Supabase::passwordCheckClientOptions(fake.url(),
        QString::fromLatin1(TestSupport::FakeSupabase::anonKey), memory);
    opts.clock = &clock;
    // Both clients share the clock, so the main client's pending timers have to be in the
    // baseline. An unchanged count then means that the second client added none.
    const int timersBefore = clock.pendingTimers();
    {
        Supabase::Client check(opts);
        runTask(check.auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));
        EXPECT_FALSE(fake.server().lastRequest().hasHeader("x-client-info"));
        EXPECT_TRUE(memory->items.contains(QStringLiteral("orbrin.password-check")));
        EXPECT_EQ(clock.pendingTimers(), timersBefore);   // no refresh planned
        // The first event is the sign-in, not an initial session.
        EXPECT_EQ(runTask(check.auth().nextEvent()).event, AuthEvent::signedIn);
        // The local scope ends just the session made for the check. The main client is signed in
        // as the same user and must stay so, as the last lines confirm.
        runTask(check.auth().signOut(Supabase::SignOutScope::local));
    }
    EXPECT_FALSE(memory->items.contains(QStringLiteral("orbrin.password-check")));
    EXPECT_TRUE(main->auth().hasSession());
    EXPECT_TRUE(store->items.contains(QStringLiteral("sb-127-auth-token")));
}

TEST_F(AuthTest, NetworkFailureKeepsItsCode)
{
    // The lambda runs at once to supply the options with a changed address. Port 1 on the loopback
    // address is expected to have no listener, so the connection is refused without leaving the
    // machine.
    auto client = std::make_unique<Supabase::Client>([this] {
        Supabase::ClientOptions opts = options();
        opts.url = QUrl(QStringLiteral("http://127.0.0.1:1"));
        return opts;
    }());
    try {
        runTask(client->auth().signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("x")));
        FAIL();
    } catch (const Supabase::NetworkError& error) {
        EXPECT_EQ(error.code(), Supabase::NetworkError::cannotConnectToHost);
    }
}

TEST_F(AuthTest, UnreadableStoreStartsSignedOut)
{
    // Set before the client is built, because the client reads the store as it starts. The failed
    // read has to show up as an initial event without a session, not as an exception or a missing
    // event.
    store->failReads = true;
    auto client = makeClient();
    const Supabase::AuthChange initial = runTask(client->auth().nextEvent());
    EXPECT_EQ(initial.event, AuthEvent::initialSession);
    EXPECT_FALSE(initial.session);
}

TEST_F(AuthTest, NoSecretReachesTheLog)
{
    // Qt takes the handler as a plain function pointer, so the lambda can capture nothing and
    // needs a static list to write to. Being static, the list outlives the test and is cleared
    // first in case the test is repeated.
    static QStringList lines;
    lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        lines << text;
    });
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    const auto session = runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));
    // Together with the sign-in above and the refused one below, this covers the success, refresh
    // and failure paths while the handler is collecting.
    runTask(client->auth().refreshSession());
    EXPECT_THROW(runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Wrong-pass-9"))), Supabase::AuthError);
    // Restored before the checks, so the list no longer grows while it is being walked and later
    // tests get their usual handler back.
    qInstallMessageHandler(previous);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("Secret-pass-1")));
        EXPECT_FALSE(line.contains(QLatin1String("Wrong-pass-9")));
        EXPECT_FALSE(line.contains(session.accessToken));
        EXPECT_FALSE(line.contains(session.refreshToken));
    }
    Q_UNUSED(userId);
}

TEST_F(AuthTest, PassingRefreshFailuresKeepTheSessionAndRetryLater)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    fake.accessTokenLifetime = 30;
    const QString stored = storeSessionOf(userId);
    fake.accessTokenLifetime = 3600;
    auto client = makeClient();
    EXPECT_EQ(runTask(client->auth().nextEvent()).event, AuthEvent::initialSession);

    struct Case {
        const char* what;
        TestSupport::HttpResponse answer;
        int times;   // Qt sends a request again once when a kept-alive connection drops
    };
    const std::vector<Case> cases {
        { "rate limited", TestSupport::HttpResponse::json(429, R"({"code":"over_request_rate_limit","message":"Request rate limit reached"})"), 1 },
        { "server error", TestSupport::HttpResponse::json(502, R"({"message":"bad gateway"})"), 1 },
        { "connection lost", TestSupport::HttpResponse::dropped(), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queues exactly as many failures as one refresh attempt uses up. One too few and the
        // resent request would succeed and replace the token; one too many and the leftover would
        // spoil the next attempt.
        for (int i = 0; i < c.times; ++i)
            fake.failNext(QStringLiteral("/auth/v1/token"), c.answer);
        const auto before = requestsTo(QStringLiteral("/auth/v1/token")).size();
        // In the first pass the refresh is already due, so this advances by little or nothing. In
        // later passes it jumps over the retry delay planned by the case before.
        clock.advance(clock.nextDue().value_or(std::chrono::milliseconds(0)));
        // Waits for both conditions, since the request reaches the server before the client has
        // handled the answer and planned its retry. Checking after the first alone could look too
        // early.
        ASSERT_TRUE(processUntil([&] {
            return requestsTo(QStringLiteral("/auth/v1/token")).size() > before
                && clock.nextDue() == std::chrono::milliseconds(Supabase::AuthClient::refreshRetryDelay);
        }));
        // A failure must leave a single retry planned; more timers would pile up with every failed
        // attempt.
        EXPECT_EQ(clock.pendingTimers(), 1);
        EXPECT_TRUE(client->auth().hasSession());
        EXPECT_EQ(client->auth().heldAccessToken(), stored);
        EXPECT_EQ(clock.nextDue(), std::chrono::milliseconds(Supabase::AuthClient::refreshRetryDelay));
    }
    // No failures are queued any more, so this retry succeeds, with the session that was kept
    // through all three cases.
    clock.advance(Supabase::AuthClient::refreshRetryDelay);
    const Supabase::AuthChange refreshed = runTask(client->auth().nextEvent());
    EXPECT_EQ(refreshed.event, AuthEvent::tokenRefreshed);
    EXPECT_NE(client->auth().heldAccessToken(), stored);
}
