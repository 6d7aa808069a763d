/*
 * Checks moving, trashing and restoring items from a space's sidebar, from the model through its
 * item operations to the requests sent. A local HTTP server stands behind a signed-in backend,
 * while the page and the order keys live in memory. A successful write raises the shared change
 * counter, so the tests wait for that counter and then inspect the requests; a failed one is seen
 * by the error on the operations. Trashed items pass from the operations to the model, which keeps
 * them until they are restored, dismissed or replaced.
 */
#include "tests/OrbrinKit/Sidebars/MemorySpaceSources.h"
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using TestSupport::runTask;
using Item = ContentTree::Item;

const QString folderId = QStringLiteral("6a1f0000-0000-4000-8000-000000000001");
const QString docId = QStringLiteral("6a1f0000-0000-4000-8000-000000000002");
const QString innerId = QStringLiteral("6a1f0000-0000-4000-8000-000000000003");

using TestSupport::MemoryPages;
using TestSupport::MemoryPlacement;

// The comparison goes through QByteArray so that it compares the text; two const char pointers
// would compare addresses. Folders get one child, which matches the single item placed in the test
// folder.
Item item(const QString& id, const char* kind, const char* title, std::optional<QString> parent = std::nullopt)
{
    Item i = TestSupport::contentItem(id, kind, title, std::move(parent));
    i.children = kind == QByteArray("folder") ? 1 : 0;
    i.internal = true;
    return i;
}

// Handles what is already queued without waiting for anything new. It serves to let follow-up work
// run before checking that nothing more has happened.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds (the local server has answered).
bool waitUntil(const std::function<bool()>& done)
{
    // The limit makes a missing answer fail the test instead of hanging it.
    QDeadlineTimer cap(std::chrono::seconds(20));
    while (!done() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked once more so that a condition met in the last pass still counts.
    return done();
}

class SpaceSidebarItemOpsTest : public ::testing::Test {
protected:
    SpaceSidebarItemOpsTest()
    {
        Space space;
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o1");
        workplace.account.spaces = {space};
        workplace.backend = TestSupport::signedInBackend(server, &network);
        pages.page.shell.canEdit = true;
        // "Inner" lies in the folder, the other two at the top level. The drop tests depend on
        // this.
        pages.page.overview.items = {item(folderId, "folder", "Folder"), item(docId, "doc", "Doc"),
                                     item(innerId, "doc", "Inner", folderId)};
        // From here on each request succeeds, until a test installs another handler.
        server.setHandler([](const HttpRequest&) { return HttpResponse::json(200, R"({"ok":true})"); });
        navigation.route = SidebarRoute::space(QStringLiteral("s1"));
        model = std::make_unique<SpaceSidebarModel>(workplace, QStringLiteral("s1"), &navigation, nullptr, &pages,
                                                    &placement, &changes);
        // The items must be loaded before a test can look them up with findItem.
        runTask(model->load());
    }

    // The counter is shared by the whole process and goes on from earlier tests, so what matters
    // is the distance from its value at the start of this one.
    qint64 bumps() const { return changes.version() - base; }
    // Compares the full path, so "spaces/items/move" does not pick up "spaces/items/restore", nor
    // requests made while signing in.
    QList<HttpRequest> requestsTo(const char* endpoint) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest& r : server.requests())
            if (r.path == QStringLiteral("/api/mobile/v1/") + QString::fromLatin1(endpoint))
                out.append(r);
        return out;
    }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
    MemoryPages pages;
    MemoryPlacement placement;
    FakeSidebarNavigation navigation;
    WorkChanges& changes = WorkChanges::shared();
    const qint64 base = WorkChanges::shared().version();
    // Declared last and so destroyed first, while the page source, the order keys and the
    // navigation it points to still exist.
    std::unique_ptr<SpaceSidebarModel> model;
};

TEST_F(SpaceSidebarItemOpsTest, UndoableTrashIsOnAndItemRefsCarryTheRow)
{
    EXPECT_TRUE(model->ops()->undoableTrash());
    const ItemRef ref = model->itemRef(*model->findItem(folderId));
    EXPECT_EQ(ref.id, folderId);
    EXPECT_EQ(ref.title, QStringLiteral("Folder"));
    EXPECT_EQ(ref.kind, QStringLiteral("folder"));
    EXPECT_EQ(ref.spaceId, QStringLiteral("s1"));
    // No parent means the top level, and no size means unknown; both stay empty instead of
    // becoming an empty string or 0.
    EXPECT_EQ(ref.parentId, std::nullopt);
    EXPECT_EQ(ref.internal, true);
    EXPECT_FALSE(ref.isPrivate);
    EXPECT_EQ(ref.children, 1);
    EXPECT_EQ(ref.size, std::nullopt);
}

TEST_F(SpaceSidebarItemOpsTest, DropIntoAFolderMovesTheItemThroughTheOperations)
{
    // drop answers at once whether the move is accepted. The request itself finishes later, so the
    // test waits for the counter.
    EXPECT_TRUE(model->drop(docId, folderId, SidebarDropPlace::into));
    ASSERT_TRUE(waitUntil([&] { return bumps() == 1; }));
    const auto moves = requestsTo("spaces/items/move");
    ASSERT_EQ(moves.size(), 1);
    const QJsonObject body = moves[0].json().object();
    EXPECT_EQ(body.value(QStringLiteral("ids")).toArray(), QJsonArray {docId});
    EXPECT_EQ(body.value(QStringLiteral("workspaceId")).toString(), QStringLiteral("s1"));
    EXPECT_EQ(body.value(QStringLiteral("parentId")).toString(), folderId);
    // Dropping into a folder is a move on the server; no order key is written for it.
    EXPECT_TRUE(placement.writes.isEmpty());
    EXPECT_EQ(bumps(), 1);

    // Already there, or into a document: refused, nothing sent.
    EXPECT_FALSE(model->drop(innerId, folderId, SidebarDropPlace::into));
    EXPECT_FALSE(model->drop(folderId, docId, SidebarDropPlace::into));
    // Gives a wrongly sent request the chance to show up before the count is checked.
    settle();
    EXPECT_EQ(requestsTo("spaces/items/move").size(), 1);

    // A failed move lands on the operations' error.
    server.setHandler([](const HttpRequest&) { return HttpResponse::json(500, R"({"error":"locked"})"); });
    // The in-memory page still lists the document at the top level, so the same drop is accepted a
    // second time.
    EXPECT_TRUE(model->drop(docId, folderId, SidebarDropPlace::into));
    ASSERT_TRUE(waitUntil([&] { return model->ops()->error().has_value(); }));
    EXPECT_EQ(model->ops()->error(), OrbrinError::server(QStringLiteral("locked")));
    // A failed move does not raise the counter, which is why the wait above looks for the error
    // instead.
    EXPECT_EQ(bumps(), 1);
}

TEST_F(SpaceSidebarItemOpsTest, TrashingTheOpenItemLeavesItAndOffersUndo)
{
    navigation.route = SidebarRoute::item(docId);
    int banners = 0;
    QObject::connect(model.get(), &SpaceSidebarModel::trashedChanged, [&] { ++banners; });
    const ItemRef doc = model->itemRef(*model->findItem(docId));
    runTask(model->ops()->trash({doc}));
    settle();
    EXPECT_EQ(model->trashed(), QList<ItemRef> {doc});
    // The model has taken the items over: the operations keep neither the list nor a notice, so
    // undo is offered in one place.
    EXPECT_TRUE(model->ops()->trashed().isEmpty());
    EXPECT_EQ(model->ops()->notice(), std::nullopt);
    // The trashed document was the open page, so the navigation falls back to its space.
    EXPECT_EQ(navigation.route, SidebarRoute::space(QStringLiteral("s1")));
    EXPECT_EQ(banners, 1);

    // A second trash replaces the restorable items; another item stays open.
    navigation.route = SidebarRoute::item(innerId);
    const ItemRef folder = model->itemRef(*model->findItem(folderId));
    runTask(model->ops()->trash({folder}));
    settle();
    EXPECT_EQ(model->trashed(), QList<ItemRef> {folder});
    // Only the trashed item's own id is compared with the route. "Inner" lies in the trashed
    // folder and still stays open.
    EXPECT_EQ(navigation.route, SidebarRoute::item(innerId));
    EXPECT_EQ(banners, 2);
    // Taken anew so that changes counted for the trashing do not blur the one expected from the
    // undo.
    const qint64 beforeUndo = bumps();

    model->undoTrash();
    // The list empties as soon as undo starts, before the server has answered, so the same items
    // cannot be restored twice from it.
    EXPECT_TRUE(model->trashed().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return bumps() == beforeUndo + 1; }));
    const auto restores = requestsTo("spaces/items/restore");
    ASSERT_EQ(restores.size(), 1);
    // The folder alone comes back; the document trashed earlier was dropped from the list when the
    // folder took its place.
    EXPECT_EQ(restores[0].json().object().value(QStringLiteral("id")).toString(), folderId);
    EXPECT_EQ(bumps(), beforeUndo + 1);
}

TEST_F(SpaceSidebarItemOpsTest, UndoFinishesAfterTheSidebarHasGone)
{
    runTask(model->ops()->trash({model->itemRef(*model->findItem(docId)), model->itemRef(*model->findItem(folderId))}));
    settle();
    const qint64 beforeUndo = bumps();
    model->undoTrash();
    // The restore has started but not finished. It must hold what it needs itself, because the
    // model is gone before the answers arrive.
    model.reset();
    ASSERT_TRUE(waitUntil([&] { return bumps() == beforeUndo + 1; }));
    // Each item has its own request, while the counter rises once after both.
    EXPECT_EQ(requestsTo("spaces/items/restore").size(), 2);
}

TEST_F(SpaceSidebarItemOpsTest, DismissingTheBannerRestoresNothing)
{
    runTask(model->ops()->trash({model->itemRef(*model->findItem(docId))}));
    settle();
    ASSERT_FALSE(model->trashed().isEmpty());
    // Dismissing gives up the undo: the list is emptied and the items stay in the trash.
    model->dismissTrash();
    settle();
    EXPECT_TRUE(model->trashed().isEmpty());
    EXPECT_TRUE(requestsTo("spaces/items/restore").isEmpty());
}

} // namespace
