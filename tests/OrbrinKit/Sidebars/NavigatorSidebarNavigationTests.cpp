/*
 * Tests the adapter between the sidebar's routes and the real Navigator. Its two static functions
 * translate a destination into a route and back, and an adapter object passes the sidebar's
 * requests on to the navigator it was given. The later tests put a frame model or an organisation
 * switcher on top and check that a step taken at one end shows at the other. Each navigator keeps
 * its settings in a temporary folder, so no test sees another's state.
 */
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Sidebars/NavigatorSidebarNavigation.h"
#include "OrbrinKit/Sidebars/SidebarFrameModel.h"
#include "tests/support/ManualClock.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(NavigatorSidebarNavigation, MapsPlacesBothWays)
{
    using R = SidebarRoute;
    // Each pair is checked in both directions, so a route belongs here only if it leads back to
    // exactly one destination. A brand's overview, for example, is the plain brand route with no
    // section, while the export section is spelled "export" in the route.
    const std::pair<Destination, R> cases[] {
        {Destination(Destination::Kind::calendar), R::top(QStringLiteral("calendar"))},
        {Destination::space(QStringLiteral("s1")), R::space(QStringLiteral("s1"))},
        {Destination::item(QStringLiteral("i1")), R::item(QStringLiteral("i1"))},
        {Destination::spacesMore(SpacesRoute::section(QStringLiteral("s1"), SpaceSection::files)),
         R::spaceSection(QStringLiteral("s1"), QStringLiteral("files"))},
        {Destination(Destination::Kind::companies), R::moduleItem(MoreItem::companies)},
        {Destination::brand(BrandRoute::brand(QStringLiteral("b1"), BrandSection::overview)), R::brand(QStringLiteral("b1"))},
        {Destination::brand(BrandRoute::brand(QStringLiteral("b1"), BrandSection::exportSection, QStringLiteral("x"))),
         R::brand(QStringLiteral("b1"), QStringLiteral("export"), QStringLiteral("x"))},
        {Destination::brand(BrandRoute::checks()), R::brandChecks()},
        {Destination(Destination::Kind::brandAssets), R::moduleItem(MoreItem::brandAssets)},
        {Destination(Destination::Kind::spaces), R::spacesLibrary()},
        {Destination(Destination::Kind::projects), R::projects()},
        {Destination::spacesMore(SpacesRoute::shelf(SpacesShelf::recent)), R::spacesShelf(QStringLiteral("recent"))},
        {Destination::spacesMore(SpacesRoute::shelf(SpacesShelf::archived)), R::spacesShelf(QStringLiteral("archived"))},
    };
    for (const auto& [destination, route] : cases) {
        // The destination's key is printed on failure, since the loop alone would not tell which
        // pair broke.
        EXPECT_EQ(NavigatorSidebarNavigation::route(destination), route) << destination.key().toStdString();
        EXPECT_EQ(NavigatorSidebarNavigation::destination(route), destination) << destination.key().toStdString();
    }
    // Deeper pages carry the module item they belong to.
    EXPECT_EQ(NavigatorSidebarNavigation::route(Destination::crmMore({CRMRoute::Kind::deal, QStringLiteral("d1")})).module,
              MoreItem::deals);
    // The event id "e" is lost on the way: the route is just the calendar section of s1. It could
    // not lead back to the same event, so this is checked one way and kept out of the table.
    EXPECT_EQ(NavigatorSidebarNavigation::route(Destination::spacesMore(SpacesRoute::event(QStringLiteral("s1"), QStringLiteral("e")))),
              R::spaceSection(QStringLiteral("s1"), QStringLiteral("calendar")));
}

TEST(NavigatorSidebarNavigation, FrameFollowsTheRealNavigator)
{
    QTemporaryDir dir;
    // The navigator, the adapter and the frame each receive a pointer to something declared above
    // them. Locals are destroyed in reverse, so this order keeps every pointer valid to the end.
    QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    TestSupport::ManualClock clock;
    Navigator navigator(&defaults, &clock);
    NavigatorSidebarNavigation navigation(&navigator);
    SidebarFrameModel frame(&navigation, {{SidebarApp::crm, {MoreItem::deals}}});
    EXPECT_EQ(frame.place(), SidebarPlace::organization());
    navigation.go(SidebarRoute::space(QStringLiteral("s9")));
    EXPECT_EQ(navigator.currentDestination(), Destination::space(QStringLiteral("s9")));
    EXPECT_EQ(frame.place(), SidebarPlace::space(QStringLiteral("s9")));
    // This move is made on the navigator itself, not through the adapter, and the frame must still
    // arrive at the crm app.
    navigator.go(Destination::crmMore({CRMRoute::Kind::proposal, QStringLiteral("p")}));
    EXPECT_EQ(frame.place(), SidebarPlace::appPlace(SidebarApp::crm));
    navigator.go(Destination::item(QStringLiteral("doc")));
    // An item's destination holds the item id but no space. The page space supplies it, and has to
    // be set after the item is opened, as it belongs to the page now shown.
    navigator.setPageSpaceId(QStringLiteral("s4"));
    EXPECT_EQ(frame.place(), SidebarPlace::space(QStringLiteral("s4")));
}

TEST(NavigatorSidebarNavigation, NewTaskInSpaceAsksForAFreshEmptyRequest)
{
    QTemporaryDir dir;
    QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    TestSupport::ManualClock clock;
    Navigator navigator(&defaults, &clock);
    NavigatorSidebarNavigation navigation(&navigator);
    navigation.newTaskInSpace(QStringLiteral("s1"));
    ASSERT_TRUE(navigator.newTask());
    // Taken as a copy, because the second request is read from the same place and its id is
    // compared with this one.
    const Navigator::NewTaskRequest first = *navigator.newTask();
    EXPECT_EQ(first.spaceId, QStringLiteral("s1"));
    EXPECT_FALSE(first.dueOn);
    EXPECT_TRUE(first.title.isEmpty());
    EXPECT_TRUE(first.details.isEmpty());
    EXPECT_FALSE(first.id.isNull());
    // Asking again for the same space is a new request.
    navigation.newTaskInSpace(QStringLiteral("s1"));
    // The space is the same both times, so the id is what tells a repeated request from the first.
    EXPECT_NE(navigator.newTask()->id, first.id);
}

} // namespace

#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"
#include "OrbrinKit/Sidebars/ShellSidebarSession.h"
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

namespace {

TEST(NavigatorSidebarNavigation, SwitcherGoesThroughTheShellSessionAndNavigator)
{
    QTemporaryDir dir;
    QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    TestSupport::ManualClock clock;
    Navigator navigator(&defaults, &clock);
    NavigatorSidebarNavigation navigation(&navigator);
    FakeShellSession shell;
    shell.currentAccount = twoOrgAccount();
    shell.currentOrg = shell.currentAccount->orgs[0];
    ShellSidebarSession session(&shell);
    Workplace workplace;
    workplace.account = *shell.currentAccount;
    workplace.org = *shell.currentOrg;
    OrganizationSwitcherModel switcher(workplace, &session, &navigation);
    // Start away from home, so that ending at home proves the switch moved the navigator.
    navigator.go(Destination(Destination::Kind::calendar));
    // Picking org-acme must not reach the session at all, while org-beta below is passed on
    // exactly once.
    switcher.switchTo(QStringLiteral("org-acme"));
    EXPECT_TRUE(shell.chosen.isEmpty());
    switcher.switchTo(QStringLiteral("org-beta"));
    EXPECT_EQ(shell.chosen, QList<QString> {QStringLiteral("org-beta")});
    // The navigator started over for the new organisation.
    EXPECT_EQ(navigator.currentDestination(), Destination(Destination::Kind::home));
    // A new organisation is created on the navigator's organisation sheet.
    switcher.createOrganization();
    EXPECT_EQ(navigator.organizationSheet(), OrganizationSheet::create);
}

} // namespace
