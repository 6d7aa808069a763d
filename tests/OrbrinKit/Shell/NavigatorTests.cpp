/*
 * Checks how Navigator keeps tabs, their histories and the one-off requests such as a new task,
 * and how it stores tabs per organisation. Moves change the current tab's history, and each change
 * restarts a delayed save that runs on the manual clock. Saving needs an organisation, which
 * loadTabs binds; stored tabs are read only while the navigator is untouched. Deep links go
 * through open, which may switch the session's organisation before it shows the target.
 */
#include "FakeShellSession.h"

#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Shell/SharedLinks.h"
#include "tests/support/ManualClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using K = Destination::Kind;

class NavigatorTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings defaults {dir.filePath("defaults.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    // Declared after the settings and the clock because it holds pointers to them and must be
    // destroyed first.
    Navigator nav {&defaults, &clock};
    FakeShellSession session;
    Account account = twoOrgAccount();

    QList<Destination> history() const { return nav.current().history; }
    // The stored value is one JSON object keyed by organisation id. A missing or unreadable value
    // gives an empty object.
    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(defaults.value(Navigator::tabsKey).toByteArray()).object();
    }
    void store(const char* json) { defaults.setValue(Navigator::tabsKey, QByteArray(json)); }
};

TEST_F(NavigatorTest, GoDropsForwardHistoryAndIgnoresTheShownPlace)
{
    nav.go(K::tasks);
    nav.setInspected(TaskRef {"s", 1});
    nav.setPageSpaceId(QStringLiteral("s"));
    // The spy starts after the set-up, so it counts only the signals of the repeated go.
    QSignalSpy spy(&nav, &Navigator::changed);
    nav.go(K::tasks);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(nav.inspected());

    // A real move drops the inspected task and the page's space, while going to the shown place
    // left the task alone.
    nav.go(K::calendar);
    EXPECT_FALSE(nav.inspected());
    EXPECT_FALSE(nav.pageSpaceId());
    nav.go(K::chat);
    // History is home, tasks, calendar, chat at index 3. Two steps back reach tasks at index 1,
    // and going to inbox then cuts calendar and chat, which leaves inbox at index 2.
    nav.back();
    nav.back();
    nav.go(K::inbox);
    EXPECT_EQ(history(), (QList<Destination> {K::home, K::tasks, K::inbox}));
    EXPECT_EQ(nav.current().index, 2);
    nav.forward();
    EXPECT_EQ(nav.current().index, 2);
    nav.back();
    EXPECT_EQ(nav.currentDestination(), Destination(K::tasks));
}

TEST_F(NavigatorTest, ClosingAndReopeningTabs)
{
    const BrowserTab only = nav.current();
    nav.go(K::tasks);
    const BrowserTab before = nav.current();
    // Closing the only tab puts a fresh home tab with a new id in its place, so there is never an
    // empty tab list.
    nav.closeTab(before.id);
    ASSERT_EQ(nav.tabs().size(), 1);
    EXPECT_EQ(history(), QList<Destination> {K::home});
    EXPECT_NE(nav.currentTab(), only.id);
    EXPECT_EQ(nav.closedTabs().last(), before);
    nav.reopenClosedTab();
    ASSERT_EQ(nav.tabs().size(), 2);
    // The reopened tab comes back whole, with its old id, history and index, and is selected.
    EXPECT_EQ(nav.tabs()[1], before);
    EXPECT_EQ(nav.currentTab(), before.id);

    // Eleven closed tabs against a limit of ten.
    for (int i = 0; i < 11; ++i) {
        nav.openTab(K::chat);
        nav.closeTab(nav.currentTab());
    }
    EXPECT_EQ(nav.closedTabs().size(), 10);
    // An unknown id changes nothing.
    nav.closeTab(QUuid::createUuid());
    EXPECT_EQ(nav.tabs().size(), 2);
}

TEST_F(NavigatorTest, CurrentTabAfterClosingAndAdjacentSelection)
{
    nav.openTab(K::tasks);
    nav.openTab(K::chat);
    // Ids are noted now because positions shift as tabs open and close. The tab opened last, c, is
    // the current one.
    const QUuid a = nav.tabs()[0].id, b = nav.tabs()[1].id, c = nav.tabs()[2].id;
    nav.selectAdjacentTab(+1);
    EXPECT_EQ(nav.currentTab(), a);
    nav.selectAdjacentTab(-1);
    EXPECT_EQ(nav.currentTab(), c);
    // Selection wraps round in both directions: from index 2, four steps back give -2, which is
    // index 1 of three.
    nav.selectAdjacentTab(-4);
    EXPECT_EQ(nav.currentTab(), b);

    nav.setInspected(TaskRef {"s", 2});
    // Closing a tab in the background leaves the current tab and its inspector alone.
    nav.closeTab(c);
    EXPECT_EQ(nav.currentTab(), b);
    EXPECT_TRUE(nav.inspected());
    // The new tab goes directly after a and becomes current, so the order is a, inbox, b.
    nav.openTab(K::inbox, a);
    EXPECT_EQ(nav.tabs()[1].history.first(), Destination(K::inbox));
    const QUuid middle = nav.tabs()[1].id;
    nav.closeTab(middle);
    // The tab that moves into the closed position is selected, here b. When the last position
    // closes, selection falls back to the tab before it, as with a below.
    EXPECT_EQ(nav.currentTab(), b);
    nav.closeTab(b);
    EXPECT_EQ(nav.currentTab(), a);
    nav.selectAdjacentTab(1);
    EXPECT_EQ(nav.currentTab(), a);
    // An unknown neighbour puts the new tab at the end.
    nav.openTab(K::tasks, QUuid::createUuid());
    EXPECT_EQ(nav.currentIndex(), 1);
}

TEST_F(NavigatorTest, TasksInspectorAndNewTaskRequests)
{
    // Home can show a task beside itself, so the page stays. Calendar cannot, so the second call
    // moves to tasks.
    nav.showTask({"s", 4});
    EXPECT_EQ(nav.currentDestination(), Destination(K::home));
    EXPECT_EQ(nav.inspected(), (TaskRef {"s", 4}));
    nav.go(K::calendar);
    nav.showTask({"s", 5});
    EXPECT_EQ(nav.currentDestination(), Destination(K::tasks));
    EXPECT_EQ(nav.inspected(), (TaskRef {"s", 5}));

    // With a task inspected, the toggle only closes it. With none, it raises a counter for the
    // page to react to.
    nav.toggleInspector();
    EXPECT_FALSE(nav.inspected());
    EXPECT_EQ(nav.inspectorToggles(), 0);
    nav.toggleInspector();
    EXPECT_EQ(nav.inspectorToggles(), 1);

    const CalendarDay today {2027, 1, 15};
    const CalendarDay shown {2027, 2, 3};
    // The page shown decides what is filled in: tasks gives no due day, calendar its shown day, a
    // space its id and home today.
    nav.requestNewTask(today);
    EXPECT_FALSE(nav.newTask()->dueOn);
    const QUuid first = nav.newTask()->id;
    nav.go(K::calendar);
    nav.setCalendarDay(shown);
    nav.requestNewTask(today, "T", "D");
    EXPECT_EQ(nav.newTask()->dueOn, shown);
    EXPECT_EQ(nav.newTask()->title, QStringLiteral("T"));
    // A new id for each request lets a repeated one be told from the last.
    EXPECT_NE(nav.newTask()->id, first);
    nav.go(Destination::space("sp"));
    nav.requestNewTask(today);
    EXPECT_EQ(nav.newTask()->spaceId, QStringLiteral("sp"));
    nav.go(K::home);
    nav.requestNewTask(today);
    EXPECT_EQ(nav.newTask()->dueOn, today);
}

TEST_F(NavigatorTest, DeepLinks)
{
    session.currentOrg = account.orgs[0];
    const QString token(30, QLatin1Char('t'));
    nav.open(DeepLink {DeepLink::Invite {token}}, account, session);
    EXPECT_EQ(InvitationLinks::shared().token(), token);
    EXPECT_EQ(history(), QList<Destination> {K::home});

    // A link whose space is not found still lands somewhere useful: a task link on inbox, a space
    // link on the list of spaces.
    nav.open(DeepLink {DeepLink::Task {"missing", 3, std::optional<QString>("acme")}}, account, session);
    EXPECT_EQ(nav.currentDestination(), Destination(K::inbox));
    nav.open(DeepLink {DeepLink::Space {"missing", std::nullopt}}, account, session);
    EXPECT_EQ(nav.currentDestination(), Destination(K::spaces));
    nav.open(DeepLink {DeepLink::Space {"design", std::optional<QString>("acme")}}, account, session);
    EXPECT_EQ(nav.currentDestination(), Destination::space("sp-design"));
    // A chat link without an organisation works even without an account, and the channel name is
    // kept as given.
    nav.open(DeepLink {DeepLink::Chat {std::nullopt, std::optional<QString>("general")}}, std::nullopt, session);
    EXPECT_EQ(nav.currentDestination(), Destination(K::chat));
    EXPECT_EQ(nav.channelId(), QStringLiteral("general"));
    EXPECT_TRUE(session.chosen.isEmpty());
}

TEST_F(NavigatorTest, DeepLinkToAnotherOrganisationSwitchesIt)
{
    session.currentOrg = account.orgs[0];
    // Binding an organisation gives the tabs a key to be stored under when the link below switches
    // away.
    nav.loadTabs("org-acme", account);
    nav.go(K::tasks);
    nav.open(DeepLink {DeepLink::Item {"launch", "doc1", std::optional<QString>("beta")}}, account, session);
    EXPECT_EQ(session.chosen, QList<QString> {"org-beta"});
    ASSERT_EQ(nav.tabs().size(), 1);
    EXPECT_EQ(history(), (QList<Destination> {K::home, Destination::item("doc1")}));
    // The tabs of the organisation left were stored at once.
    EXPECT_TRUE(stored().contains("org-acme"));

    nav.open(DeepLink {DeepLink::Task {"design", 9, std::optional<QString>("acme")}}, account, session);
    EXPECT_EQ(session.chosen.last(), QStringLiteral("org-acme"));
    // Switching back by a link starts with a fresh home tab. The stored history with tasks is not
    // read here, since only loadTabs does that.
    EXPECT_EQ(history(), QList<Destination> {K::home});
    EXPECT_EQ(nav.inspected(), (TaskRef {"sp-design", 9}));
    // A space link is looked up in the link's organisation only.
    nav.open(DeepLink {DeepLink::Space {"launch", std::optional<QString>("acme")}}, account, session);
    EXPECT_EQ(nav.currentDestination(), Destination(K::spaces));
}

TEST_F(NavigatorTest, SwitchOrganizationKeepsCountersAndClearsRequests)
{
    nav.refresh();
    nav.toggleInspector();
    nav.setAssistantShown(true);
    nav.setSearching(true);
    nav.setChannelId(QStringLiteral("c"));
    nav.openTab(K::chat);
    nav.closeTab(nav.currentTab());
    nav.switchOrganization();
    // The counters and the open assistant outlive the switch. Search, channel and closed tabs
    // belong to the organisation left and are cleared.
    EXPECT_EQ(nav.refreshes(), 1);
    EXPECT_EQ(nav.inspectorToggles(), 1);
    EXPECT_TRUE(nav.assistantShown());
    EXPECT_FALSE(nav.searching());
    EXPECT_FALSE(nav.channelId());
    EXPECT_TRUE(nav.closedTabs().isEmpty());
    EXPECT_TRUE(nav.isUntouched());
}

TEST_F(NavigatorTest, SavesOneSecondAfterTheLastChange)
{
    nav.go(K::tasks);
    EXPECT_EQ(clock.pendingTimers(), 0) << "nothing is saved without an organisation";
    nav.loadTabs("org-acme", account);
    // Each change restarts the wait. At the first check 1399 ms have passed since this move but
    // only 999 ms since the last one, so nothing is written until one more.
    nav.go(K::calendar);
    clock.advance(200ms);
    nav.go(K::chat);
    clock.advance(200ms);
    nav.go(K::inbox);
    clock.advance(999ms);
    EXPECT_FALSE(defaults.contains(Navigator::tabsKey));
    clock.advance(1ms);
    ASSERT_TRUE(defaults.contains(Navigator::tabsKey));
    const QJsonObject kept = stored().value("org-acme").toObject();
    EXPECT_EQ(kept.value("current").toInt(), 0);
    // Home, tasks, calendar, chat and inbox. The move made before binding is saved as well.
    EXPECT_EQ(kept.value("tabs").toArray()[0].toObject().value("history").toArray().size(), 5);

    // The move to home starts a new wait and saveTabs writes at once. With the value removed
    // again, a timer still running would bring it back within the two seconds.
    defaults.remove(Navigator::tabsKey);
    nav.go(K::home);
    nav.saveTabs();
    EXPECT_TRUE(defaults.contains(Navigator::tabsKey));
    defaults.remove(Navigator::tabsKey);
    clock.advance(2s);
    EXPECT_FALSE(defaults.contains(Navigator::tabsKey)) << "the immediate save cancelled the pending one";
}

TEST(KeptTab, KeepsTheLastThirtyPlaces)
{
    BrowserTab tab = BrowserTab::fresh();
    tab.history.clear();
    for (int i = 0; i < 45; ++i)
        tab.history.append(Destination::project(QString::number(i)));
    tab.index = 40;
    QJsonObject kept = keptTab(tab);
    // Of 45 places the first 15 are dropped, so index 40 becomes 25 and the first kept id is 15.
    EXPECT_EQ(kept.value("index").toInt(), 25);
    EXPECT_EQ(kept.value("history").toArray().size(), 30);
    EXPECT_EQ(kept.value("history").toArray()[0].toObject().value("id").toString(), QStringLiteral("15"));
    tab.index = 10;
    // Index 10 lies among the dropped places, and 10 - 15 is raised to 0.
    EXPECT_EQ(keptTab(tab).value("index").toInt(), 0);
}

TEST_F(NavigatorTest, RestoresStoredTabsDroppingUnreadablePlaces)
{
    struct Case {
        int storedIndex;
        int expectedIndex;
    };
    // The middle place of the second tab is a space the account lacks. Index 1 pointed at it and
    // falls back to home at 0, index 2 moves to 1 with tasks, and index 0 stays.
    for (const Case c : {Case {1, 0}, Case {2, 1}, Case {0, 0}}) {
        // A new navigator for each case, because loading reads the value only into an untouched
        // one.
        Navigator fresh(&defaults, &clock);
        store(QStringLiteral(R"({"org-acme":{"current":1,"tabs":[
            {"history":[{"kind":"dashboard"}],"index":0},
            {"history":[{"kind":"home"},{"kind":"space","id":"gone"},{"kind":"tasks"}],"index":%1},
            {"history":[{"kind":"space","id":"sp-design"},{"kind":"project","id":"p"}],"index":5}]}})")
                  .arg(c.storedIndex)
                  .toUtf8()
                  .constData());
        fresh.loadTabs("org-acme", account);
        // The first tab has no readable place and is dropped as a whole, so the stored current tab
        // 1 is now tab 0.
        ASSERT_EQ(fresh.tabs().size(), 2);
        EXPECT_EQ(fresh.tabs()[0].history, (QList<Destination> {K::home, K::tasks}));
        EXPECT_EQ(fresh.tabs()[0].index, c.expectedIndex) << c.storedIndex;
        EXPECT_EQ(fresh.currentTab(), fresh.tabs()[0].id);
        // Index 5 is past the end of two places and is lowered to the last.
        EXPECT_EQ(fresh.tabs()[1].index, 1);
        EXPECT_EQ(fresh.orgId(), QStringLiteral("org-acme"));
    }
}

TEST_F(NavigatorTest, DroppedCurrentTabAndUnreadableValues)
{
    // The current tab is the one that cannot be restored, so the remaining tab takes over.
    store(R"({"org-acme":{"current":0,"tabs":[
        {"history":[{"kind":"space","id":"gone"}],"index":0},
        {"history":[{"kind":"inbox"}],"index":0}]}})");
    nav.loadTabs("org-acme", account);
    ASSERT_EQ(nav.tabs().size(), 1);
    EXPECT_EQ(nav.currentDestination(), Destination(K::inbox));

    Navigator other(&defaults, &clock);
    // Only the entry for org-acme lacks its current index, yet the valid one for org-beta is not
    // restored either.
    store(R"({"org-acme":{"tabs":[{"history":[{"kind":"inbox"}],"index":0}]},
              "org-beta":{"current":0,"tabs":[{"history":[{"kind":"chat"}],"index":0}]}})");
    other.loadTabs("org-beta", account);
    EXPECT_TRUE(other.isUntouched()) << "one unreadable entry makes the whole value unreadable";
    other.saveTabs();
    // An unreadable value is replaced rather than merged, so the save leaves just the organisation
    // bound now.
    EXPECT_EQ(stored().keys(), QStringList {"org-beta"});
}

TEST_F(NavigatorTest, LoadOnlyRebindsATouchedNavigator)
{
    store(R"({"org-beta":{"current":0,"tabs":[{"history":[{"kind":"chat"}],"index":0}]}})");
    // Nothing is stored for org-acme, so the navigator is still untouched until the next line
    // opens a tab.
    nav.loadTabs("org-acme", account);
    nav.openTab(K::tasks);
    nav.loadTabs("org-beta", account);
    EXPECT_EQ(nav.orgId(), QStringLiteral("org-beta"));
    // The open tabs win: loading changes the organisation they belong to and ignores the stored
    // chat tab.
    EXPECT_EQ(nav.tabs().size(), 2);
    EXPECT_EQ(nav.currentDestination(), Destination(K::tasks));
    // Binding the same organisation again does not read the value.
    nav.switchOrganization();
    // The switch stored both tabs under org-beta, over the chat entry, and reset the navigator, so
    // this load does read the value.
    nav.loadTabs("org-beta", account);
    EXPECT_EQ(nav.tabs().size(), 2) << "the tabs stored on switching come back";
    nav.loadTabs("org-beta", account);
    EXPECT_EQ(nav.tabs().size(), 2);
    nav.forgetStoredTabs();
    EXPECT_FALSE(defaults.contains(Navigator::tabsKey));
}

} // namespace
