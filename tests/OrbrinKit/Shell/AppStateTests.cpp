/*
 * Drives AppState through a fake session, with a settings file in a temporary folder and a manual
 * clock, and reads the outcome from its navigator. Requests and links that arrive before sign-in
 * are held as one pending action, which performPending delivers once the session is signed in.
 * Invitation and sign-in callback links skip that wait. InvitationLinks, PlatformHandoff and
 * AppState::earlyAction are shared by the whole process, so what one test leaves in them is there
 * for the next.
 */
#include "FakeShellSession.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/PlatformHandoff.h"
#include "OrbrinKit/Shell/SharedLinks.h"
#include "tests/support/ManualClock.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using K = Destination::Kind;

class AppStateTest : public ::testing::Test {
protected:
    AppStateTest()
    {
        auto fake = std::make_unique<FakeShellSession>();
        // The raw pointer is taken before the move, because AppState owns the session from then
        // on. It stays valid only as long as state lives.
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        state = std::make_unique<AppState>(std::move(fake), testConfig(), std::nullopt, &defaults, &clock);
        state->setOpenWindowAction([this] { ++windowOpens; });
    }

    void signIn()
    {
        // The organisation is set first because setPhase emits changed, and a listener must find
        // both in place.
        session->currentOrg = session->currentAccount->orgs[0];
        session->setPhase(ShellSession::Phase::signedIn);
    }
    Navigator& nav() { return state->navigator(); }

    // Members are destroyed in reverse order, so state goes before the clock and the settings it
    // was given pointers to.
    QTemporaryDir dir;
    QSettings defaults {dir.filePath("d.ini"), QSettings::IniFormat};
    TestSupport::ManualClock clock;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
    int windowOpens = 0;
};

TEST_F(AppStateTest, StartsTheSessionAndBecomesCurrent)
{
    EXPECT_EQ(session->starts, 1);
    EXPECT_EQ(AppState::current(), state.get());
}

TEST_F(AppStateTest, KeepsTheLastRequestUntilSignIn)
{
    state->perform(PlatformAction::page(PlatformAction::Page::tasks));
    state->perform(PlatformAction::page(PlatformAction::Page::inbox));
    // A held request still asks for a window each time, although only the last one is kept.
    EXPECT_EQ(windowOpens, 2);
    EXPECT_EQ(state->pending(), PlatformAction::page(PlatformAction::Page::inbox));
    state->performPending();
    EXPECT_TRUE(state->pending()) << "still signed out";
    signIn();
    state->performPending();
    EXPECT_FALSE(state->pending());
    EXPECT_EQ(nav().current().history, (QList<Destination> {K::home, K::inbox}));
    // Delivery empties the pending action, so a second call must not add inbox to the history
    // again.
    state->performPending();
    EXPECT_EQ(nav().current().history.size(), 2);
}

TEST_F(AppStateTest, InvitationsRunAtOnceAndOtherLinksWait)
{
    const QString token(24, QLatin1Char('x'));
    state->handleURL(QUrl("https://app.orbrin.cz/invite/" + token));
    EXPECT_EQ(InvitationLinks::shared().token(), token);
    EXPECT_FALSE(state->pending());

    // The fake session claims this URL by its host, so it never becomes a pending link.
    state->handleURL(QUrl("orbrin://auth-callback?code=abc"));
    EXPECT_EQ(session->callbackURLs.size(), 1);
    EXPECT_FALSE(state->pending());

    state->handleURL(QUrl("https://app.orbrin.cz/acme/w/design/t/7"));
    ASSERT_TRUE(state->pending());
    signIn();
    state->performPending();
    // The slug design has become the space id sp-design, which needs the account's list of spaces.
    EXPECT_EQ(nav().inspected(), (TaskRef {"sp-design", 7}));
    EXPECT_EQ(nav().currentDestination(), Destination(K::home)) << "home can show the task inspector";
}

TEST_F(AppStateTest, WebAddressesAndTheCustomScheme)
{
    signIn();
    // With the custom scheme the host names the organisation; in a web address the first path
    // segment does. Acme is already current, so nothing is chosen.
    state->openURL(QUrl("orbrin://acme/projects/p1"));
    EXPECT_EQ(nav().currentDestination(), Destination::project("p1"));
    EXPECT_TRUE(session->chosen.isEmpty());

    state->openURL(QUrl("other://acme/deals/d1"));
    EXPECT_EQ(nav().currentDestination(), Destination::project("p1")) << "another scheme is not the web app";

    state->openURL(QUrl("https://app.orbrin.cz/unknown-org/deals"));
    EXPECT_EQ(nav().currentDestination(), Destination::project("p1"));

    state->openURL(QUrl("https://app.orbrin.cz/beta/deals/d1"));
    // A link into another organisation chooses it first and then opens the page on a fresh
    // history, so project p1 is gone.
    EXPECT_EQ(session->chosen, QList<QString> {"org-beta"});
    EXPECT_EQ(nav().current().history, (QList<Destination> {K::home, Destination::crmMore({CRMRoute::Kind::deal, "d1"})}));
}

TEST_F(AppStateTest, NewTaskSearchAndAssistant)
{
    signIn();
    state->perform(PlatformAction::newTask("Title", "Body"));
    ASSERT_TRUE(nav().newTask());
    EXPECT_EQ(nav().newTask()->title, QStringLiteral("Title"));
    EXPECT_EQ(nav().newTask()->dueOn, (CalendarDay {2027, 1, 15}));
    state->perform(PlatformAction::page(PlatformAction::Page::search));
    EXPECT_TRUE(nav().searching());
    state->showAssistant(true);
    EXPECT_TRUE(nav().assistantShown());
}

TEST_F(AppStateTest, WebAddressOfTheCurrentPage)
{
    EXPECT_FALSE(state->webURL());
    signIn();
    EXPECT_EQ(state->webURL(), QUrl("https://app.orbrin.cz/acme/home"));
    // The agent page yields no address by itself, so the one handed over through PlatformHandoff
    // is used.
    nav().go(K::agent);
    EXPECT_FALSE(state->webURL());
    PlatformHandoff::shared().setPageURL(QUrl("https://app.orbrin.cz/acme/chat?c=1"));
    EXPECT_EQ(state->webURL(), QUrl("https://app.orbrin.cz/acme/chat?c=1"));
    // Clearing needs the very address that is held, so a page that leaves late cannot wipe its
    // successor's.
    PlatformHandoff::shared().clearIfCurrent(QUrl("https://elsewhere"));
    EXPECT_TRUE(PlatformHandoff::shared().pageURL());
    PlatformHandoff::shared().clearIfCurrent(QUrl("https://app.orbrin.cz/acme/chat?c=1"));
    EXPECT_FALSE(PlatformHandoff::shared().pageURL());
}

TEST(AppStateProblem, WithoutSessionRequestsWaitAndURLsAreDropped)
{
    // An action can be stored before any AppState exists. The constructor moves it to pending and
    // empties the static slot.
    AppState::earlyAction() = PlatformAction::page(PlatformAction::Page::time);
    TestSupport::ManualClock clock;
    AppState state(nullptr, std::nullopt, OrbrinConfig::Problem::missing("OrbrinSupabaseHost"), nullptr, &clock);
    EXPECT_EQ(state.pending(), PlatformAction::page(PlatformAction::Page::time)) << "the early action is taken over";
    EXPECT_FALSE(AppState::earlyAction());
    state.handleURL(QUrl("https://app.orbrin.cz/acme/inbox"));
    EXPECT_EQ(state.pending(), PlatformAction::page(PlatformAction::Page::time));
    state.perform(PlatformAction::page(PlatformAction::Page::inbox));
    EXPECT_EQ(state.pending(), PlatformAction::page(PlatformAction::Page::inbox));
}

} // namespace
