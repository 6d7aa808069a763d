/*
 * Checks the model behind a single space's page: loading the page and its channels, reporting the
 * visit and refreshing when the shared change counter moves. The fixture makes the space passed in
 * and the page from the fake backend disagree about staff, so tests can tell which of the two the
 * model is using. A page failure and a channel failure have different effects: the first sets the
 * error and keeps the page, the second only empties the channels.
 */
#include "OrbrinKit/Spaces/SpacesSpaceModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;

const QString pagePath = QStringLiteral("/api/mobile/v1/spaces/space");
const QString visitPath = QStringLiteral("/rest/v1/rpc/touch_space_visit");

class SpacesSpaceModelTest : public ::testing::Test {
protected:
    SpacesSpaceModelTest()
    {
        workplace.backend = api.backend;
        workplace.account.userId = QStringLiteral("u1");
        workplace.org.id = QStringLiteral("o1");
        workplace.org.slug = QStringLiteral("acme");
        // The space belongs to this second organisation, not to the workplace's own, so the slug
        // in the request shows where the model looked it up.
        Organization child;
        child.id = QStringLiteral("o2");
        child.slug = QStringLiteral("child");
        workplace.account.orgs = {child};
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o2");
        space.slug = QStringLiteral("web");
        space.isStaff = true;
        api.page.shell.canEdit = true;
        // Opposite to the flag on the space: isStaff() turns from true to false once the page has
        // arrived.
        api.page.shell.isStaff = false;
        api.page.shell.space.id = QStringLiteral("s1");
        api.channels = R"([{"id":"c1","name":"General","kind":"client","internal":false,"workspace_id":"s1",
            "archived_at":null,"created_at":"2026-01-01T00:00:00Z"}])";
    }

    TestSupport::FakeSpacesBackend api;
    Workplace workplace;
    Space space;
};

TEST_F(SpacesSpaceModelTest, BeforeALoadTheSpaceDecidesStaff)
{
    SpacesSpaceModel model(workplace, space);
    EXPECT_FALSE(model.card());
    EXPECT_FALSE(model.overview());
    EXPECT_FALSE(model.canEdit());
    EXPECT_TRUE(model.isStaff());
    // A refresh does not stand in for the first load; without one it sends nothing.
    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(pagePath), 0);
}

TEST_F(SpacesSpaceModelTest, LoadReadsThePageWithTheSpacesOrganisationAndItsChannels)
{
    SpacesSpaceModel model(workplace, space);
    runTask(model.load());
    ASSERT_EQ(api.count(pagePath), 1);
    const QJsonObject body = api.requests(pagePath)[0].json().object();
    EXPECT_EQ(body.value("orgSlug").toString(), QStringLiteral("child"));
    EXPECT_EQ(body.value("wsSlug").toString(), QStringLiteral("web"));
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.canEdit());
    EXPECT_FALSE(model.isStaff());
    ASSERT_EQ(model.channels().size(), 1);
    EXPECT_EQ(model.channels()[0].name, QStringLiteral("General"));

    // No organisation of the account has this id, so the model falls back to the slug of the
    // workplace's organisation, "acme".
    space.orgId = QStringLiteral("elsewhere");
    SpacesSpaceModel other(workplace, space);
    runTask(other.load());
    EXPECT_EQ(api.requests(pagePath).back().json().object().value("orgSlug").toString(), QStringLiteral("acme"));
}

TEST_F(SpacesSpaceModelTest, TheVisitIsReportedOnceAfterTheFirstSuccessfulLoad)
{
    SpacesSpaceModel model(workplace, space);
    api.failPage = true;
    runTask(model.load());
    // Loaded also turns true after a failed load, so it does not mean that a page is there; card()
    // tells that.
    EXPECT_TRUE(model.loaded());
    EXPECT_TRUE(model.error().has_value());
    EXPECT_EQ(api.count(visitPath), 0);
    EXPECT_FALSE(model.visited());

    api.failPage = false;
    // Two more successful loads but one report: the visit is marked on the first and skipped
    // afterwards.
    runTask(model.load());
    runTask(model.load());
    ASSERT_EQ(api.count(visitPath), 1);
    EXPECT_EQ(api.requests(visitPath)[0].json().object().value("p_workspace").toString(), QStringLiteral("s1"));
    EXPECT_TRUE(model.visited());
}

TEST_F(SpacesSpaceModelTest, FailedChannelsGiveNoneAndNoError)
{
    SpacesSpaceModel model(workplace, space);
    runTask(model.load());
    ASSERT_EQ(model.channels().size(), 1);
    // The first load brought one channel, so the empty list below shows that a failure replaces
    // the old channels instead of keeping them.
    api.failChannels = true;
    runTask(model.load());
    EXPECT_TRUE(model.channels().isEmpty());
    EXPECT_FALSE(model.error());
    EXPECT_TRUE(model.card().has_value());
}

TEST_F(SpacesSpaceModelTest, AFailedLoadKeepsThePageAndRefreshFollowsTheCounter)
{
    SpacesSpaceModel model(workplace, space);
    runTask(model.load());
    api.failPage = true;
    // Moves the counter past the version noted by the load, so the refresh sends the second
    // request. That request fails, yet the version counts as seen.
    WorkChanges::shared().bump();
    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(pagePath), 2);
    EXPECT_TRUE(model.card().has_value());
    EXPECT_TRUE(model.error().has_value());
    // Not retried until the counter moves again.
    runTask(model.refreshIfNeeded());
    EXPECT_EQ(api.count(pagePath), 2);
}

} // namespace
