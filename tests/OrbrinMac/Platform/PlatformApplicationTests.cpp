/*
 * Runs the application layer against a fake session, a manual clock and settings in a temporary
 * directory. Arguments, sign-in, sign-out and quitting go in through PlatformApplication or the
 * session, and the effects are read from AppState, its navigator and the stored settings. Time
 * moves only when a test advances the clock, so the limit on quitting is checked to the
 * millisecond. A separate test covers how the stored theme is read and applied.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Platform/PlatformApplication.h"
#include "OrbrinMac/Platform/PlatformDrafts.h"
#include "OrbrinMac/Shell/RootView.h"
#include "tests/support/ManualClock.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class PlatformApplicationTest : public ::testing::Test {
protected:
    PlatformApplicationTest()
    {
        // AppState takes ownership of the session; the plain pointer kept here is valid only as
        // long as `state` lives.
        auto fake = std::make_unique<FakeShellSession>();
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        OrbrinConfig config;
        config.appURL = QUrl("https://app.orbrin.cz");
        config.urlScheme = "orbrin";
        state = std::make_unique<AppState>(std::move(fake), config, std::nullopt, &defaults, &clock);
        state->setOpenWindowAction([this] { ++fronts; });
        platform = std::make_unique<PlatformApplication>(*state, &defaults, &clock);
    }
    void signIn()
    {
        // The organisation has to be in place before the phase changes, since the phase change is
        // what the listeners act on.
        session->currentOrg = session->currentAccount->orgs[0];
        session->setPhase(ShellSession::Phase::signedIn);
    }

    QTemporaryDir dir;
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
    // Declared after `state`, to which it holds a reference, so it is destroyed first.
    std::unique_ptr<PlatformApplication> platform;
    int fronts = 0;
};

TEST_F(PlatformApplicationTest, ArgumentsOfAnotherLaunch)
{
    platform->handleArguments({});
    EXPECT_EQ(fronts, 1) << "a launch without arguments brings the window forward";
    platform->handleArguments({"orbrin://auth-callback?code=1"});
    EXPECT_EQ(session->callbackURLs.size(), 1);
    platform->handleArguments({"--open", "tasks"});
    // Nobody is signed in yet, so the page is kept as pending instead of being opened.
    EXPECT_EQ(state->pending(), PlatformAction::page(PlatformAction::Page::tasks));
    signIn();
    // One launch may carry several requests: the link opens the inbox and --new-task starts a
    // task. The text is split at the line break, so "back soon" ends up in the details.
    platform->handleArguments({"https://app.orbrin.cz/acme/inbox", "--new-task", "Call\nback soon"});
    EXPECT_EQ(state->navigator().currentDestination(), Destination(Destination::Kind::inbox));
    ASSERT_TRUE(state->navigator().newTask());
    EXPECT_EQ(state->navigator().newTask()->details, QStringLiteral("back soon"));
}

TEST_F(PlatformApplicationTest, SignOutForgetsEveryOrganisationsTabs)
{
    signIn();
    EXPECT_TRUE(defaults.value(RootView::signedInKey).toBool());
    state->navigator().loadTabs("org-acme", *session->currentAccount);
    state->navigator().openTab(Destination::Kind::chat);
    state->navigator().saveTabs();
    ASSERT_TRUE(defaults.contains(Navigator::tabsKey));
    session->signOut();
    EXPECT_FALSE(defaults.contains(Navigator::tabsKey));
    EXPECT_FALSE(defaults.value(RootView::signedInKey).toBool());
    // The tabs are reset in memory as well as removed from the settings, leaving a single one.
    EXPECT_EQ(state->navigator().tabs().size(), 1);
}

// Stands for a saver that needs ten seconds. Cancelling the token ends the sleep with an
// exception, and `stopped` records that this happened.
QCoro::Task<> slowSave(Supabase::Clock* clock, bool* stopped, Supabase::CancelToken token)
{
    try {
        co_await Supabase::sleep(clock, 10s, token);
    } catch (...) {
        *stopped = true;
    }
}

TEST_F(PlatformApplicationTest, QuitSavesTabsAndWaitsForASlowSaverAtMostThreeSeconds)
{
    signIn();
    state->navigator().loadTabs("org-acme", *session->currentAccount);
    state->navigator().go(Destination::Kind::tasks);
    bool stopped = false;
    DraftOnQuit draft([this, &stopped](Supabase::CancelToken t) { return slowSave(&clock, &stopped, t); });
    int terminated = 0;
    platform->quit([&] { ++terminated; });
    // The second request comes while the first is still waiting. It must not lead to a second
    // call, which is why `terminated` ends at 1.
    platform->quit([&] { ++terminated; });
    EXPECT_TRUE(defaults.contains(Navigator::tabsKey)) << "the tabs are saved at once";
    // At 2,999 ms the wait is still on, and one more millisecond reaches the limit of three
    // seconds. The saver would need 10 s, so it is the limit that ends the wait.
    clock.advance(2999ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(terminated, 0);
    clock.advance(1ms);
    // Cancelling the saver and finishing the quit may take more than one round of the event loop.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(terminated, 1);
}

TEST_F(PlatformApplicationTest, WithoutTrayClosingTheLastWindowQuits)
{
    EXPECT_FALSE(platform->keepsRunning());
}

} // namespace

#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Platform/PlatformTheme.h"

namespace {

TEST(PlatformTheme, StoredChoice)
{
    QTemporaryDir dir;
    QSettings defaults(dir.filePath("t.ini"), QSettings::IniFormat);
    EXPECT_EQ(PlatformTheme::storedChoice(defaults), ThemeChoice::system);
    // An unknown value counts the same as no value: both follow the system.
    defaults.setValue(PlatformTheme::themeKey, "sepia");
    EXPECT_EQ(PlatformTheme::storedChoice(defaults), ThemeChoice::system);
    defaults.setValue(PlatformTheme::themeKey, "dark");
    PlatformTheme::applyStoredTheme(defaults);
    EXPECT_EQ(DesignTheme::shared().appearance(), DesignTheme::Appearance::dark);
    // The theme is shared by the process, so the test ends on light and not on dark.
    PlatformTheme::applyTheme(ThemeChoice::light);
    EXPECT_EQ(DesignTheme::shared().appearance(), DesignTheme::Appearance::light);
}

} // namespace
