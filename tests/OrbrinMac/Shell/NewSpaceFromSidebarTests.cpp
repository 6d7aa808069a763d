/*
 * Follows a new space from the sidebar's request to the moment it opens, and the way back out when
 * the sheet is cancelled. A local HTTP server answers the two routes the sheet needs, while a fake
 * session stands for the account. After a successful create the work version rises and the account
 * is reloaded, and navigation waits for that reload. The tests hold the reload back and release it
 * by hand to see both sides of this order.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "OrbrinMac/Spaces/NewSpaceSheet.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;

// Holds the signed-in state that both tests start from; each test builds its own main window on
// top of it.
class NewSpaceFromSidebar : public ::testing::Test {
protected:
    NewSpaceFromSidebar()
    {
        // Routes are matched by the end of the path, so the prefix in front does not matter. Any
        // other request gets a 404, which keeps an unexpected call from looking like a success.
        server.setHandler([](const HttpRequest& request) {
            if (request.path.endsWith(QLatin1String("/spaces/new-options")))
                return HttpResponse::json(200, R"({"data":{"orgId":"org-acme","personal":true,"me":"u1",
                    "staff":[],"companies":[],"templates":[]}})");
            if (request.path.endsWith(QLatin1String("/spaces/create")))
                return HttpResponse::json(200, R"({"ok":true,"id":"sp-new","slug":"web-shop"})");
            return HttpResponse::json(404, R"({"error":"not_found"})");
        });
        auto fake = std::make_unique<FakeShellSession>();
        // The plain pointer is taken before the fake moves into AppState, which owns it from then
        // on.
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        session->currentBackend = TestSupport::signedInBackend(server, &network);
        state = std::make_unique<AppState>(std::move(fake), testConfig(), std::nullopt, &defaults, &clock);
        session->currentOrg = session->currentAccount->orgs[0];
        session->setPhase(ShellSession::Phase::signedIn);
    }

    // Emits the sidebar's signal directly, so no button has to be found and clicked. The sheet is
    // looked up straight afterwards, which works because it is created while the signal is
    // handled. The result is null when there is no sidebar or no sheet.
    NewSpaceSheet* requestSheet(MainWindow& main)
    {
        auto* sidebar = main.findChild<SidebarView*>();
        // An ASSERT cannot be used in a function that returns a value, hence the separate return
        // below.
        EXPECT_NE(sidebar, nullptr);
        if (!sidebar)
            return nullptr;
        emit sidebar->createSpaceRequested();
        return main.findChild<NewSpaceSheet*>();
    }

    ShellContext context() { return {state.get(), &state->navigator(), session}; }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    QTemporaryDir dir;
    // The path comes from dir, so dir has to be declared first. Members are destroyed in reverse
    // order, which lets state go before the settings and the clock it was given.
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
};

TEST_F(NewSpaceFromSidebar, CreatingASpaceOpensItOnceTheAccountHasReloaded)
{
    MainWindow main(context(), &defaults);
    main.show();
    // QPointer turns null when the sheet is deleted, which the end of the test relies on.
    QPointer<NewSpaceSheet> sheet = requestSheet(main);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->model()->workplace().org.slug, QStringLiteral("acme"));
    // A second request while the sheet is open opens nothing more.
    requestSheet(main);
    EXPECT_EQ(main.findChildren<NewSpaceSheet*>().size(), 1);

    // The options come over HTTP and arrive after the sheet is already visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->model()->options().has_value(); }));
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Web shop"));
    // Holds the account refresh open until the test emits changed(), so the time between creating
    // and reloading can be looked at.
    session->refreshWaitsForChange = true;
    // The counter is shared by the whole process, so the check compares with its earlier value and
    // not with a fixed number.
    const qint64 before = WorkChanges::shared().version();
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return session->accountRefreshes == 1; }));
    EXPECT_EQ(WorkChanges::shared().version(), before + 1);
    // The sheet may already be deleted at this point, so the pointer is tested before it is used.
    EXPECT_FALSE(sheet && sheet->isVisible());
    // The account does not know the new space yet, so the navigator must not have moved to it.
    EXPECT_NE(state->navigator().currentDestination(), Destination::space("sp-new"));

    // The account has arrived: now the new space opens.
    emit session->changed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return state->navigator().currentDestination() == Destination::space("sp-new"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
}

TEST_F(NewSpaceFromSidebar, CancellingTheSheetGoesNowhere)
{
    MainWindow main(context(), &defaults);
    main.show();
    QPointer<NewSpaceSheet> sheet = requestSheet(main);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->model()->options().has_value(); }));
    const Destination before = state->navigator().currentDestination();
    sheet->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isNull(); }));
    // No refresh means that cancelling was not taken for a created space.
    EXPECT_EQ(session->accountRefreshes, 0);
    EXPECT_EQ(state->navigator().currentDestination(), before);
    // Dismissed, it can be asked for again.
    QPointer<NewSpaceSheet> again = requestSheet(main);
    ASSERT_TRUE(again);
    // Waiting for the options lets the second sheet's request finish before the window and the
    // server are torn down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->model()->options().has_value(); }));
}

} // namespace
