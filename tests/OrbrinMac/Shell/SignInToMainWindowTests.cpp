#include "OrbrinKit/Session/SessionShell.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Shell/MainWindow.h"
#include "OrbrinMac/Shell/RootView.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "OrbrinMac/SignIn/SessionScreens.h"
#include "OrbrinMac/SignIn/SignInView.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace TestSupport;

// The application's road from the sign-in screen to the main window, against
// the local fakes of the hosted backend and the own API.
TEST(SignInToMainWindow, SigningInShowsTheMainWindow)
{
    SessionWorld world;
    // One space of the first organisation with a starred document.
    QJsonObject context = world.contexts.value(world.userId.toLower());
    context.insert("spaces", QJsonArray {QJsonObject {{"id", "s1"}, {"orgId", "org-a"}, {"name", "Studio"}, {"slug", "studio"},
                                                      {"kind", "internal"}, {"roles", QJsonArray {}}, {"isStaff", true},
                                                      {"archived", false}, {"permissions", QJsonArray {}}}});
    world.contexts.insert(world.userId.toLower(), context);
    world.supabase.setForeignKey(QStringLiteral("favorites"), QStringLiteral("item_id"), QStringLiteral("items"));
    world.supabase.setTable(QStringLiteral("items"), {QJsonObject {{"id", "42"}, {"title", "Brief"}, {"kind", "doc"}}});
    world.supabase.setTable(QStringLiteral("favorites"),
                            {QJsonObject {{"id", "f1"}, {"user_id", world.userId}, {"workspace_id", "s1"},
                                          {"item_id", "42"}, {"position", "a0"}}});
    auto shell = std::make_unique<SessionShell>(world.makeModel(world.makeBackend()));
    SessionShell* session = shell.get();
    AppState state(std::move(shell), world.config(), std::nullopt, &world.defaults, &world.clock);
    const RootScreens screens = sessionScreens(session);
    RootView root(ShellContext {&state, &state.navigator(), session}, &world.defaults, screens);
    root.resize(1200, 800);
    root.show();
    // AppState starts the session when it is built.

    SignInView* signIn = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (signIn = qobject_cast<SignInView*>(root.screen())) != nullptr; }, 5000));
    for (const auto& [field, text] : {std::pair(SignInLogic::Field::email, QString::fromLatin1(SessionWorld::email)),
                                      std::pair(SignInLogic::Field::password, QString::fromLatin1(SessionWorld::password))}) {
        QLineEdit* edit = signIn->field(field);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    ASSERT_TRUE(signIn->submitButton()->isEnabled());
    QTest::mouseClick(signIn->submitButton(), Qt::LeftButton);

    MainWindow* main = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (main = qobject_cast<MainWindow*>(root.screen())) != nullptr; }, 10000));
    // The organisation's sidebar is mounted in the main window's sidebar area.
    SidebarView* sidebar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sidebar = main->sidebar()->findChild<SidebarView*>()) != nullptr; }, 5000));
    // The sidebar loads the person's favourites when it comes on screen.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sidebar->placeView() && sidebar->placeView()->row(QStringLiteral("sidebar.favorite.f1")); }, 5000));
    EXPECT_EQ(session->phase(), ShellSession::Phase::signedIn);
    ASSERT_TRUE(session->organization().has_value());
    EXPECT_FALSE(world.apiRequests(QStringLiteral("session/context")).isEmpty());
    // Let the sidebar's first reads come back before the backend goes away.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const HttpRequest& r : world.supabase.server().requests())
                if (r.path.endsWith(QLatin1String("/sidebar_orders")))
                    return true;
            return false;
        },
        5000));
    QTest::qWait(200);
}
