/*
 * Checks the account security models: enrolling a second factor, listing and ending sessions,
 * changing the password, removing a factor and signing out other devices. Each test signs in from
 * a stored session, puts factors, sessions or organisation rules straight into the fake Supabase
 * server, runs one model call at a time to its end, and then reads both the model's answer and the
 * server's state. Many calls are meant to be refused, so the tests also check which rule answers
 * first and that a refusal leaves no trace.
 */
#include "OrbrinKit/Profile/SecurityModel.h"
#include "OrbrinKit/Profile/TwoFactorEnrollmentModel.h"

#include "OrbrinKit/Session/SessionModel.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;

namespace {

class SecurityModelsTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;

    void SetUp() override
    {
        world.supabase.setTable(QStringLiteral("profiles"),
                                QJsonArray {QJsonObject {{"id", world.userId},
                                                         {"password_changed_at", "2027-01-02T08:00:00Z"}}});
        world.storeSession();
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
    }

    // The server's own record of the user, not a copy. Tests use it to plant factors beforehand
    // and to see what a call really changed. The pointer is dereferenced unchecked, so the user
    // must exist.
    FakeSupabase::User& user() { return *world.supabase.user(world.userId); }
};

TEST_F(SecurityModelsTest, EnrolmentMakesVerifiesAndCleansUp)
{
    // A factor left over from an abandoned enrolment.
    FakeSupabase::Factor stale {QStringLiteral("stale"), QStringLiteral("old")};
    stale.status = QStringLiteral("unverified");
    user().factors.push_back(stale);

    TwoFactorEnrollmentModel model(session.get(), QStringLiteral("Mac"));
    runTask(model.start());
    ASSERT_TRUE(model.enrollment());
    EXPECT_FALSE(model.problem());
    // One factor, not two: start() removed the unverified leftover before it made the new one.
    EXPECT_EQ(user().factors.size(), 1);
    // The factor is named after the device given to the constructor plus the date and minute,
    // which keeps factors of the same device apart.
    EXPECT_EQ(user().factors.first().friendlyName, QStringLiteral("Mac · 2027-01-15 10:00"));
    EXPECT_FALSE(model.enrollment()->secret.isEmpty());

    // The space is ignored, so this counts as a full six-digit code; it is merely the wrong one.
    model.setCode(QStringLiteral("111 111"));
    ASSERT_TRUE(model.canVerify());
    runTask(model.verify());
    EXPECT_EQ(model.problem(), TwoFactorEnrollmentModel::Problem::codeWrong);
    // A wrong code empties the field but keeps the enrolment, so the user can try again with the
    // same secret.
    EXPECT_TRUE(model.code().isEmpty());
    EXPECT_TRUE(model.enrollment());

    // Everything but digits is dropped: "12x3 456" becomes 123456, the code that the fake server
    // accepts.
    model.setCode(QStringLiteral("12x3 456"));
    runTask(model.verify());
    EXPECT_TRUE(model.finished());
    EXPECT_EQ(user().factors.first().status, QStringLiteral("verified"));
    // Once the factor is verified, cancel() has nothing half-made to clean up and must not delete
    // it.
    runTask(model.cancel());
    EXPECT_EQ(user().factors.size(), 1);
}

TEST_F(SecurityModelsTest, EnrolmentRefusedWithFiveFactorsAndCancelRemovesTheHalfMadeOne)
{
    // Five factors are the limit. With all five present start() is refused before anything is
    // made; with four it makes the fifth, and cancel() brings the count back to four.
    for (int i = 0; i < 5; ++i)
        user().factors.push_back({QStringLiteral("f%1").arg(i), QStringLiteral("n")});
    TwoFactorEnrollmentModel full(session.get(), QStringLiteral("Mac"));
    runTask(full.start());
    EXPECT_EQ(full.problem(), TwoFactorEnrollmentModel::Problem::tooMany);
    EXPECT_FALSE(full.enrollment());

    user().factors.removeLast();
    TwoFactorEnrollmentModel model(session.get(), QStringLiteral("Mac"));
    runTask(model.start());
    ASSERT_TRUE(model.enrollment());
    EXPECT_EQ(user().factors.size(), 5);
    runTask(model.cancel());
    EXPECT_EQ(user().factors.size(), 4);
}

TEST_F(SecurityModelsTest, OverviewAndSessions)
{
    world.supabase.setRpc(QStringLiteral("my_sessions"), [](const QJsonObject&, const HttpRequest&) {
        // The raw string needs the js delimiter, because the user agent ends in a bracket followed
        // by a quote, which would close a plain raw string too early. The second session has no
        // user agent and must still be listed.
        return HttpResponse::json(200, R"js([{"id":"old","last_seen_at":"2027-01-01T00:00:00Z",
            "user_agent":"Mozilla/5.0 (Windows NT 10.0)"},{"id":"recent","last_seen_at":"2027-01-10T00:00:00Z"}])js");
    });
    bool ended = false;
    world.supabase.setRpc(QStringLiteral("end_my_session"), [&](const QJsonObject& params, const HttpRequest&) {
        // Only the session "recent" can be ended. For any other id the function answers false,
        // which the model has to turn into notFound.
        ended = params.value("p_session").toString() == QLatin1String("recent");
        return HttpResponse::json(200, ended ? "true" : "false");
    });
    user().factors.push_back({QStringLiteral("f1"), QStringLiteral("Phone")});

    SecurityModel model(session.get());
    runTask(model.load());
    ASSERT_TRUE(model.overview());
    const auto& overview = *model.overview();
    EXPECT_EQ(overview.passwordChangedAt,
              Instant::fromDateTime(QDateTime(QDate(2027, 1, 2), QTime(8, 0), Qt::UTC)));
    EXPECT_TRUE(overview.hasPassword);
    ASSERT_EQ(overview.factors.size(), 1);
    EXPECT_EQ(overview.factors.first().name, QStringLiteral("Phone"));
    ASSERT_TRUE(overview.sessions);
    ASSERT_EQ(overview.sessions->size(), 2);
    // The server sends "old" first; the model puts the session seen last at the front, so 10
    // January comes before 1 January.
    EXPECT_EQ(overview.sessions->first().id, QStringLiteral("recent"));

    runTask(model.endSession(overview.sessions->first()));
    // Checked before the next call, since each call of end_my_session overwrites the flag.
    EXPECT_TRUE(ended);
    EXPECT_EQ(model.notice(), SecurityModel::Notice::sessionEnded);
    // The list is read from the model again rather than through the reference above, as the first
    // session has just been ended. last() is "old", which the server refuses to end.
    runTask(model.endSession(model.overview()->sessions->last()));
    EXPECT_EQ(model.error(), OrbrinError::notFound());
    EXPECT_EQ(model.done(), 1);

    SecurityRepository::DeviceSession mine;
    mine.id = QStringLiteral("this");
    mine.current = true;
    // The session of this device cannot be ended here, so the call changes nothing and done()
    // stays at 1.
    runTask(model.endSession(mine));
    EXPECT_EQ(model.done(), 1);
}

TEST_F(SecurityModelsTest, PasswordChange)
{
    SecurityModel model(session.get());
    struct Case {
        QString newPassword;
        QString confirm;
        SecurityModel::PasswordProblem expected;
    };
    using P = SecurityModel::PasswordProblem;
    // Shows the order of the rules. Nine characters are too short, ten are enough; 73 are too
    // long, and that is reported before the empty confirmation. Letters alone or digits alone lack
    // the mix. Only a password that passes all of this is compared with its confirmation.
    const QList<Case> cases {
        {QStringLiteral("abcdefgh1"), QStringLiteral("abcdefgh1"), P::tooShort},
        {QString(72, QLatin1Char('a')) + QLatin1Char('1'), {}, P::tooLong},
        {QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij"), P::needsMix},
        {QStringLiteral("0123456789"), QStringLiteral("0123456789"), P::needsMix},
        {QStringLiteral("abcdefghi1"), QStringLiteral("abcdefghi2"), P::differ},
    };
    // Noted so that the loop can prove that these rules are checked without asking the server. The
    // current password "x" is wrong as well, yet it is never the reported problem.
    const auto tokenRequests = world.authRequests(QStringLiteral("token")).size();
    for (const auto& c : cases)
        EXPECT_EQ(runTask(model.changePassword(QStringLiteral("x"), c.newPassword, c.confirm)), c.expected);
    EXPECT_EQ(world.authRequests(QStringLiteral("token")).size(), tokenRequests);

    EXPECT_EQ(runTask(model.changePassword(QStringLiteral("wrong"), QStringLiteral("nove-heslo-2"),
                                           QStringLiteral("nove-heslo-2"))),
              P::wrongPassword);
    // The current password is right here, so the refusal is about the new one being equal to it.
    EXPECT_EQ(runTask(model.changePassword(QString::fromLatin1(SessionWorld::password),
                                           QString::fromLatin1(SessionWorld::password),
                                           QString::fromLatin1(SessionWorld::password))),
              P::samePassword);
    const auto heldBefore = session->backend()->supabase().auth().heldAccessToken();
    EXPECT_EQ(runTask(model.changePassword(QString::fromLatin1(SessionWorld::password), QStringLiteral("nove-heslo-2"),
                                           QStringLiteral("nove-heslo-2"))),
              std::nullopt);
    EXPECT_EQ(user().password, QStringLiteral("nove-heslo-2"));
    EXPECT_EQ(model.notice(), SecurityModel::Notice::passwordChanged);
    EXPECT_EQ(model.done(), 1);
    EXPECT_FALSE(model.busy());
    // The signed-in session stays.
    EXPECT_EQ(session->backend()->supabase().auth().heldAccessToken(), heldBefore);
    // Checking the current password must not leave a second session behind on the server.
    EXPECT_EQ(world.supabase.activeSessions(), 1);
}

TEST_F(SecurityModelsTest, RemovingTheLastFactorRespectsTheOrganisation)
{
    user().factors.push_back({QStringLiteral("f1"), QStringLiteral("Phone")});
    world.supabase.setTable(QStringLiteral("organizations"),
                            QJsonArray {QJsonObject {{"id", "org-a"}, {"require_mfa", true}}});
    SecurityModel model(session.get());
    // Only the id is filled in, which is all that removal needs to find the factor.
    const SecurityRepository::Factor factor {QStringLiteral("f1"), {}, {}};
    using P = SecurityModel::RemoveProblem;
    // Five digits cannot be a code, and this is reported even though the organisation would forbid
    // the removal anyway.
    EXPECT_EQ(runTask(model.removeFactor(factor, QStringLiteral("12345"))), P::codeWrong);
    EXPECT_EQ(runTask(model.removeFactor(factor, QStringLiteral("123 456"))), P::requiredByOrg);

    // The same model sees the new rule at its next call, so the requirement is read for each
    // removal and not kept from an earlier one.
    world.supabase.setTable(QStringLiteral("organizations"),
                            QJsonArray {QJsonObject {{"id", "org-a"}, {"require_mfa", false}}});
    // Now that the rule allows removal, a complete but wrong code is what stops it, and the factor
    // stays for the next attempt.
    EXPECT_EQ(runTask(model.removeFactor(factor, QStringLiteral("654321"))), P::codeWrong);
    EXPECT_EQ(runTask(model.removeFactor(factor, QStringLiteral("123 456"))), std::nullopt);
    EXPECT_TRUE(user().factors.isEmpty());
    EXPECT_EQ(model.notice(), SecurityModel::Notice::twoFactorOff);
}

TEST_F(SecurityModelsTest, SignOutOthersKeepsThisDevice)
{
    // Another device of the same account.
    world.supabase.issueSession(world.userId);
    ASSERT_EQ(world.supabase.activeSessions(), 2);
    SecurityModel model(session.get());
    runTask(model.signOutOthers());
    EXPECT_EQ(model.notice(), SecurityModel::Notice::signedOutOthers);
    EXPECT_EQ(world.supabase.activeSessions(), 1);
    // The local session must outlive the call: one session is left on the server and the app does
    // not fall back to the signed-out phase.
    EXPECT_EQ(session->phase().kind, Kind::signedIn);
    EXPECT_FALSE(model.busy());
}

} // namespace
