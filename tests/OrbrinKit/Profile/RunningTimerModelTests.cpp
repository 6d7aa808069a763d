/*
 * Checks a model that shows the running work timer and can stop it, using a local HTTP server that
 * hands out queued answers. refresh() takes a workplace and asks for the timer only if the
 * organisation has the time module; stop() then acts on the timer that refresh() found. Each
 * request uses up one queued answer, so a test must queue them in the order of its calls.
 */
#include "OrbrinKit/Profile/RunningTimerModel.h"

#include "tests/OrbrinCore/SignedInBackend.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

class RunningTimerModelTest : public ::testing::Test {
protected:
    TestHttpServer server;
    QNetworkAccessManager network;
    RunningTimerModel model;

    // Builds a staff member's client space in organisation o1. The flag decides whether the
    // organisation lists the "time" module, on which every request of the model depends.
    Workplace workplace(bool timeModule)
    {
        Workplace w;
        w.backend = signedInBackend(server, &network);
        w.org.id = QStringLiteral("o1");
        if (timeModule)
            w.org.modules = {QStringLiteral("time")};
        w.account.orgs = {w.org};
        Space space;
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o1");
        space.kind = SpaceKind::client;
        space.isStaff = true;
        w.account.spaces = {space};
        return w;
    }

    static QByteArray runningAnswer()
    {
        return R"({"ok":true,"running":{"id":"t1","startedAt":"2027-01-15T09:00:00.000Z","workspaceId":"s1",
            "taskTitle":"Návrh"}})";
    }
};

TEST_F(RunningTimerModelTest, WithoutTimeTrackingNothingIsAsked)
{
    // Having nothing to ask counts as a successful refresh, so the result is true although no
    // request went out.
    EXPECT_TRUE(runTask(model.refresh(workplace(false))));
    EXPECT_FALSE(model.tracksTimer());
    EXPECT_FALSE(model.running());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(RunningTimerModelTest, RefreshShowsTheTimerAndAFailureKeepsIt)
{
    const Workplace w = workplace(true);
    server.enqueue(HttpResponse::json(200, runningAnswer()));
    EXPECT_TRUE(runTask(model.refresh(w)));
    ASSERT_TRUE(model.running());
    EXPECT_EQ(model.running()->taskTitle, QStringLiteral("Návrh"));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/work/time/running"));

    QSignalSpy spy(&model, &RunningTimerModel::changed);
    server.enqueue(HttpResponse::json(200, runningAnswer()));
    EXPECT_TRUE(runTask(model.refresh(w)));
    // Only the workplace notified.
    EXPECT_EQ(spy.count(), 1);

    // A failed refresh is told only by its result: the timer shown before stays and no error is
    // set.
    server.enqueue(HttpResponse::json(500, "{}"));
    EXPECT_FALSE(runTask(model.refresh(w)));
    EXPECT_TRUE(model.running());
    EXPECT_FALSE(model.error());
}

TEST_F(RunningTimerModelTest, StopOutcomes)
{
    // Without a running timer stop() sends nothing.
    runTask(model.stop());
    EXPECT_EQ(server.requestCount(), 0);

    const Workplace w = workplace(true);
    struct Case {
        QByteArray answer;
        std::optional<qint64> expected;
    };
    // lastStopped() is an optional inside an optional. The outer one says that a stop took place,
    // the inner one holds the minutes. A discarded entry gives an empty inner value even though
    // the answer says 25, while a kept entry of 0 minutes gives 0.
    for (const auto& c : {Case {R"({"ok":true,"minutes":25,"discarded":true})", std::nullopt},
                          Case {R"({"ok":true,"minutes":0,"discarded":false})", qint64(0)}}) {
        server.enqueue(HttpResponse::json(200, runningAnswer()));
        runTask(model.refresh(w));
        server.enqueue(HttpResponse::json(200, c.answer));
        runTask(model.stop());
        ASSERT_TRUE(model.lastStopped());
        EXPECT_EQ(*model.lastStopped(), c.expected);
        EXPECT_FALSE(model.running());
        EXPECT_FALSE(model.busy());
    }
    EXPECT_EQ(model.stops(), 2);

    server.enqueue(HttpResponse::json(200, runningAnswer()));
    runTask(model.refresh(w));
    server.enqueue(HttpResponse::json(403, R"({"error":"forbidden"})"));
    // A refused stop keeps the timer, sets the error and does not raise the count of stops.
    runTask(model.stop());
    EXPECT_EQ(model.error(), OrbrinError::forbidden());
    EXPECT_TRUE(model.running());
    EXPECT_EQ(model.stops(), 2);
}

} // namespace
