/*
 * Runs the session and onboarding repositories against a local HTTP server whose answers are
 * queued before each call. The session tests follow an answer from the request into an Account and
 * a file in the cache, then show which failures fall back to that file, which leave it alone and
 * which delete it. The onboarding tests check the request bodies sent and how answers and errors
 * turn into results or problems. An answer has to be enqueued before the call that consumes it.
 */
#include "OrbrinCore/Session/SessionRepository.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/OnboardingRepository.h"
#include "tests/OrbrinCore/SignedInBackend.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// The user of signedInBackend, in lower case.
const QString user = QStringLiteral("5f0c6a2e-1b7d-4e0a-9c39-2d8f5b0e7a11");

// Builds a session answer in which several values are deliberately outside what the client knows:
// the colour Blue with a capital, the accent pink, week start 6, workday start 1500, the role
// guest and a repeated permission. Even ok is false. The load must still succeed, so these values
// show the fallbacks at work. Both placeholders are filled by one arg call, so text inserted for
// the first is not searched for the second.
QByteArray context(const QString& userId, const QString& readAt = QStringLiteral("2027-01-15T09:30:00.000Z"))
{
    return QStringLiteral(R"({"ok":false,"userId":"%1","email":"jana@example.com","extra":1,
        "profile":{"avatarColor":"Blue","locale":"cs","timezone":"Europe/Prague","accent":"pink","weekStart":6,
                   "skipWeekends":true,"workdayStarts":1500,"workdayEnds":1080},
        "orgs":[{"id":"o1","name":"Alfa","slug":"alfa","brandColor":"#000","role":"guest","agency":false,
                 "modules":["time"],"permissions":["a","a"],
                 "capabilities":{"staff":true,"agencyTools":false,"orgAdmin":false,"canInvite":false,
                   "canFinances":false,"canCreateSpace":false,"canCreateProject":false,"company":false,
                   "seesMoney":false,"invoicing":false,"workTime":false,"canUnbill":false,"crm":true,
                   "reportsProfit":false,"reportsDeals":false},
                 "navigation":{"modules":["tasks"],"apps":[{"key":"crm","modules":["deals"]}]}}],
        "spaces":[{"id":"s1","orgId":"o1","name":"S","slug":"s","kind":"shared","roles":[],"isStaff":true,
                   "archived":false,"permissions":[]}],
        "readAt":"%2"})")
        .arg(userId, readAt)
        .toUtf8();
}

class SessionRepositoryTest : public ::testing::Test {
protected:
    // Order matters, as members are initialised from top to bottom: the backend needs server and
    // network, the cache needs dir, and the repository needs backend and cache. Each test gets a
    // new fixture and so starts with an empty temporary folder.
    TestHttpServer server;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend = signedInBackend(server, &network);
    QTemporaryDir dir;
    SessionContextCache cache {dir.filePath(QStringLiteral("Session"))};
    SessionRepository repository {*backend, cache};
};

TEST_F(SessionRepositoryTest, FreshAnswerBecomesTheAccountAndIsStored)
{
    // The answer's id differs only in letter case.
    server.enqueue(HttpResponse::json(200, context(user.toUpper())));
    const auto loaded = runTask(repository.load(user));
    // An empty staleSince marks a result that came from the server and not from the stored copy.
    EXPECT_FALSE(loaded.staleSince);
    const Account& a = loaded.account;
    // Unknown values fall back one by one and do not fail the load: Blue becomes neutral, pink
    // becomes blue, week start 6 becomes 1 and workday start 1500 becomes 540, while the end,
    // 1080, is kept.
    EXPECT_EQ(a.profile.avatarColor, QStringLiteral("neutral"));
    EXPECT_EQ(a.profile.accent, Accent::blue);
    EXPECT_EQ(a.profile.weekStart, 1);
    EXPECT_EQ(a.profile.workingHours.starts, 540);
    EXPECT_EQ(a.profile.workingHours.ends, 1080);
    ASSERT_EQ(a.orgs.size(), 1);
    // An unknown role such as guest leaves the role empty; the organisation itself stays in the
    // list.
    EXPECT_FALSE(a.orgs[0].role);
    EXPECT_EQ(a.orgs[0].permissions, QSet<QString> {QStringLiteral("a")});
    EXPECT_TRUE(a.orgs[0].capabilities.crm);
    EXPECT_EQ(a.orgs[0].navigation.apps[0].key, QStringLiteral("crm"));
    EXPECT_EQ(a.spaces[0].kind, SpaceKind::internal);
    EXPECT_EQ(server.lastRequest().body, QByteArray("{}"));
    EXPECT_TRUE(QFile::exists(cache.filePath(user)));
}

TEST_F(SessionRepositoryTest, FailuresAndTheStoredCopy)
{
    // A good load first puts the copy on disk that the cases below fall back to.
    server.enqueue(HttpResponse::json(200, context(user)));
    runTask(repository.load(user));

    struct Case {
        HttpResponse answer;
        bool servesCopy;
        bool keepsCopy;
    };
    // The cases share one copy, so the 401, which deletes it, has to come last. A 503 is answered
    // from the copy. A 404 and a 200 without the session fields both throw but leave the file in
    // place for a later load.
    const QList<Case> cases {
        {HttpResponse::json(503, "{}"), true, true},
        {HttpResponse::json(404, R"({"error":"not_found"})"), false, true},
        {HttpResponse::json(200, "{\"ok\":true}"), false, true},
        {HttpResponse::json(401, R"({"error":"unauthenticated"})"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.status);
        server.enqueue(c.answer);
        if (c.servesCopy) {
            const auto loaded = runTask(repository.load(user));
            // The time is the readAt inside the stored answer, 2027-01-15 09:30 UTC, not the time
            // at which the file was written.
            EXPECT_EQ(loaded.staleSince,
                      Instant::fromDateTime(QDateTime(QDate(2027, 1, 15), QTime(9, 30), Qt::UTC)));
        } else {
            EXPECT_ANY_THROW(runTask(repository.load(user)));
        }
        EXPECT_EQ(QFile::exists(cache.filePath(user)), c.keepsCopy);
    }
}

TEST_F(SessionRepositoryTest, AnotherUsersAnswerFailsAndDropsTheCopy)
{
    server.enqueue(HttpResponse::json(200, context(user)));
    runTask(repository.load(user));
    // A well-formed 200 for a different user id counts as being signed out: the load throws
    // unauthenticated although a copy for the right user exists, and that copy is removed.
    server.enqueue(HttpResponse::json(200, context(QStringLiteral("someone-else"))));
    try {
        runTask(repository.load(user));
        // Reached if load returns normally; FAIL also leaves the test, so the file check below is
        // skipped then.
        FAIL();
    } catch (const OrbrinError& error) {
        EXPECT_EQ(error, OrbrinError::unauthenticated());
    }
    EXPECT_FALSE(QFile::exists(cache.filePath(user)));
}

TEST_F(SessionRepositoryTest, UnreadableCopyGivesTheRequestsErrorAndUnparsedReadAtIsDistantPast)
{
    // This test writes to the cache directly, with no load before it, so it makes the folder
    // first.
    QDir().mkpath(cache.folder());
    ASSERT_TRUE(cache.write(user, "not json"));
    server.enqueue(HttpResponse::json(500, "{}"));
    // When the copy can't be parsed, the caller gets the failure of the request and no parsing
    // error. The file is left where it is.
    EXPECT_THROW(runTask(repository.load(user)), MobileAPI::Failure);
    EXPECT_TRUE(QFile::exists(cache.filePath(user)));

    // Here the copy is valid apart from its readAt. It is still served, with distantPast standing
    // in for the time that can't be parsed.
    ASSERT_TRUE(cache.write(user, context(user, QStringLiteral("yesterday"))));
    server.enqueue(HttpResponse::json(500, "{}"));
    EXPECT_EQ(runTask(repository.load(user)).staleSince, SessionRepository::distantPast);
}

TEST(SessionContextCacheTest, FileNames)
{
    const SessionContextCache cache(QStringLiteral("/tmp/c"));
    // The id is lowered and loses its slash and dot, while digits and hyphens stay: AB/c.D-1 gives
    // abcd-1. The slash therefore can't lead into another folder. An id with nothing left after
    // this still yields a file name.
    EXPECT_EQ(cache.filePath(QStringLiteral("AB/c.D-1")), QStringLiteral("/tmp/c/context-abcd-1.json"));
    EXPECT_EQ(cache.filePath(QStringLiteral("./!")), QStringLiteral("/tmp/c/context-.json"));
}

class OnboardingRepositoryTest : public ::testing::Test {
protected:
    TestHttpServer server;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend = signedInBackend(server, &network);
    OnboardingRepository repository {*backend};
};

// Queues one answer per call, so every lastRequest check refers to the call just above it.
TEST_F(OnboardingRepositoryTest, CallsAndAnswers)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"invitations":[]})"));
    const auto start = runTask(repository.start());
    // A missing email is an empty optional and not a decoding error.
    EXPECT_FALSE(start.email);
    EXPECT_TRUE(start.invitations.isEmpty());

    server.enqueue(HttpResponse::json(200, R"({"ok":true,"orgSlug":"alfa"})"));
    EXPECT_EQ(runTask(repository.join(QStringLiteral("inv-1"))), QStringLiteral("alfa"));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/onboarding/join"));
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"invitationId", "inv-1"}}));

    server.enqueue(HttpResponse::json(200, R"({"ok":true,"orgSlug":"beta"})"));
    EXPECT_EQ(runTask(repository.accept(QStringLiteral("tok"))), QStringLiteral("beta"));
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"token", "tok"}}));

    // When the checklist does not apply, the page carries a reason in place of the steps.
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"applies":false,"reason":"managers"})"));
    const auto page = runTask(repository.checklist(QStringLiteral("alfa")));
    EXPECT_EQ(page.reason, OnboardingRepository::ChecklistPage::Reason::managers);
    EXPECT_FALSE(page.checklist);

    // The ok flag isn't what decides here: with status 200 and ok false the call still returns
    // without throwing.
    server.enqueue(HttpResponse::json(200, R"({"ok":false})"));
    runTask(repository.dismissChecklist(QStringLiteral("o1"), false));
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"orgId", "o1"}, {"dismissed", false}}));
}

TEST_F(OnboardingRepositoryTest, ChecklistDropsUnknownSteps)
{
    // The step called future is unknown and gets skipped without failing the page. The two known
    // steps keep their order, so addCompany moves from index 2 to index 1.
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"applies":true,"checklist":{"orgId":"o","orgSlug":"s",
        "dismissed":false,"steps":[{"key":"addTask","done":true,"href":"/t"},{"key":"future","done":false,"href":"/f"},
        {"key":"addCompany","done":false,"href":"/c"}]}})"));
    const auto page = runTask(repository.checklist(QStringLiteral("s")));
    ASSERT_TRUE(page.checklist);
    ASSERT_EQ(page.checklist->steps.size(), 2);
    EXPECT_EQ(page.checklist->steps[0].key, GettingStartedStepKey::addTask);
    EXPECT_EQ(page.checklist->steps[1].key, GettingStartedStepKey::addCompany);
}

TEST_F(OnboardingRepositoryTest, CreateFailuresBecomeProblems)
{
    using K = OnboardingProblem::Kind;
    struct Case {
        HttpResponse answer;
        K expected;
    };
    // The status decides together with the error code: slug_taken means slugTaken with a 409 but
    // invalid with a 400. A 200 holding just ok and orgSlug isn't enough for create and ends as
    // failed.
    for (const auto& c : {Case {HttpResponse::json(409, R"({"error":"slug_taken"})"), K::slugTaken},
                          Case {HttpResponse::json(400, R"({"error":"slug_taken"})"), K::invalid},
                          Case {HttpResponse::json(200, R"({"ok":true,"orgSlug":"a"})"), K::failed}}) {
        server.enqueue(c.answer);
        try {
            runTask(repository.create({OnboardingPack::agency, QStringLiteral("A"), QStringLiteral("A"),
                                       QStringLiteral("cs")}));
            // ADD_FAILURE records the miss and carries on, unlike FAIL, so the remaining cases
            // still run.
            ADD_FAILURE() << "create succeeded";
        } catch (const OnboardingProblem& problem) {
            EXPECT_EQ(problem.kind(), c.expected);
        }
    }
}

} // namespace
