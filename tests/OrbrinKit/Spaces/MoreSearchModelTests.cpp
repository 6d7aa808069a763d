/*
 * Checks the task search: how typed text becomes a pattern, when the server is asked, and what
 * remains after a failure, a new query or the model's release. The delay runs on the fake clock of
 * the session world, which tests advance by hand, while the replies travel through a local server
 * and need the event loop. Tests therefore first advance the clock and then wait for searching()
 * to end.
 */
#include "OrbrinKit/Spaces/MoreSearchModel.h"
#include "tests/OrbrinKit/Session/SessionWorld.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace TestSupport;

namespace {

TEST(SearchRepository, LikePattern)
{
    struct Case {
        QString query;
        std::optional<QString> pattern;
    };
    // The text is trimmed before it is measured, so "  a \n" has one character and gives no
    // pattern. Percent, underscore and backslash are escaped to match literally, and 150
    // characters are cut to 100 before the outer percent signs are added.
    const Case cases[] = {
        {"", std::nullopt},
        {"a", std::nullopt},
        {"  a \n", std::nullopt},
        {"ab", "%ab%"},
        {" \n log\t", "%log%"},
        {"50%_off\\", "%50\\%\\_off\\\\%"},
        {QString(150, QLatin1Char('x')), "%" + QString(100, QLatin1Char('x')) + "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchRepository::likePattern(c.query), c.pattern) << c.query.toStdString();
}

// The id "t-done" is special: it gives a closed status and a due date, while other ids give an
// open task without one. The space id is derived from the organisation, so "org-c" gives
// "sp-org-c".
QJsonObject taskRow(const QString& id, const QString& org, const QString& title, const QString& updated,
                    bool deleted = false)
{
    return {{"id", id},
            {"seq", 7},
            {"title", title},
            {"workspace_id", "sp-" + org},
            {"status", id == "t-done" ? "done" : "todo"},
            {"due_on", id == "t-done" ? QJsonValue("2027-03-01") : QJsonValue()},
            {"org_id", org},
            {"updated_at", updated},
            {"deleted_at", deleted ? QJsonValue("2027-01-01T00:00:00Z") : QJsonValue()}};
}

class MoreSearch : public ::testing::Test {
protected:
    MoreSearch()
    {
        world.storeSession();
        Organization a;
        a.id = "org-a";
        Organization child;
        child.id = "org-c";
        child.parentId = "org-a";
        Organization b;
        b.id = "org-b";
        workplace.backend = world.makeBackend();
        workplace.account.userId = world.userId;
        // "org-c" is a child of the current "org-a", and "org-b" is unrelated to it, so a search
        // must cover the first two and leave out the third.
        workplace.account.orgs = {a, b, child};
        workplace.org = a;
        // For "logo" just two rows qualify. The others each fail for a single reason: a foreign
        // organisation, a deletion, or a title without the word. All three are newer than the
        // matches, so a missing filter would put one of them first.
        world.supabase.setTable("tasks", QJsonArray {
            taskRow("t-old", "org-a", "Logo draft", "2027-01-01T10:00:00Z"),
            taskRow("t-done", "org-c", "New LOGO", "2027-01-03T10:00:00Z"),
            taskRow("t-other", "org-b", "Logo of beta", "2027-01-04T10:00:00Z"),
            taskRow("t-gone", "org-a", "Logo removed", "2027-01-05T10:00:00Z", true),
            taskRow("t-miss", "org-a", "Invoice", "2027-01-06T10:00:00Z"),
        });
    }
    // Counts by the end of the path, whatever precedes the table name.
    qsizetype taskRequests()
    {
        qsizetype n = 0;
        for (const HttpRequest& r : world.supabase.server().requests())
            n += r.path.endsWith("/tasks") ? 1 : 0;
        return n;
    }

    SessionWorld world;
    Workplace workplace;
};

TEST_F(MoreSearch, AsksTheServerAQuarterSecondAfterTheLastChange)
{
    MoreSearchModel model(workplace, &world.clock);
    model.setQuery("lo");
    EXPECT_TRUE(model.searching());
    world.clock.advance(200ms);
    model.setQuery("logo");
    // Now 449 ms after "lo" but 249 ms after "logo". A delay that was not restarted by the second
    // change would have run out already.
    world.clock.advance(249ms);
    // Lets any request that is already due go out, so that the zero below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(taskRequests(), 0) << "no search while typing";
    world.clock.advance(1ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.searching(); }, 5000));
    EXPECT_EQ(taskRequests(), 1);
    EXPECT_EQ(world.supabase.server().lastRequest().queryValue("limit"), QStringLiteral("30"));

    // The organisation and its child, not deleted, most recently updated first.
    ASSERT_FALSE(model.error());
    // "New LOGO" also shows that case is ignored, and its update on 3 January puts it ahead of
    // "t-old" from 1 January.
    ASSERT_EQ(model.tasks().size(), 2);
    EXPECT_EQ(model.tasks()[0].id, QStringLiteral("t-done"));
    EXPECT_TRUE(model.tasks()[0].closed());
    EXPECT_EQ(model.tasks()[0].dueOn, CalendarDay::fromString(QStringLiteral("2027-03-01")));
    EXPECT_EQ(model.tasks()[0].workspaceId, QStringLiteral("sp-org-c"));
    EXPECT_EQ(model.tasks()[1].id, QStringLiteral("t-old"));
    EXPECT_FALSE(model.error());

    // A new query empties the tasks at once; one character asks nothing.
    model.setQuery("l");
    EXPECT_TRUE(model.tasks().isEmpty());
    EXPECT_FALSE(model.searching());
    // Well past the delay, so a search that was wrongly scheduled for "l" would show up as a
    // second request.
    world.clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(taskRequests(), 1);
}

// The failure is queued before the query is set, so it meets the model's first search. Searching
// must end on a failure too, or the wait below would time out.
TEST_F(MoreSearch, FailureEmptiesTheTasksAndKeepsTheError)
{
    world.supabase.failNext("/rest/v1/tasks", HttpResponse::json(500, R"({"message":"down"})"));
    MoreSearchModel model(workplace, &world.clock);
    model.setQuery("logo");
    world.clock.advance(250ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.searching(); }, 5000));
    EXPECT_TRUE(model.tasks().isEmpty());
    EXPECT_TRUE(model.error());
}

TEST_F(MoreSearch, ReleasedModelEndsItsSearchWithoutEffect)
{
    auto model = std::make_unique<MoreSearchModel>(workplace, &world.clock);
    model->setQuery("logo");
    // Released while the delay is still running. Advancing the clock afterwards must neither reach
    // the destroyed model nor send its request.
    model.reset();
    world.clock.advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(taskRequests(), 0);
}

} // namespace
