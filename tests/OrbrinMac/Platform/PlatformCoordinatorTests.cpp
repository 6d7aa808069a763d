/*
 * Follows the background work of a signed-in session: the timed passes, the clean-up at sign-out,
 * the tray menu and the badges. A test calls start() to bind the coordinator to a state, then
 * changes the session or the measured presence, and advances a manual clock to see which passes
 * run. Session changes arrive as signals from the fake, so their effects can be checked directly
 * afterwards. The tray and window tests build their own PlatformApplication or MainWindow on the
 * same state.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Platform/PlatformApplication.h"
#include "OrbrinMac/Platform/PlatformCoordinator.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "tests/support/ManualClock.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Presence = PlatformCoordinator::Presence;

// Holds a fake session with a real Backend behind it. The presence is not taken from real windows:
// the coordinator asks the callback, which returns `measured`.
class PlatformCoordinatorTest : public ::testing::Test {
protected:
    PlatformCoordinatorTest()
    {
        OrbrinConfig config;
        // A loopback address, so a request made by the backend stays on this machine.
        config.supabaseURL = QUrl("http://127.0.0.1:9");
        config.supabaseAnonKey = "anon";
        config.appURL = QUrl("https://app.orbrin.cz");
        config.urlScheme = "orbrin";
        auto fake = std::make_unique<FakeShellSession>();
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        session->currentBackend = std::make_shared<Backend>(config, std::make_shared<MemorySessionStorage>(),
                                                            nullptr, &clock);
        // The state owns the fake from here on, and `session` remains as a plain pointer into it.
        state = std::make_unique<AppState>(std::move(fake), config, std::nullopt, &defaults, &clock);
        coordinator.setMeasure([this] { return measured; });
    }
    void signIn()
    {
        session->currentOrg = session->currentAccount->orgs[0];
        session->setPhase(ShellSession::Phase::signedIn);
    }

    QTemporaryDir dir;
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
    // Comes after the settings, the clock and the state, so it is destroyed before the objects it
    // works with.
    PlatformCoordinator coordinator {&defaults, &clock};
    Presence measured = Presence::front;
};

TEST_F(PlatformCoordinatorTest, LoopPaceFollowsThePresence)
{
    coordinator.start(*state);
    EXPECT_EQ(coordinator.passes(), 0) << "passes before sign-in do nothing";
    signIn();
    // In front, the pace is one pass every 60 s: one after the first minute and two after the
    // second.
    clock.advance(60s);
    EXPECT_EQ(coordinator.passes(), 1);
    clock.advance(60s);
    EXPECT_EQ(coordinator.passes(), 2);

    // Behind other applications: no pass at once, then every 120 s.
    measured = Presence::behind;
    coordinator.updatePresence();
    EXPECT_EQ(coordinator.passes(), 2);
    // Sixty seconds would have been enough in front. Behind, the first minute brings nothing and
    // the second completes the 120 s.
    clock.advance(60s);
    EXPECT_EQ(coordinator.passes(), 2);
    clock.advance(60s);
    EXPECT_EQ(coordinator.passes(), 3);

    // Asleep: no passes; waking runs one at once.
    coordinator.setSleeping(true);
    EXPECT_EQ(coordinator.presence(), Presence::asleep);
    clock.advance(900s);
    EXPECT_EQ(coordinator.passes(), 3);
    // Set before waking, so the coordinator finds itself hidden when it measures again. The pass
    // at waking is the fourth, and the next follows after 300 s: none at 299 s, the fifth one
    // second later.
    measured = Presence::hidden;
    coordinator.setSleeping(false);
    EXPECT_EQ(coordinator.passes(), 4);
    clock.advance(299s);
    EXPECT_EQ(coordinator.passes(), 4);
    clock.advance(1s);
    EXPECT_EQ(coordinator.passes(), 5);

    // Back in front: a pass at once.
    measured = Presence::front;
    coordinator.updatePresence();
    EXPECT_EQ(coordinator.passes(), 6);
}

TEST_F(PlatformCoordinatorTest, OnlyTheFirstStartBinds)
{
    // A second state with a session of its own and a configuration problem. Had the later start()
    // replaced the first binding, the sign-in below would go unnoticed and neither key would be
    // written.
    auto other = std::make_unique<AppState>(std::make_unique<FakeShellSession>(), std::nullopt,
                                            OrbrinConfig::Problem::missing("OrbrinSupabaseHost"), &defaults, &clock);
    coordinator.start(*state);
    coordinator.start(*other);
    signIn();
    EXPECT_TRUE(defaults.value(PlatformCoordinator::signedInKey).toBool()) << "the first state's session is followed";
    EXPECT_EQ(defaults.value(PlatformCoordinator::lastOrgNameKey).toString(), QStringLiteral("Acme"));
}

TEST_F(PlatformCoordinatorTest, SignOutClearsWhatIsPersonal)
{
    coordinator.start(*state);
    signIn();
    state->navigator().loadTabs("org-acme", *session->currentAccount);
    state->navigator().openTab(Destination::Kind::chat);
    state->navigator().saveTabs();
    // Two kinds of settings are set up on purpose: keys beginning with "personal." go at sign-out,
    // while the theme belongs to the device and must survive.
    defaults.setValue("personal.draft.review", "notes");
    defaults.setValue("orbrin.theme", "dark");
    state->badges().setInbox(5);
    state->badges().setChat(2);
    RunningTimer timer;
    timer.id = "t1";
    coordinator.timer().apply(timer);

    session->signOut();
    EXPECT_FALSE(defaults.value(PlatformCoordinator::signedInKey).toBool());
    EXPECT_FALSE(defaults.contains(PlatformCoordinator::lastOrgNameKey));
    EXPECT_FALSE(defaults.contains(Navigator::tabsKey));
    EXPECT_FALSE(defaults.contains("personal.draft.review"));
    EXPECT_EQ(defaults.value("orbrin.theme").toString(), QStringLiteral("dark"));
    EXPECT_EQ(state->navigator().tabs().size(), 1);
    EXPECT_EQ(state->badges().inbox(), 0);
    EXPECT_EQ(state->badges().chat(), 0);
    EXPECT_FALSE(coordinator.timer().running());

    // The same phase reported again runs nothing again.
    defaults.setValue("personal.draft.other", "x");
    // The clean-up hangs on a change of phase, not on the signal itself. If it ran again here, it
    // would remove the draft that was just written.
    emit session->changed();
    EXPECT_TRUE(defaults.contains("personal.draft.other"));
}

TEST_F(PlatformCoordinatorTest, TrayMenuFollowsSessionBadgesAndTimer)
{
    // This object has a coordinator of its own, apart from the fixture's, so the timer further
    // down is applied through platform.coordinator().
    PlatformApplication platform(*state, &defaults, &clock);
    QMenu menu;
    platform.fillTrayMenu(menu);
    EXPECT_TRUE(menu.actions().isEmpty()) << "signed out: no items";

    signIn();
    // The same menu is filled again and again. Each call replaces the old actions; if it only
    // added to them, index 1 would still show the inbox without its count after the next call.
    platform.fillTrayMenu(menu);
    ASSERT_EQ(menu.actions().size(), 2);
    const QString inbox = menu.actions()[1]->text();
    state->badges().setInbox(3);
    platform.fillTrayMenu(menu);
    EXPECT_EQ(menu.actions()[1]->text(), inbox + " (3)");

    RunningTimer timer;
    timer.id = "t1";
    // The start lies 2 h 5 min 59 s, or 7,559 s, before the clock's current time. Seconds are
    // dropped and not rounded, so the menu shows 2:05.
    timer.startedAt = Instant::fromDateTime(clock.now().addSecs(-(2 * 3600 + 5 * 60 + 59)));
    timer.spaceName = "Design";
    platform.coordinator().timer().apply(timer);
    platform.fillTrayMenu(menu);
    // The two usual items are followed by a separator at index 2, the running timer at index 3 and
    // one more action.
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_TRUE(menu.actions()[2]->isSeparator());
    EXPECT_TRUE(menu.actions()[3]->text().contains("Design"));
    EXPECT_TRUE(menu.actions()[3]->text().contains("2:05"));
    menu.actions()[3]->trigger();
    EXPECT_EQ(state->navigator().currentDestination(), Destination(Destination::Kind::time));
}

TEST(PlatformTrayTimer, NameAndElapsedTime)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    // `startedBefore` is in seconds before `now`, and a negative number puts the start in the
    // future.
    struct Case {
        std::optional<QString> task, space;
        qint64 startedBefore;
        QString name, elapsed;
    };
    // The task title wins over the space name, and with neither the name is empty. 3,660 s give
    // 1:01 and 36,000 s give 10:00, so hours are not padded. A start 120 s ahead shows 0:00 and
    // not a negative time.
    const Case cases[] = {
        {"Logo", "Design", 59, "Logo", "0:00"},
        {std::nullopt, "Design", 3600 + 60, "Design", "1:01"},
        {std::nullopt, std::nullopt, 36000, "", "10:00"},
        {"Logo", std::nullopt, -120, "Logo", "0:00"},
    };
    for (const Case& c : cases) {
        RunningTimer timer;
        timer.taskTitle = c.task;
        timer.spaceName = c.space;
        timer.startedAt = Instant::fromDateTime(now.addSecs(-c.startedBefore));
        EXPECT_EQ(PlatformApplication::timerName(timer), c.name);
        EXPECT_EQ(PlatformApplication::elapsedText(timer, now), c.elapsed) << c.startedBefore;
    }
}

} // namespace

namespace {

TEST_F(PlatformCoordinatorTest, MainWindowRefreshesBadgesForcedOnOpeningAndOnRefresh)
{
    int loads = 0;
    // Counts its calls and returns without waiting for anything, so the results can be read
    // without running the event loop.
    BadgesModel::Load count = [&loads](Workplace) -> QCoro::Task<std::optional<qint64>> {
        ++loads;
        co_return 1;
    };
    // Only the first source, the inbox, gets a loader; the other two stay empty, so `loads` counts
    // inbox loads alone.
    state->badges().setSources({count, nullptr, nullptr});
    signIn();
    MainWindow window({state.get(), &state->navigator(), session}, &defaults);
    EXPECT_EQ(loads, 1) << "restoring the tabs is followed by a forced refresh";
    EXPECT_EQ(state->badges().inbox(), 1);
    // The clock has not moved since the first load, so this one happens only because a refresh by
    // hand ignores the minimum interval.
    state->navigator().refresh();
    EXPECT_EQ(loads, 2) << "a refresh by hand loads again within the minute";
    state->navigator().openTab(Destination::Kind::chat);
    EXPECT_EQ(loads, 2) << "other navigator changes load nothing";
}

} // namespace
