/*
 * Drives a SessionModel through launch, sign-in, second factor, account reload and sign-out, and
 * checks the phase, account and organisation it ends with. State that must exist at launch (stored
 * session, factors, contexts, remembered slug) goes into the SessionWorld first, and only then is
 * a model built and started. Phases change while the event loop runs, so tests wait with
 * waitForPhase before they look at the account. Reload tests swap the world's answers afterwards
 * and call refreshAccount. The stores belong to the world and not to the model, which lets a
 * second model stand for a restart.
 */
#include "OrbrinKit/Session/SessionModel.h"

#include "OrbrinKit/Session/SessionCaches.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;

namespace {

// GoogleTest builds a new fixture for each test, so servers, session store, defaults and cache
// directory start fresh. The models are locals of the test bodies and are destroyed before world,
// whose clock, network manager and settings they use by pointer.
class SessionModelTest : public ::testing::Test {
protected:
    SessionWorld world;

    // Every call makes a new Backend and a new model over the same world, so two calls in one test
    // act as two runs of the app. Anything the first run should find must be stored before the
    // call.
    std::unique_ptr<SessionModel> startedModel()
    {
        auto model = world.makeModel(world.makeBackend());
        model->startListening();
        return model;
    }
};

TEST_F(SessionModelTest, WithoutStoredSessionGoesSignedOutAndSignsInWithPassword)
{
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));

    // The blanks, the tab and the capitals are deliberate: the request body checked below must
    // carry the trimmed, lower-case address, while the password goes through as given.
    runTask(model->signIn(QStringLiteral("  Jana@Example.COM\t"), QString::fromLatin1(SessionWorld::password)));
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    const auto signIn = world.authRequests(QStringLiteral("token"));
    ASSERT_FALSE(signIn.isEmpty());
    EXPECT_EQ(signIn.first().json().object().value("email").toString(), QStringLiteral("jana@example.com"));
    ASSERT_TRUE(model->account());
    EXPECT_EQ(model->account()->userId, world.userId);
    // The defaults hold no slug yet, so the first organisation of the context, org-a with slug
    // alfa, becomes the current one.
    EXPECT_EQ(model->currentOrgId(), QStringLiteral("org-a"));
    EXPECT_EQ(model->currentOrganization()->slug, QStringLiteral("alfa"));
    EXPECT_FALSE(model->accountStaleSince());
}

TEST_F(SessionModelTest, StoredSessionSurvivesARestart)
{
    world.storeSession();
    {
        // The inner scope destroys the first model before the second is built. org-b is the second
        // entry of the context, so the later check passes only if the choice itself was kept and
        // not the first-entry default.
        auto model = startedModel();
        ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
        model->chooseOrganization(*model->account()->org(QStringLiteral("org-b")));
    }
    // A new run over the same store and defaults.
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    EXPECT_EQ(model->currentOrgId(), QStringLiteral("org-b"));
}

TEST_F(SessionModelTest, PhasesOfAPasswordSignInInOrder)
{
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    QList<Kind> seen;
    // Connected only after the launch has settled in signedOut, so the list holds just the phases
    // of the sign-in. The signal is used because waitForPhase looks at the current phase and could
    // miss a short one such as loadingAccount.
    QObject::connect(model.get(), &SessionModel::phaseChanged, [&] { seen.push_back(model->phase().kind); });
    runTask(model->signIn(QString::fromLatin1(SessionWorld::email), QString::fromLatin1(SessionWorld::password)));
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    EXPECT_EQ(seen, (QList<Kind> {Kind::loadingAccount, Kind::signedIn}));
}

TEST_F(SessionModelTest, WrongPasswordIsInvalidCredentials)
{
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    try {
        runTask(model->signIn(QString::fromLatin1(SessionWorld::email), QStringLiteral("wrong")));
        // FAIL leaves the test by returning, so without a throw the test ends here as failed and
        // the phase check below is not reached.
        FAIL() << "sign-in succeeded";
    } catch (const SignInFailure& failure) {
        EXPECT_EQ(failure.problem, SignInProblem::invalidCredentials);
    }
    EXPECT_EQ(model->phase().kind, Kind::signedOut);
}

TEST_F(SessionModelTest, SecondFactorIsRequiredAndVerified)
{
    // The factor has to be on the user before the sign-in, since it is what turns a correct
    // password into secondFactor instead of signedIn.
    world.supabase.user(world.userId)->factors.push_back({QStringLiteral("factor-1"), QStringLiteral("Phone app")});
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    runTask(model->signIn(QString::fromLatin1(SessionWorld::email), QString::fromLatin1(SessionWorld::password)));
    ASSERT_TRUE(waitForPhase(*model, Kind::secondFactor));
    EXPECT_EQ(model->factorId(), QStringLiteral("factor-1"));
    EXPECT_FALSE(model->account());

    // Five digits never reach the service.
    const auto before = world.authRequests(QStringLiteral("factors/factor-1/challenge")).size();
    EXPECT_THROW(runTask(model->verifySecondFactor(QStringLiteral("12345"))), SignInFailure);
    EXPECT_EQ(world.authRequests(QStringLiteral("factors/factor-1/challenge")).size(), before);

    try {
        runTask(model->verifySecondFactor(QStringLiteral("654321")));
        FAIL() << "a wrong code was accepted";
    } catch (const SignInFailure& failure) {
        EXPECT_EQ(failure.problem, SignInProblem::invalidCode);
    }
    // A wrong code leaves the phase as it was, which is what allows the next attempt on the same
    // model without a new password sign-in.
    EXPECT_EQ(model->phase().kind, Kind::secondFactor);

    // The space is accepted: "123 456" counts as the six digits 123456, the way authenticator apps
    // often show a code.
    runTask(model->verifySecondFactor(QStringLiteral("123 456")));
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    EXPECT_TRUE(model->account());
}

TEST_F(SessionModelTest, FactorsDecideTheSecondFactorPhase)
{
    struct Case {
        const char* type;
        const char* status;
        Kind expected;
    };
    // A verified phone factor cannot be answered here, so the phase is failed and no factorId is
    // offered. An unverified totp factor does not count, and the sign-in completes.
    for (const Case& c : {Case {"phone", "verified", Kind::failed}, Case {"totp", "unverified", Kind::signedIn}}) {
        SCOPED_TRACE(std::string(c.type) + " " + c.status);
        // A separate world per case keeps the factor and the stored session of the first case out
        // of the second.
        SessionWorld w;
        FakeSupabase::Factor factor {QStringLiteral("f1"), QStringLiteral("x")};
        factor.type = QLatin1String(c.type);
        factor.status = QLatin1String(c.status);
        w.supabase.user(w.userId)->factors.push_back(factor);
        w.storeSession();
        auto model = w.makeModel(w.makeBackend());
        model->startListening();
        ASSERT_TRUE(waitForPhase(*model, c.expected));
        EXPECT_FALSE(model->factorId());
        if (c.expected == Kind::failed) {
            EXPECT_EQ(model->phase().error, OrbrinError::secondFactorRequired());
        }
    }
}

TEST_F(SessionModelTest, AccountWithoutOrganisationGoesToOnboarding)
{
    // Replaces the context from the world's constructor. The key must be lower-case, because the
    // server looks it up by the lower-cased subject of the token.
    world.contexts.insert(world.userId.toLower(),
                          contextJson(world.userId, QString::fromLatin1(SessionWorld::email), QJsonArray {}));
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::noOrganization));
    EXPECT_FALSE(model->currentOrgId());
    EXPECT_TRUE(model->account());
}

TEST_F(SessionModelTest, RemembersTheOrganisationBySlug)
{
    struct Case {
        const char* storedSlug;
        const char* expected;
    };
    // "beta" belongs to the second organisation, so org-b shows that the slug beats the list
    // order. "left-long-ago" matches none, and the first organisation, org-a, is taken.
    for (const Case& c : {Case {"beta", "org-b"}, Case {"left-long-ago", "org-a"}}) {
        SCOPED_TRACE(c.storedSlug);
        SessionWorld w;
        w.defaults.setValue(SessionModel::currentOrgSlugKey, QLatin1String(c.storedSlug));
        w.storeSession();
        auto model = w.makeModel(w.makeBackend());
        model->startListening();
        ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
        EXPECT_EQ(model->currentOrgId(), QLatin1String(c.expected));
        // Loading never writes the slug.
        EXPECT_EQ(w.defaults.value(SessionModel::currentOrgSlugKey).toString(), QLatin1String(c.storedSlug));
    }
}

TEST_F(SessionModelTest, CurrentOrganisationMissingAfterReloadFallsBack)
{
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    model->chooseOrganization(*model->account()->org(QStringLiteral("org-b")));
    // org-b is gone and org-a now comes second. The expected org-c shows that the fallback is the
    // first entry of the new list, not the organisation that was first before.
    world.contexts.insert(world.userId.toLower(),
                          contextJson(world.userId, QString::fromLatin1(SessionWorld::email),
                                      {orgJson(QStringLiteral("org-c"), QStringLiteral("gama")),
                                       orgJson(QStringLiteral("org-a"), QStringLiteral("alfa"))}));
    runTask(model->refreshAccount());
    EXPECT_EQ(model->currentOrgId(), QStringLiteral("org-c"));
    EXPECT_EQ(model->phase().kind, Kind::signedIn);
}

TEST_F(SessionModelTest, OfflineServesTheStoredCopyAsStale)
{
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    ASSERT_TRUE(QFile::exists(world.cache.filePath(world.userId)));

    // Only the own API fails; the auth service keeps answering, so the session itself stays valid
    // during the reload.
    world.apiOverride = [](const HttpRequest&) -> std::optional<HttpResponse> {
        return HttpResponse::json(503, R"({"error":"unavailable"})");
    };
    runTask(model->refreshAccount());
    EXPECT_EQ(model->phase().kind, Kind::signedIn);
    ASSERT_TRUE(model->accountStaleSince());
    // The stale mark equals the default readAt of contextJson, 2027-01-15T09:30:00.000Z, so it
    // tells the age of the data.
    EXPECT_EQ(*model->accountStaleSince(), Instant::fromDateTime(QDateTime(QDate(2027, 1, 15), QTime(9, 30), Qt::UTC)));

    // A later good load clears the stale mark.
    world.apiOverride = nullptr;
    runTask(model->refreshAccount());
    EXPECT_FALSE(model->accountStaleSince());
}

TEST_F(SessionModelTest, RejectedContextFailsAndDropsTheStoredCopy)
{
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    const Account loaded = *model->account();

    // Unlike the 503 above, a 401 is a refusal: the phase becomes failed and the cache file is
    // deleted, while the account already in memory stays readable.
    world.apiOverride = [](const HttpRequest&) -> std::optional<HttpResponse> {
        return HttpResponse::json(401, R"({"error":"unauthenticated"})");
    };
    runTask(model->refreshAccount());
    EXPECT_EQ(model->phase(), SessionModel::Phase::failed(OrbrinError::unauthenticated()));
    EXPECT_EQ(model->account(), loaded);
    EXPECT_FALSE(QFile::exists(world.cache.filePath(world.userId)));
}

TEST_F(SessionModelTest, SignOutClearsThePersonsStateEvenOffline)
{
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    model->chooseOrganization(*model->account()->org(QStringLiteral("org-b")));
    // The bytes 0x0a and 0x1b reach the server as the lower-case hex text "0a1b". This must run
    // before the API is made to drop requests.
    runTask(model->registerDeviceToken(QByteArray::fromHex("0a1b"), false));
    ASSERT_EQ(world.apiRequests(QStringLiteral("devices")).size(), 1);
    EXPECT_EQ(world.apiRequests(QStringLiteral("devices")).first().json().object().value("token").toString(),
              QStringLiteral("0a1b"));
    int cleared = 0;
    // The callback refers to a local counter, so it is removed right after the sign-out, before
    // that counter goes out of scope.
    const int id = SessionCaches::add([&] { ++cleared; });

    // Both servers drop the connection, so neither the own API nor the logout call can confirm
    // anything, and the local state must still be cleared.
    world.apiOverride = [](const HttpRequest&) -> std::optional<HttpResponse> { return HttpResponse::dropped(); };
    world.supabase.failNext(QStringLiteral("/auth/v1/logout"), HttpResponse::dropped());
    runTask(model->signOut());
    SessionCaches::remove(id);

    EXPECT_EQ(model->phase().kind, Kind::signedOut);
    EXPECT_FALSE(model->account());
    EXPECT_FALSE(model->currentOrgId());
    EXPECT_FALSE(world.defaults.contains(SessionModel::currentOrgSlugKey));
    EXPECT_FALSE(QFile::exists(world.cache.filePath(world.userId)));
    // The device token outlives the sign-out, unlike the account, the organisation, its slug and
    // the cache file.
    EXPECT_EQ(model->deviceToken(), QByteArray::fromHex("0a1b"));
    EXPECT_GE(cleared, 1);
}

TEST_F(SessionModelTest, SignedOutEventEndsTheSession)
{
    world.storeSession();
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedIn));
    // Signs out through the auth client, past SessionModel::signOut, so the model learns of it
    // only from the event. Hence the wait that follows.
    runTask(model->backend()->supabase().auth().signOut(Supabase::SignOutScope::local));
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    EXPECT_FALSE(model->account());
    // The remembered organisation stays for the next sign-in.
    EXPECT_EQ(model->currentOrgId(), QStringLiteral("org-a"));
}

TEST_F(SessionModelTest, SessionAboutToExpireIsUsedAtLaunch)
{
    // The lifetime applies when a session is issued: the stored one keeps the short value 10, and
    // tokens issued after the reset get 3600.
    world.supabase.accessTokenLifetime = 10;
    world.storeSession();
    world.supabase.accessTokenLifetime = 3600;
    auto model = startedModel();
    EXPECT_TRUE(waitForPhase(*model, Kind::signedIn));
}

TEST_F(SessionModelTest, EqualPhaseWritesNotifyOnce)
{
    auto model = startedModel();
    ASSERT_TRUE(waitForPhase(*model, Kind::signedOut));
    QSignalSpy phases(model.get(), &SessionModel::phaseChanged);
    // A second signed-out event (sign-out while signed out) changes nothing.
    runTask(model->signOut());
    // Keeps the event loop running for 50 ms, so a late notification would still be counted before
    // the check for zero.
    QTest::qWait(50);
    EXPECT_EQ(phases.count(), 0);
}

} // namespace
