/*
 * Checks the model of a getting-started checklist against a local HTTP server with queued answers.
 * load() fetches the page, refreshIfNeeded() fetches it again only after the shared work counter
 * has moved, and setDismissed() changes the loaded checklist at once and then tells the server.
 * The request count is the main evidence, because several of these calls must send nothing at all.
 */
#include "OrbrinKit/Session/GettingStartedModel.h"

#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/OrbrinCore/SignedInBackend.h"

#include <gtest/gtest.h>

using namespace TestSupport;

namespace {

// One of the two steps is done, which gives the doneCount() of 1 expected below.
const QByteArray checklistAnswer = R"({"ok":true,"applies":true,"checklist":{"orgId":"o1","orgSlug":"alfa",
    "dismissed":false,"steps":[{"key":"addCompany","done":true,"href":"/c"},{"key":"addTask","done":false,"href":"/t"}]}})";

class GettingStartedModelTest : public ::testing::Test {
protected:
    TestHttpServer server;
    QNetworkAccessManager network;
    std::unique_ptr<GettingStartedModel> model;

    void SetUp() override
    {
        Workplace w;
        w.backend = signedInBackend(server, &network);
        w.org.id = QStringLiteral("o1");
        w.org.slug = QStringLiteral("alfa");
        model = std::make_unique<GettingStartedModel>(std::move(w));
    }
};

TEST_F(GettingStartedModelTest, LoadsAndFollowsTheChangeCounter)
{
    // Before the first load there is nothing to refresh, so no request goes out.
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(server.requestCount(), 0);

    server.enqueue(HttpResponse::json(200, checklistAnswer));
    runTask(model->load());
    ASSERT_TRUE(model->checklist());
    EXPECT_EQ(model->checklist()->doneCount(), 1);
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"orgSlug", "alfa"}}));

    runTask(model->refreshIfNeeded());
    EXPECT_EQ(server.requestCount(), 1);
    // The counter is shared by the whole process, so what matters is that it differs from its
    // value at the last load, not what number it has.
    WorkChanges::shared().bump();
    server.enqueue(HttpResponse::json(500, "{}"));
    runTask(model->refreshIfNeeded());
    EXPECT_EQ(server.requestCount(), 2);
    // A failed load keeps the page and sets the error.
    EXPECT_TRUE(model->checklist());
    EXPECT_TRUE(model->error());
}

TEST_F(GettingStartedModelTest, DismissIsOptimisticAndUndoneOnFailure)
{
    server.enqueue(HttpResponse::json(200, checklistAnswer));
    runTask(model->load());

    QList<bool> seen;
    // Collects the flag at every signal. The final state alone could not show that the checklist
    // was dismissed for a moment before the failure undid it.
    QObject::connect(model.get(), &GettingStartedModel::changed, [&] {
        if (model->checklist())
            seen.push_back(model->checklist()->dismissed);
    });
    server.enqueue(HttpResponse::json(500, "{}"));
    runTask(model->setDismissed(true));
    EXPECT_TRUE(seen.contains(true));
    EXPECT_FALSE(model->checklist()->dismissed);
    EXPECT_TRUE(model->error());
    EXPECT_FALSE(model->saving());

    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    runTask(model->setDismissed(true));
    EXPECT_TRUE(model->checklist()->dismissed);
    // Dismissing names the organisation by id, while loading names it by slug.
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"orgId", "o1"}, {"dismissed", true}}));
}

TEST_F(GettingStartedModelTest, PageWithoutChecklistSendsNothing)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"applies":false,"reason":"elsewhere"})"));
    runTask(model->load());
    // The page arrived but holds no checklist, only a reason, so there is nothing to dismiss and
    // the count stays at the one load.
    runTask(model->setDismissed(true));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(model->page()->reason, OnboardingRepository::ChecklistPage::Reason::elsewhere);
}

} // namespace
