/*
 * Checks the brand list model and the per-brand work model against a fake server that counts calls
 * and can be told to fail. BrandsModel loads once on request, and afterwards refresh asks the
 * server again only when the shared WorkChanges counter has moved. In both models a failed load
 * stores an error and keeps the data already shown. Further tests cover models destroyed while a
 * request is running and the limited cache behind BrandWorkModel::shared.
 */
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinKit/Brands/BrandWorkModel.h"
#include "OrbrinKit/Brands/BrandsModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "tests/OrbrinKit/Brands/BrandsServer.h"
#include "tests/support/RunTask.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using TestSupport::brandJSON;
using TestSupport::runTask;

QStringList idsOf(const QList<BrandsBrand>& brands)
{
    QStringList out;
    for (const auto& b : brands)
        out.append(b.id);
    return out;
}

TEST(BrandsModel, LoadsKeepsTheListOnFailureAndRefreshesOnlyAfterAChange)
{
    TestSupport::BrandsServer server;
    server.brands = {brandJSON("a", "Alfa"), brandJSON("old", "Stará", "red", true), brandJSON("b", "Beta")};
    BrandsModel model(server.workplace());
    EXPECT_FALSE(model.loaded());

    // Nothing loaded yet: a refresh does nothing.
    runTask(model.refresh());
    EXPECT_EQ(server.calls("app"), 0);

    runTask(model.load());
    EXPECT_TRUE(model.loaded());
    EXPECT_EQ(idsOf(model.brands()), (QStringList {"a", "old", "b"}));
    // "old" stays in the full list, but its last flag keeps it out of the active one.
    EXPECT_EQ(idsOf(model.activeBrands()), (QStringList {"a", "b"}));
    EXPECT_EQ(server.server.lastRequest().json().object().value(QStringLiteral("orgSlug")), QStringLiteral("acme"));

    // Unchanged counter: no new request.
    runTask(model.refresh());
    EXPECT_EQ(server.calls("app"), 1);

    // A failing load keeps the list and stores the error.
    server.failure = {{500, QByteArrayLiteral(R"({"error":"boom"})")}};
    // Without this bump the refresh would return early and the failure would not be reached.
    WorkChanges::shared().bump();
    runTask(model.refresh());
    EXPECT_EQ(server.calls("app"), 2);
    EXPECT_EQ(idsOf(model.brands()), (QStringList {"a", "old", "b"}));
    ASSERT_TRUE(model.error());
    EXPECT_EQ(OrbrinError::from(model.error()), OrbrinError::server(QStringLiteral("boom")));

    // The failed load noted the version: the next refresh waits for another change.
    server.failure.reset();
    // The server's data has changed but the counter has not, so the refresh below must still send
    // nothing.
    server.brands = {brandJSON("c", "Gama")};
    runTask(model.refresh());
    EXPECT_EQ(server.calls("app"), 2);
    WorkChanges::shared().bump();
    runTask(model.refresh());
    EXPECT_EQ(idsOf(model.brands()), (QStringList {"c"}));
    // A successful load clears the error left by the failed one.
    EXPECT_FALSE(model.error());
}

TEST(BrandsModel, AFirstFailedLoadLeavesTheModelUnloaded)
{
    TestSupport::BrandsServer server;
    // The 403 status is reported as forbidden, even with no error text in the body.
    server.failure = {{403, QByteArrayLiteral("{}")}};
    BrandsModel model(server.workplace());
    runTask(model.load());
    EXPECT_FALSE(model.loaded());
    EXPECT_TRUE(model.brands().isEmpty());
    EXPECT_EQ(OrbrinError::from(model.error()), OrbrinError::forbidden());
    // Never loaded: a change does not reload it.
    WorkChanges::shared().bump();
    runTask(model.refresh());
    EXPECT_EQ(server.calls("app"), 1);
}

TEST(BrandsModel, AnAnswerAfterTheModelWentIsDropped)
{
    TestSupport::BrandsServer server;
    server.brands = {brandJSON("a", "Alfa")};
    auto brands = std::make_unique<BrandsModel>(server.workplace());
    auto work = std::make_unique<BrandWorkModel>(server.workplace(), QStringLiteral("b1"));
    // The callbacks are tied to this object and not to the models, so they can still run after
    // both models are gone.
    QObject guard;
    int finished = 0;
    QCoro::connect(brands->load(), &guard, [&] { ++finished; });
    QCoro::connect(work->loadShell(), &guard, [&] { ++finished; });
    // No event loop has run since the requests started, so the answers can only be handled after
    // the models are destroyed. Both tasks must still finish without touching them.
    brands.reset();
    work.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == 2; }));
}

TEST(BrandWorkModel, SharedCacheKeepsSixModelsPerAccountOrganisationAndBrand)
{
    TestSupport::BrandsServer server;
    Workplace workplace = server.workplace("cache-org");
    const auto first = BrandWorkModel::shared(workplace, QStringLiteral("b0"));
    EXPECT_EQ(BrandWorkModel::shared(workplace, QStringLiteral("b0")), first);

    Workplace otherUser = workplace;
    otherUser.account.userId = QStringLiteral("u2");
    EXPECT_NE(BrandWorkModel::shared(otherUser, QStringLiteral("b0")), first);

    // The other user's model and four more fill the cache to six; the seventh pushes the oldest out.
    for (int i = 1; i <= 4; ++i)
        BrandWorkModel::shared(workplace, QStringLiteral("b%1").arg(i));
    // This hit does not make b0 any younger. The next new model, b5, still evicts it, so the cache
    // drops entries by insertion order and not by last use.
    EXPECT_EQ(BrandWorkModel::shared(workplace, QStringLiteral("b0")), first);
    BrandWorkModel::shared(workplace, QStringLiteral("b5"));
    const auto again = BrandWorkModel::shared(workplace, QStringLiteral("b0"));
    EXPECT_NE(again, first);
    EXPECT_EQ(again->brandId(), QStringLiteral("b0"));
}

TEST(BrandWorkModel, LoadsTheShellAndItsEditRight)
{
    TestSupport::BrandsServer server;
    server.shell = TestSupport::shellJSON("Ráj", false);
    BrandWorkModel model(server.workplace(), QStringLiteral("b1"));
    // Until a shell has been loaded there is no edit right; the first shell then denies it and the
    // second grants it.
    EXPECT_FALSE(model.canEdit());
    runTask(model.loadShell());
    ASSERT_TRUE(model.shell());
    EXPECT_EQ(model.shell()->brand.name, QStringLiteral("Ráj"));
    EXPECT_FALSE(model.canEdit());
    EXPECT_EQ(server.server.lastRequest().json().object().value(QStringLiteral("brandId")), QStringLiteral("b1"));

    server.shell = TestSupport::shellJSON("Ráj", true);
    runTask(model.loadShell());
    EXPECT_TRUE(model.canEdit());

    // A failed reload keeps the shell it had.
    server.failure = {{502, QByteArray()}};
    runTask(model.loadShell());
    EXPECT_TRUE(model.canEdit());
    EXPECT_EQ(OrbrinError::from(model.error()), OrbrinError::server(QStringLiteral("http_502")));
    // The loading flag has to be cleared on the failure path too.
    EXPECT_FALSE(model.loading());
}

} // namespace
