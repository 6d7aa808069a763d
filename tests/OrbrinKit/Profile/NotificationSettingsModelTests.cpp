/*
 * Checks a notification settings model against a fake Supabase server and a clock that the test
 * moves by hand. The fixture signs in from a stored session and builds the model from that
 * session's backend, account and organisation. Edits change the model at once and reach the
 * profiles row later as a PATCH, either when 600 ms have passed without another edit or when
 * flush() is run. The tests therefore count PATCH requests as well as looking at the model,
 * because a correct screen does not prove that the right number of saves was sent.
 */
#include "OrbrinKit/Profile/NotificationSettingsModel.h"

#include "OrbrinKit/Session/SessionModel.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace TestSupport;
using Kind = SessionModel::PhaseKind;
using std::chrono::milliseconds;
using C = NotificationCategory;
using Ch = NotificationChannel;

namespace {

class NotificationSettingsModelTest : public ::testing::Test {
protected:
    SessionWorld world;
    std::unique_ptr<SessionModel> session;
    std::unique_ptr<NotificationSettingsModel> model;

    void SetUp() override
    {
        // The row has no email_activity key, so finding one after a save proves that the save
        // wrote it.
        world.supabase.setTable(QStringLiteral("profiles"),
                                QJsonArray {QJsonObject {{"id", world.userId},
                                                         {"notification_prefs", QJsonObject {}},
                                                         {"email_digest", false}}});
        world.storeSession();
        session = world.makeModel(world.makeBackend());
        session->startListening();
        ASSERT_TRUE(waitForPhase(*session, Kind::signedIn));
        // Must come after the wait for signedIn, because both the account and the current
        // organisation are dereferenced here.
        model = std::make_unique<NotificationSettingsModel>(
            Workplace {session->backend(), *session->account(), *session->currentOrganization()});
    }

    qsizetype profileWrites() const
    {
        qsizetype n = 0;
        // The const_cast lets this const helper reach server(). Only PATCH requests count, so
        // reads of the same path do not disturb the number.
        for (const auto& r : const_cast<FakeSupabase&>(world.supabase).server().requests())
            if (r.method == "PATCH" && r.path == QLatin1String("/rest/v1/profiles"))
                ++n;
        return n;
    }

    bool waitSaved() { return QTest::qWaitFor([&] { return !model->saving() && !model->isSavePending(); }, 5000); }
};

TEST_F(NotificationSettingsModelTest, ChangesBeforeLoadAreNotSaved)
{
    const bool before = model->isOn(C::mentions, Ch::email);
    // A set() before load() is dropped: no edit is counted, and the switch still has its first
    // value once the empty stored preferences are loaded.
    model->set(C::mentions, Ch::email, !before);
    EXPECT_EQ(model->edits(), 0);
    EXPECT_FALSE(model->hasUnsavedChanges());
    runTask(model->load());
    EXPECT_TRUE(model->loaded());
    EXPECT_EQ(model->isOn(C::mentions, Ch::email), before);
    world.clock.advance(milliseconds(1000));
    EXPECT_EQ(profileWrites(), 0);
}

TEST_F(NotificationSettingsModelTest, BurstOfChangesIsOneSaveAfterTheLast)
{
    runTask(model->load());
    const bool on = model->isOn(C::comments, Ch::push);
    model->set(C::comments, Ch::push, !on);
    world.clock.advance(milliseconds(200));
    model->set(C::assigned, Ch::email, !model->isOn(C::assigned, Ch::email));
    world.clock.advance(milliseconds(200));
    model->set(C::reminders, Ch::inApp, !model->isOn(C::reminders, Ch::inApp));
    EXPECT_EQ(model->edits(), 3);
    // The edits fall at 0, 200 and 400 ms, and each one restarts the wait. At 999 ms only 599 ms
    // have passed since the last edit, so nothing is sent; the next millisecond completes 600 and
    // releases one save for all three.
    world.clock.advance(milliseconds(599));
    EXPECT_EQ(profileWrites(), 0);
    world.clock.advance(milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return profileWrites() == 1 && !model->saving(); }, 5000));
    EXPECT_FALSE(model->hasUnsavedChanges());
    const QJsonObject row = world.supabase.table(QStringLiteral("profiles")).first().toObject();
    EXPECT_TRUE(row.value("notification_prefs").isObject());
    EXPECT_TRUE(row.contains("email_activity"));
}

TEST_F(NotificationSettingsModelTest, ToggleBackSendsNothingAndDigestInAppIsNoCell)
{
    runTask(model->load());
    const bool on = model->isOn(C::mentions, Ch::push);
    model->set(C::mentions, Ch::push, !on);
    // edits() counts both steps, while hasUnsavedChanges() compares with the stored settings and
    // so is false again.
    model->set(C::mentions, Ch::push, on);
    EXPECT_EQ(model->edits(), 2);
    EXPECT_FALSE(model->hasUnsavedChanges());
    // The digest has no in-app switch, so the call neither counts as an edit nor turns anything
    // on.
    model->set(C::digest, Ch::inApp, true);
    EXPECT_EQ(model->edits(), 2);
    EXPECT_FALSE(model->isOn(C::digest, Ch::inApp));
    world.clock.advance(milliseconds(700));
    // Runs the event loop for a moment, so that a request sent by mistake would reach the server
    // before the count.
    QTest::qWait(50);
    EXPECT_EQ(profileWrites(), 0);
}

TEST_F(NotificationSettingsModelTest, FlushSavesAtOnceAndAFailedSaveRevertsTheScreen)
{
    runTask(model->load());
    // With nothing to save, flush() sends no request.
    runTask(model->flush());
    EXPECT_EQ(profileWrites(), 0);

    model->set(C::mentions, Ch::email, !model->isOn(C::mentions, Ch::email));
    runTask(model->flush());
    EXPECT_EQ(profileWrites(), 1);
    // The delay of the flushed edit runs out here and must not send the same change a second time.
    world.clock.advance(milliseconds(700));
    EXPECT_EQ(profileWrites(), 1);

    const NotificationSettings stored = model->settings();
    world.supabase.failNext(QStringLiteral("/rest/v1/profiles"), HttpResponse::json(503, R"({"message":"down"})"));
    model->set(C::other, Ch::push, !model->isOn(C::other, Ch::push));
    // Taken after set(), because a failed save restores the settings but does not take back the
    // edit count.
    const int edits = model->edits();
    runTask(model->flush());
    EXPECT_TRUE(model->error());
    EXPECT_EQ(model->settings(), stored);
    EXPECT_EQ(model->edits(), edits);
    EXPECT_FALSE(model->saving());
}

TEST_F(NotificationSettingsModelTest, VisibleModulesFollowTheOrganisation)
{
    // The organisation of the fixture has "time" and "deals".
    EXPECT_EQ(model->visibleModules(),
              (QList<NotifyModule> {NotifyModule::tasks, NotifyModule::calendar, NotifyModule::chat,
                                    NotifyModule::spaces, NotifyModule::reports, NotifyModule::deals,
                                    NotifyModule::time}));
}

} // namespace
