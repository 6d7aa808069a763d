/*
 * Checks how task hits from the backend join the places and spaces that the search panel finds by
 * itself. The fixture signs in a fake session whose backend comes from a SessionWorld and fills
 * its tasks table. Typing a query gives local hits at once, while task hits need the world's clock
 * to advance and an answer to arrive. waitForTasks does both.
 */
#include "tests/OrbrinKit/Session/SessionWorld.h"
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Spaces/MoreSearchModel.h"
#include "OrbrinMac/Shell/SearchPanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace TestSupport;

namespace {

// A default QJsonValue is JSON null, so due_on and deleted_at are present in the row but carry no
// value.
QJsonObject row(const QString& id, qint64 seq, const QString& title, const QString& status, const QString& updated)
{
    return {{"id", id},         {"seq", seq},       {"title", title},        {"workspace_id", "sp-design"},
            {"status", status}, {"due_on", QJsonValue()}, {"org_id", "org-acme"}, {"updated_at", updated},
            {"deleted_at", QJsonValue()}};
}

class SearchPanelTasks : public ::testing::Test {
protected:
    SearchPanelTasks()
    {
        world.storeSession();
        auto fake = std::make_unique<FakeShellSession>();
        session = fake.get();
        session->currentAccount = twoOrgAccount();
        session->currentAccount->spaces[0].name = "Design";
        session->currentOrg = session->currentAccount->orgs[0];
        // The fields are set directly, without setPhase, because AppState does not exist yet and
        // nobody has to be told of a change.
        session->currentPhase = ShellSession::Phase::signedIn;
        session->currentBackend = world.makeBackend();
        state = std::make_unique<AppState>(std::move(fake), world.config(), std::nullopt, &world.defaults,
                                           &world.clock);
        // Both titles match "logo". t2 was updated a day after t1 and is cancelled, which gives
        // the test an expected order and a row to strike through.
        world.supabase.setTable("tasks", QJsonArray {row("t1", 4, "Logo sketch", "todo", "2027-01-02T00:00:00Z"),
                                                     row("t2", 9, "Logo final", "cancelled", "2027-01-03T00:00:00Z")});
    }
    // Two kinds of time meet here: the pause before a search runs on the manual clock, and the
    // answer arrives in real time. A failed ASSERT leaves this helper but not the calling test.
    void waitForTasks(SearchPanel& panel)
    {
        world.clock.advance(250ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.model()->searching(); }, 5000));
    }

    SessionWorld world;
    FakeShellSession* session = nullptr;
    std::unique_ptr<AppState> state;
};

TEST_F(SearchPanelTasks, TasksFollowPlacesAndSpacesAndOpenInTheInspector)
{
    SearchPanel panel({state.get(), &state->navigator(), session});
    ASSERT_NE(panel.model(), nullptr);
    panel.setQuery("logo");
    EXPECT_TRUE(panel.hits().isEmpty()) << "no task hits before the search has answered";
    waitForTasks(panel);
    ASSERT_EQ(panel.hits().size(), 2);
    // The more recently updated task comes first. std::get throws if the hit is of another kind.
    EXPECT_EQ(std::get<TaskSearchHit>(panel.hits()[0]).id, QStringLiteral("t2"));

    // The cancelled task is struck through; rows name the task's space.
    bool struck = false;
    // Rows are searched through hitAt because a row need not be a hit; such a row gives an empty
    // result and is skipped.
    for (int r = 0; r < panel.list()->count(); ++r)
        if (const auto hit = panel.hitAt(r); hit && std::get<TaskSearchHit>(*hit).id == "t2") {
            struck = panel.list()->item(r)->font().strikeOut();
            EXPECT_TRUE(panel.list()->item(r)->text().contains("Design"));
        }
    EXPECT_TRUE(struck);

    // Down moves from the first hit to the second and stops at the end.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The keys go to the text field, which passes them on to the list, so typing and choosing need
    // no change of focus.
    QCoreApplication::sendEvent(panel.field(), &down);
    QCoreApplication::sendEvent(panel.field(), &down);
    // The first press moves from t2 to t1. The second has nowhere to go; if the selection wrapped
    // around, it would be back on t2.
    EXPECT_EQ(std::get<TaskSearchHit>(*panel.hitAt(panel.list()->currentRow())).id, QStringLiteral("t1"));
    panel.openCurrent();
    // The reference is made of the row's workspace_id and seq, not of its id t1.
    EXPECT_EQ(state->navigator().inspected(), (TaskRef {"sp-design", 4}));
}

TEST_F(SearchPanelTasks, PlacesAndSpacesComeFirstAndSelectionStaysWhileListed)
{
    // Replaces the fixture's rows with a task whose title matches the same query as the space
    // Design.
    world.supabase.setTable("tasks", QJsonArray {row("t3", 1, "Design review", "todo", "2027-01-02T00:00:00Z")});
    SearchPanel panel({state.get(), &state->navigator(), session});
    panel.setQuery("design");
    ASSERT_FALSE(panel.hits().isEmpty());
    // Before the tasks are answered the space is the last hit; afterwards the task follows it.
    EXPECT_TRUE(std::holds_alternative<Space>(panel.hits().last()));
    const auto selected = panel.hitAt(panel.list()->currentRow());
    ASSERT_TRUE(selected);
    waitForTasks(panel);
    EXPECT_TRUE(std::holds_alternative<TaskSearchHit>(panel.hits().last()));
    // The hit is compared and not the row number, since new rows may move it within the list.
    EXPECT_EQ(panel.hitAt(panel.list()->currentRow()), selected) << "the selected hit is still listed";
}

} // namespace
