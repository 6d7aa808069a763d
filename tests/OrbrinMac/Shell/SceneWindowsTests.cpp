/*
 * Checks which windows exist, what they contain and how they are reached. SceneWindows keeps one
 * window per task and one each for the organisation and the general settings, and builds them when
 * they are asked for. The content is a placeholder until a builder is set, or the configuration
 * problem when loading failed. The settings file belongs to the fixture, so two SceneWindows in
 * one test can play two runs of the program. The last test goes through the menu commands instead
 * of calling SceneWindows directly.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Shell/ConfigurationWindow.h"
#include "OrbrinMac/Shell/OrbrinCommands.h"
#include "OrbrinMac/Shell/PlaceholderPage.h"
#include "OrbrinMac/Shell/SceneWindows.h"
#include "tests/support/ManualClock.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A complete configuration, so windows built from it show their content and not a problem.
OrbrinConfig testConfig()
{
    OrbrinConfig c;
    c.supabaseURL = QUrl("https://backend.example");
    c.supabaseAnonKey = "anon";
    c.appURL = QUrl("https://app.orbrin.cz");
    c.urlScheme = "orbrin";
    return c;
}

class SceneWindowsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file lies in a temporary directory of each test, so remembered window sizes do not leak
    // from one test to the next. dir must stay declared before it.
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
};

TEST_F(SceneWindowsTest, OneTaskWindowPerTaskWithThePlaceholderPage)
{
    SceneWindows windows(testConfig(), &defaults);
    SceneWindow* first = windows.openTask({"sp-design", 7});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id(), QStringLiteral("task"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Úkol"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_NE(qobject_cast<PlaceholderPage*>(first->centralWidget()), nullptr);
    // The minimum size is asked of the content, since the window itself also has to fit its frame
    // parts around it.
    EXPECT_GE(first->centralWidget()->minimumWidth(), 420);
    EXPECT_GE(first->centralWidget()->minimumHeight(), 480);

    // The same task brings its window forward; another task gets its own.
    EXPECT_EQ(windows.openTask({"sp-design", 7}), first);
    SceneWindow* second = windows.openTask({"sp-design", 8});
    EXPECT_NE(second, first);
    // The number alone does not name a task: sp-launch 7 and sp-design 7 are different, because
    // the space is part of the key.
    EXPECT_NE(windows.openTask({"sp-launch", 7}), first);

    // A closed task window is gone; opening the task again builds a new one.
    first->close();
    // Closing schedules the window for deletion. No event loop runs here to carry that out, so the
    // deferred deletions are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.taskWindow({"sp-design", 7}), nullptr);
    SceneWindow* again = windows.openTask({"sp-design", 7});
    // The new window is not compared with first, which points to a deleted object whose address
    // could be used again.
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(SceneWindowsTest, SingleWindowsKeepTheirInstanceAndGeometry)
{
    SceneWindows windows(testConfig(), &defaults);
    SceneWindow* org = windows.openOrgSettings();
    EXPECT_EQ(org->id(), QStringLiteral("org-settings"));
    EXPECT_EQ(org->windowTitle(), QStringLiteral("Nastavení organizace"));
    EXPECT_EQ(org->size(), QSize(1040, 720));
    EXPECT_NE(qobject_cast<PlaceholderPage*>(org->centralWidget()), nullptr);
    // The size is changed from the default 1040 x 720 so that the last check can tell a restored
    // size from a fresh one.
    org->resize(900, 600);
    org->close();
    // Unlike a task window, this one survives being closed and the same object is shown again.
    EXPECT_EQ(windows.openOrgSettings(), org);
    org->close();

    SceneWindow* settings = windows.openSettings();
    EXPECT_EQ(settings->id(), QStringLiteral("settings"));
    EXPECT_EQ(settings->windowTitle(), SceneWindows::settingsTitle());

    // The next run opens the window where it was left.
    SceneWindows nextRun(testConfig(), &defaults);
    // nextRun has built no window before, so 900 x 600 can reach it through the shared settings
    // alone.
    EXPECT_EQ(nextRun.openOrgSettings()->size(), QSize(900, 600));
}

TEST_F(SceneWindowsTest, AreaContentReplacesThePlaceholder)
{
    SceneWindows windows(testConfig(), &defaults);
    std::optional<TaskRef> built;
    // The builder gets the task and the parent for its widget, and what it returns becomes the
    // central widget. The task is copied into built so that it can be compared after the call.
    windows.setTaskContent([&](const TaskRef& task, QWidget* parent) {
        built = task;
        auto* w = new QWidget(parent);
        w->setObjectName("task.content");
        return w;
    });
    SceneWindow* window = windows.openTask({"sp-design", 3});
    EXPECT_EQ(window->centralWidget()->objectName(), QStringLiteral("task.content"));
    EXPECT_EQ(built, (TaskRef {"sp-design", 3}));
}

TEST_F(SceneWindowsTest, EveryWindowShowsTheConfigurationProblem)
{
    // A problem takes the place of the configuration. It wins over the usual content in task and
    // settings windows alike.
    SceneWindows windows(OrbrinConfig::Problem::missing("OrbrinSupabaseHost"), &defaults);
    EXPECT_NE(qobject_cast<ConfigurationWindow*>(windows.openTask({"sp", 1})->centralWidget()), nullptr);
    EXPECT_NE(qobject_cast<ConfigurationWindow*>(windows.openOrgSettings()->centralWidget()), nullptr);
    EXPECT_NE(qobject_cast<ConfigurationWindow*>(windows.openSettings()->centralWidget()), nullptr);
}

TEST_F(SceneWindowsTest, MenuCommandsOpenTheSettingsWindows)
{
    TestSupport::ManualClock clock;
    auto fake = std::make_unique<FakeShellSession>();
    FakeShellSession* session = fake.get();
    session->currentAccount = twoOrgAccount();
    AppState state(std::move(fake), testConfig(), std::nullopt, &defaults, &clock);
    SceneWindows windows(testConfig(), &defaults);
    QMenuBar bar;
    OrbrinCommands commands({&state, &state.navigator(), session, &windows}, &bar, {});

    auto* orgSettings = bar.findChild<QAction*>("organization.settings");
    ASSERT_NE(orgSettings, nullptr);
    // An account is present but the phase is not signed in yet, so there is no organisation whose
    // settings could open.
    EXPECT_FALSE(orgSettings->isEnabled());
    EXPECT_EQ(orgSettings->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma));

    session->currentOrg = session->currentAccount->orgs[0];
    session->setPhase(ShellSession::Phase::signedIn);
    // The action is looked up again because the change of phase may have rebuilt the menu, which
    // would leave the earlier pointer stale.
    orgSettings = bar.findChild<QAction*>("organization.settings");
    ASSERT_TRUE(orgSettings->isEnabled());
    // The request object is shared by the process, so its version is compared with the value from
    // before.
    const qint64 before = OrgSettingsRequest::shared().version();
    orgSettings->trigger();
    ASSERT_NE(windows.orgSettingsWindow(), nullptr);
    EXPECT_TRUE(windows.orgSettingsWindow()->isVisible());
    EXPECT_EQ(OrgSettingsRequest::shared().pane(), OrgSettingsSection::organization);
    // Every command counts, also when the pane is already the one asked for.
    orgSettings->trigger();
    // Two triggers raise the version by two although the pane stays the same, so a listener can
    // notice the second command as well.
    EXPECT_EQ(OrgSettingsRequest::shared().version(), before + 2);

    QAction* settings = commands.action("file.settings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->trigger();
    ASSERT_NE(windows.settingsWindow(), nullptr);
    EXPECT_TRUE(windows.settingsWindow()->isVisible());
}

} // namespace
