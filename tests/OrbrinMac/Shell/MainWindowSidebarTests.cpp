/*
 * Drives the sidebar inside a real main window against a fake spaces backend. The test fills the
 * backend's library and page first, signs in through the fake session, then goes to the spaces
 * place and clicks a space. Answers arrive asynchronously, so each step waits until the sidebar
 * shows the expected rows. At the end the recorded requests show what the clicks asked of the
 * backend.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/ManualClock.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using K = Destination::Kind;

// The title is read as UTF-8 so that it may hold accented letters, while ids and kinds are plain
// ASCII.
ContentTree::Item item(const char* id, const char* kind, const char* title)
{
    ContentTree::Item i;
    i.id = QString::fromLatin1(id);
    i.kind = QString::fromLatin1(kind);
    i.title = QString::fromUtf8(title);
    return i;
}

// The main window's sidebar reads the spaces library and the space pages of
// the signed-in backend.
TEST(MainWindowSidebar, ShowsTheSpacesLibraryAndASpacesSectionsAndTree)
{
    TestSupport::FakeSpacesBackend api;
    SpacesCard design;
    design.id = QStringLiteral("sp-design");
    design.name = QStringLiteral("Design");
    design.kind = SpaceKind::internal;
    design.unread = true;
    api.library.spaces = {design};
    // The same card serves the library and the page, so the row that is clicked and the page that
    // opens describe one space.
    api.page.shell.space = design;
    api.page.shell.counts.tasks = 3;
    api.page.shell.isStaff = true;
    api.page.overview.items = {item("brief", "doc", "Brief"), item("assets", "folder", "Assets")};

    QTemporaryDir dir;
    QSettings defaults(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat);
    TestSupport::ManualClock clock;
    auto fake = std::make_unique<FakeShellSession>();
    // AppState takes over the fake, so a plain pointer is kept for steering it; it is valid as
    // long as state lives.
    FakeShellSession* session = fake.get();
    session->currentAccount = twoOrgAccount();
    session->currentAccount->spaces[0].name = QStringLiteral("Design");
    session->currentBackend = api.backend;
    AppState state(std::move(fake), testConfig(), std::nullopt, &defaults, &clock);
    // The organisation is set before the phase changes, so whatever reacts to the sign-in finds it
    // in place.
    session->currentOrg = session->currentAccount->orgs[0];
    session->setPhase(ShellSession::Phase::signedIn);

    MainWindow main(ShellContext {&state, &state.navigator(), session}, &defaults);
    main.resize(1200, 800);
    main.show();
    auto* sidebar = main.sidebar()->findChild<SidebarView*>();
    ASSERT_NE(sidebar, nullptr);

    state.navigator().go(Destination(K::spaces));
    // The place view can appear before the library has been answered. Waiting for the count "1",
    // the one space in the library, makes sure that the data is there.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return sidebar->placeView() && sidebar->placeView()->objectName() == QLatin1String("sidebar.place.spaces")
            && sidebar->placeView()->row(QStringLiteral("sidebar.spaces.spaces"))
            && sidebar->placeView()->row(QStringLiteral("sidebar.spaces.spaces"))->countText() == QLatin1String("1");
    }));
    // The sidebar fills its column and its place takes the middle band.
    EXPECT_EQ(sidebar->geometry(), main.sidebar()->rect());
    EXPECT_GT(sidebar->placeView()->height(), sidebar->height() / 2);
    SidebarRow* row = sidebar->placeView()->row(QStringLiteral("sidebar.space.sp-design"));
    ASSERT_NE(row, nullptr);
    // The mark comes from the unread flag of the card.
    EXPECT_TRUE(row->markShown());

    QTest::mouseClick(row, Qt::LeftButton);
    // The click replaces the place view, so the condition asks the sidebar for the current one
    // each time and does not keep a pointer to the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return sidebar->placeView() && sidebar->placeView()->objectName() == QLatin1String("sidebar.place.space")
            && sidebar->placeView()->row(QStringLiteral("sidebar.item.brief"));
    }));
    EXPECT_EQ(state.navigator().currentDestination(), Destination::space(QStringLiteral("sp-design")));
    SidebarListView* place = sidebar->placeView();
    EXPECT_TRUE(place->row(QStringLiteral("sidebar.space.overview"))->isSelected());
    // The text is the task count given to the page's shell above.
    EXPECT_EQ(place->row(QStringLiteral("sidebar.space.tasks"))->countText(), QStringLiteral("3"));
    EXPECT_NE(place->row(QStringLiteral("sidebar.item.assets")), nullptr);
    EXPECT_NE(place->row(QStringLiteral("sidebar.space.settings")), nullptr);
    const auto pages = api.requests(QStringLiteral("/api/mobile/v1/spaces/space"));
    // Opening a space loads its page once. The request names the space by its slug, design, and
    // not by its id, sp-design.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].json().object().value("wsSlug").toString(), QStringLiteral("design"));
    // The visit is recorded by a request of its own, which may arrive after the page is already
    // shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return api.count(QStringLiteral("/rest/v1/rpc/touch_space_visit")) == 1; }));
}

} // namespace
