/*
 * Checks the widgets around the pages: root view, main window, tab strip, toolbar, search panel,
 * menu commands and the window for a broken configuration. They share a ShellContext made of the
 * AppState, its Navigator and the session, and do not know each other. A click or a command
 * changes the navigator or the session, and the widgets follow from there. So the tests act on one
 * side, a widget or the navigator, and read the result on the other. Most begin with signIn, which
 * needs the account that the fixture sets.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinCore/Localisation/L10n/Records.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinMac/Shell/DetailColumn.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Shell/OrbrinCommands.h"
#include "OrbrinMac/Shell/PlaceholderPage.h"
#include "OrbrinMac/Shell/RootView.h"
#include "OrbrinMac/Shell/SearchPanel.h"
#include "OrbrinMac/Shell/ShellSkeleton.h"
#include "OrbrinMac/Shell/ShellToolbar.h"
#include "OrbrinMac/Shell/ShellWindow.h"
#include "OrbrinMac/Shell/TabStrip.h"
#include "tests/support/ManualClock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using K = Destination::Kind;
using Phase = ShellSession::Phase;

// Starts with an account but without a chosen organisation, so a test can look at the signed-out
// state first and call signIn when it wants to.
class ShellWidgets : public ::testing::Test {
protected:
    ShellWidgets()
    {
        auto fake = std::make_unique<FakeShellSession>();
        // AppState owns the fake; this pointer is for steering it and lives as long as state.
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        state = std::make_unique<AppState>(std::move(fake), testConfig(), std::nullopt, &defaults, &clock);
    }

    ShellContext context() { return {state.get(), &state->navigator(), session}; }
    Navigator& nav() { return state->navigator(); }
    // Chooses the first organisation before the phase changes, so widgets that react to the phase
    // already find it.
    void signIn()
    {
        session->currentOrg = session->currentAccount->orgs[0];
        session->setPhase(Phase::signedIn);
    }
    // Runs a few rounds of events, because handling one event may queue the next.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QTemporaryDir dir;
    // Needs dir to be built first. state comes last in the class and is destroyed first, before
    // the settings and the clock it was given.
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
};

TEST_F(ShellWidgets, RootViewShowsOneScreenPerPhase)
{
    RootView root(context(), &defaults);
    EXPECT_EQ(root.screen()->objectName(), QStringLiteral("shell.launch"));

    struct Case {
        Phase phase;
        const char* screen;
    };
    // loadingAccount comes last and shares the launch screen with the start, so the loop also
    // covers the way back from another screen.
    const Case cases[] = {
        {Phase::signedOut, "signIn"},
        {Phase::secondFactor, "secondFactor"},
        {Phase::noOrganization, "onboarding"},
        {Phase::failed, "shell.sessionProblem"},
        {Phase::loadingAccount, "shell.launch"},
    };
    for (const Case& c : cases) {
        session->setPhase(c.phase);
        // No events are processed in between: the screen is replaced while the phase change is
        // being handled.
        EXPECT_EQ(root.screen()->objectName(), QLatin1String(c.screen)) << c.screen;
        EXPECT_EQ(root.shownPhase(), c.phase);
    }
    // With this flag stored, starting shows the skeleton of the main window and not the launch
    // screen seen at the top of the test.
    defaults.setValue(RootView::signedInKey, true);
    session->setPhase(Phase::starting);
    EXPECT_EQ(root.screen()->objectName(), QStringLiteral("shell.skeleton"));
    signIn();
    EXPECT_NE(qobject_cast<MainWindow*>(root.screen()), nullptr);
    EXPECT_GE(root.minimumWidth(), 720);
    EXPECT_GE(root.minimumHeight(), 480);
}

TEST_F(ShellWidgets, ProvidedScreensAndTheProblemScreen)
{
    RootScreens screens;
    // Only the sign-in screen is provided. Without it the same phase shows the widget named
    // signIn, as the test above expects.
    screens.signIn = [](const ShellContext&, QWidget* parent) {
        auto* w = new QWidget(parent);
        w->setObjectName("realSignIn");
        return w;
    };
    // Set directly because the root view does not exist yet and reads the phase when it is built.
    session->currentPhase = Phase::signedOut;
    RootView root(context(), &defaults, screens);
    EXPECT_EQ(root.screen()->objectName(), QStringLiteral("realSignIn"));
    // Being offline has an icon and a title of its own, apart from other failures.
    EXPECT_EQ(SessionProblemView::iconName(OrbrinError::offline()), QStringLiteral("circleAlert"));
    EXPECT_EQ(SessionProblemView::iconName(OrbrinError::server("x")), QStringLiteral("triangleAlert"));
    EXPECT_NE(SessionProblemView::title(OrbrinError::offline()), SessionProblemView::title(OrbrinError::unauthenticated()));
}

TEST_F(ShellWidgets, MainWindowRestoresTabsThenRunsTheWaitingRequest)
{
    // Tabs are stored per organisation id. current 1 picks the second tab, whose history holds the
    // calendar alone.
    defaults.setValue(Navigator::tabsKey,
        QByteArray(R"({"org-acme":{"current":1,"tabs":[{"history":[{"kind":"tasks"}],"index":0},
                      {"history":[{"kind":"calendar"}],"index":0}]}})"));
    // Nobody is signed in yet, so the request stays pending until there is a window that can carry
    // it out.
    state->perform(PlatformAction::page(PlatformAction::Page::inbox));
    signIn();
    MainWindow main(context(), &defaults);
    ASSERT_EQ(nav().tabs().size(), 2);
    EXPECT_EQ(nav().currentIndex(), 1);
    // The inbox was added to the history of the restored tab. Had the request run before the
    // restore, the stored tabs would have replaced its result.
    EXPECT_EQ(nav().current().history, (QList<Destination> {K::calendar, K::inbox}));
    EXPECT_FALSE(state->pending());
    EXPECT_EQ(main.detail()->tabStrip()->buttons().size(), 2);
    EXPECT_NE(qobject_cast<PlaceholderPage*>(main.detail()->page()), nullptr);
}

TEST_F(ShellWidgets, SwitchingOrganisationStoresAndRestoresEachOnesTabs)
{
    signIn();
    MainWindow main(context(), &defaults);
    QMenuBar bar;
    OrbrinCommands commands(context(), &bar, {});
    // Gives this organisation a second tab, so that its state differs from the single tab a new
    // organisation starts with.
    nav().openTab(K::chat);
    ASSERT_EQ(nav().orgId(), QStringLiteral("org-acme"));

    // The entry is found by its visible text, first the menu and then the organisation in it, as a
    // user would find it.
    QAction* beta = nullptr;
    for (QAction* a : bar.actions())
        if (a->text() == QStringLiteral("Organizace"))
            for (QAction* item : a->menu()->actions())
                if (item->text() == QStringLiteral("Beta"))
                    beta = item;
    ASSERT_NE(beta, nullptr);
    beta->trigger();
    settle();
    EXPECT_EQ(session->currentOrgId(), QStringLiteral("org-beta"));
    EXPECT_EQ(nav().orgId(), QStringLiteral("org-beta"));
    // Nothing is stored for this organisation, so it begins with one tab.
    EXPECT_EQ(nav().tabs().size(), 1);
    nav().go(K::tasks);
    nav().saveTabs();

    // Choosing in the session does not move the tabs by itself here; switchOrganization then makes
    // the navigator load those of the chosen organisation.
    session->chooseOrganization(session->currentAccount->orgs[0]);
    nav().switchOrganization();
    settle();
    EXPECT_EQ(nav().orgId(), QStringLiteral("org-acme"));
    ASSERT_EQ(nav().tabs().size(), 2) << "acme's two tabs come back";
    // The chosen tab comes back too, not just the number of tabs.
    EXPECT_EQ(nav().currentDestination(), Destination(K::chat));
}

TEST_F(ShellWidgets, TabStripFollowsTheNavigator)
{
    signIn();
    TabStrip strip(context());
    ASSERT_EQ(strip.buttons().size(), 1);
    EXPECT_TRUE(strip.buttons()[0]->closeButton()->isHidden()) << "a single tab cannot be closed";
    // The second menu entry is disabled along with the hidden close button, since the last tab has
    // to stay. The first entry opens a new tab.
    EXPECT_FALSE(strip.buttons()[0]->menuActions()[1]->isEnabled());
    strip.buttons()[0]->menuActions()[0]->trigger();
    ASSERT_EQ(nav().tabs().size(), 2);
    EXPECT_EQ(nav().currentIndex(), 1);

    // The navigator is used directly here, and the strip has to follow without having been
    // touched.
    nav().go(Destination::space("sp-design"));
    nav().tabs();
    ASSERT_EQ(strip.buttons().size(), 2);
    EXPECT_EQ(strip.buttons()[1]->objectName(), QStringLiteral("shell.tab.1"));
    EXPECT_EQ(tabLook(Destination::space("sp-design"), session->currentAccount).icon, QStringLiteral("folder"));
    // A space that the account does not list falls back to the general title for spaces.
    EXPECT_EQ(tabLook(Destination::space("gone"), session->currentAccount).title, QStringLiteral("Prostory"));
    EXPECT_TRUE(strip.buttons()[0]->closeButton()->isHidden()) << "not chosen, not hovered";
    EXPECT_FALSE(strip.buttons()[1]->closeButton()->isHidden());

    strip.buttons()[0]->label()->click();
    EXPECT_EQ(nav().currentIndex(), 0);
    // Tab 1 is no longer chosen and its close button is hidden again. click() still works, because
    // a button ignores it when disabled, not when hidden.
    strip.buttons()[1]->closeButton()->click();
    settle();
    EXPECT_EQ(nav().tabs().size(), 1);
    EXPECT_EQ(strip.buttons().size(), 1);
    // Names follow the position, so the remaining tab is number 0.
    EXPECT_EQ(strip.buttons()[0]->objectName(), QStringLiteral("shell.tab.0"));
    strip.newTabButton()->click();
    EXPECT_EQ(nav().tabs().size(), 2);
}

TEST_F(ShellWidgets, ToolbarItemsFollowThePlace)
{
    signIn();
    // The toolbar asks for the sidebar's state through the first callback and shows it through the
    // second, so it needs no pointer to the sidebar.
    bool sidebar = true;
    ShellToolbar toolbar(context(), [&] { return sidebar; }, [&] { sidebar = true; });
    EXPECT_FALSE(toolbar.backAction()->isEnabled());
    EXPECT_FALSE(toolbar.forwardAction()->isEnabled());
    // The button for showing the sidebar is of no use while the sidebar is there.
    EXPECT_FALSE(toolbar.showSidebarAction()->isVisible());
    EXPECT_EQ(toolbar.newAction()->objectName(), QStringLiteral("shell.newTask"));

    nav().go(K::calendar);
    EXPECT_TRUE(toolbar.backAction()->isEnabled());
    // One action serves several places: its name and its effect change with the current place,
    // from a task at home to an event in the calendar.
    EXPECT_EQ(toolbar.newAction()->objectName(), QStringLiteral("shell.newEvent"));
    toolbar.newAction()->trigger();
    // newEvent is a counter, so a second request can be told from the first.
    EXPECT_EQ(nav().newEvent(), 1);
    EXPECT_FALSE(nav().newTask());

    nav().go(K::inbox);
    // The inbox has nothing to create, so the action disappears.
    EXPECT_FALSE(toolbar.newAction()->isVisible());
    nav().go(K::home);
    toolbar.newAction()->trigger();
    ASSERT_TRUE(nav().newTask());
    // The history is home, calendar, inbox, home. Going back lands on the inbox and leaves home
    // ahead, which enables forward.
    nav().back();
    EXPECT_TRUE(toolbar.forwardAction()->isEnabled());
    toolbar.searchAction()->trigger();
    EXPECT_TRUE(nav().searching());
}

TEST_F(ShellWidgets, SearchPanelOpensPlacesAndSpaces)
{
    signIn();
    // The new name makes "studio" match this space and nothing else.
    session->currentAccount->spaces[0].name = "Design studio";
    session->currentAccount->orgs[0].navigation.apps = {{"crm", {"deals"}}};
    // Assigned again after the edit, so that the current organisation carries the changed
    // navigation.
    session->currentOrg = session->currentAccount->orgs[0];
    SearchPanel panel(context());
    // Every place of the organisation, its module's sub-pages among them, and no spaces.
    ASSERT_FALSE(panel.hits().isEmpty());
    EXPECT_EQ(panel.hits().first(), SearchPanel::Hit(Destination(K::home)));
    EXPECT_TRUE(panel.hits().contains(SearchPanel::Hit(Destination(K::deals))));
    EXPECT_TRUE(panel.hits().contains(SearchPanel::Hit(Destination::crmMore({CRMRoute::Kind::forecast, {}}))));
    // The projects place is not in this organisation's navigation and so must not be offered.
    EXPECT_FALSE(panel.hits().contains(SearchPanel::Hit(Destination(K::projects))));
    EXPECT_TRUE(std::all_of(panel.hits().cbegin(), panel.hits().cend(),
                            [](const SearchPanel::Hit& h) { return std::holds_alternative<Destination>(h); }));
    EXPECT_EQ(panel.hitAt(panel.list()->currentRow()), SearchPanel::Hit(Destination(K::home)));
    // Typed in lower case and without accents, the query still has to find the calendar.
    panel.setQuery("kalendar");
    ASSERT_FALSE(panel.hits().isEmpty());
    EXPECT_EQ(panel.hits().first(), SearchPanel::Hit(Destination(K::calendar)));
    panel.setQuery("studio");
    ASSERT_EQ(panel.hits().size(), 1);
    panel.openCurrent();
    EXPECT_EQ(nav().currentDestination(), Destination::space("sp-design"));
    panel.setQuery("zzzz-nothing");
    EXPECT_TRUE(panel.hits().isEmpty());
    // The message for no results takes a row in the list but is no hit. Opening it therefore
    // leaves the destination as it was.
    ASSERT_EQ(panel.list()->count(), 1);
    EXPECT_EQ(panel.list()->item(0)->text(), L10n::Records::noResults());
    panel.openCurrent();
    EXPECT_EQ(nav().currentDestination(), Destination::space("sp-design"));
}

TEST_F(ShellWidgets, MainWindowPresentsTheSearchPanelWhileSearching)
{
    signIn();
    MainWindow main(context(), &defaults);
    nav().setSearching(true);
    // The panel exists as soon as the flag is set; no events need to run first.
    ASSERT_NE(main.searchPanel(), nullptr);
    main.searchPanel()->reject();
    settle();
    // Closing the panel has to reset the flag as well, or the navigator would go on searching with
    // no panel on screen.
    EXPECT_FALSE(nav().searching());
    main.setSidebarShown(false);
    // The stored key holds the opposite of the argument: shown false is kept as hidden true.
    EXPECT_TRUE(defaults.value(MainWindow::sidebarHiddenKey).toBool());
}

TEST_F(ShellWidgets, CommandsDriveTheNavigator)
{
    QMenuBar bar;
    OrbrinCommands commands(context(), &bar, {});
    // The commands are built before the sign-in and must change their state later by themselves.
    EXPECT_FALSE(commands.action("file.newTab")->isEnabled()) << "signed out";
    signIn();
    EXPECT_TRUE(commands.action("file.newTab")->isEnabled());
    // The last tab cannot be closed from the menu either.
    EXPECT_FALSE(commands.action("file.closeTab")->isEnabled());
    commands.action("file.newTab")->trigger();
    EXPECT_EQ(nav().tabs().size(), 2);
    EXPECT_EQ(commands.action("file.newTab")->shortcut(), QKeySequence("Ctrl+T"));
    commands.action("file.closeTab")->trigger();
    EXPECT_EQ(nav().tabs().size(), 1);
    commands.action("file.reopenTab")->trigger();
    EXPECT_EQ(nav().tabs().size(), 2);
    // The places are numbered from 1: home, inbox, tasks.
    commands.action("view.place.3")->trigger();
    EXPECT_EQ(nav().currentDestination(), Destination(K::tasks));
    commands.action("go.back")->trigger();
    // The reopened tab stood on home, so one step back from tasks leads there.
    EXPECT_EQ(nav().currentDestination(), Destination(K::home));
    commands.action("edit.search")->trigger();
    EXPECT_TRUE(nav().searching());
}

TEST_F(ShellWidgets, ControlDigitsOpenTheCataloguePlaces)
{
    // Head and catalogue exceed nine: favorites is left without a key, and
    // inbox and spaces of the catalogue are not listed twice.
    session->currentAccount->orgs[0].navigation.modules = {"projects", "reports"};
    // A real window is needed because shortcuts are delivered through the active window that holds
    // the menu bar.
    QMainWindow window;
    OrbrinCommands commands(context(), window.menuBar(), {});
    // The head has six places, so without a catalogue there is no seventh.
    EXPECT_EQ(commands.action("view.place.7"), nullptr) << "signed out: the head alone";
    signIn();
    // Six places of the head, two modules and trash fill the nine digits; favorites would be the
    // tenth.
    const QList<Destination> expected {K::home, K::inbox, K::tasks, K::calendar, K::chat, K::spaces,
                                       K::projects, K::reports, K::trash};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // Commands count from 1 and the list from 0, so index 7, reports, belongs to view.place.8.
        QAction* a = commands.action(QStringLiteral("view.place.%1").arg(i + 1));
        ASSERT_NE(a, nullptr) << i;
        EXPECT_EQ(a->text(), DestinationTitles::title(expected[i]));
        EXPECT_EQ(a->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
    }
    EXPECT_EQ(commands.action("view.place.10"), nullptr);

    window.show();
    window.activateWindow();
    // Key presses trigger shortcuts once the window is active, so the test has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_8, Qt::ControlModifier);
    EXPECT_EQ(nav().currentDestination(), Destination(K::reports));
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(nav().currentDestination(), Destination(K::tasks));

    // An organisation with an empty catalogue keeps the head and gains trash and favorites.
    session->chooseOrganization(session->currentAccount->orgs[1]);
    // Six places of the head plus trash and favorites make eight, so the ninth command of the
    // first organisation has to disappear.
    ASSERT_NE(commands.action("view.place.8"), nullptr);
    EXPECT_EQ(commands.action("view.place.9"), nullptr);
    // The seventh key opened projects before and now leads to trash, so the shortcuts were rebuilt
    // together with the menu.
    QTest::keyClick(&window, Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(nav().currentDestination(), Destination(K::trash));
}

TEST_F(ShellWidgets, ConfigurationProblemWindow)
{
    TestSupport::ManualClock c;
    // There is neither a session nor a configuration nor a settings file here; the state is built
    // from the problem alone.
    AppState problemState(nullptr, std::nullopt, OrbrinConfig::Problem::missing("OrbrinSupabaseHost"), nullptr, &c);
    // The window is told of the problem separately from the state, and its context carries a null
    // session.
    ShellWindow window({&problemState, &problemState.navigator(), nullptr}, nullptr,
        OrbrinConfig::LoadResult(OrbrinConfig::Problem::missing("OrbrinSupabaseHost")), {}, {});
    // No root view is made, since it would need the session that does not exist. The window keeps
    // its usual name.
    EXPECT_EQ(window.rootView(), nullptr);
    EXPECT_EQ(window.objectName(), QStringLiteral("main"));
}

} // namespace
