/*
 * Drives ItemOps, and at the end ItemsFoldersModel, against a local HTTP server and checks the
 * requests, the error, the notice and the change counter. A test first sets the answers, either
 * one fixed success or a queue used in order, then runs an operation to its end. The shared rule
 * is that a successful operation bumps the counter once, however many requests it took, while a
 * failed or empty one leaves it alone. Other views can use that counter to notice that their data
 * is old.
 */
#include "OrbrinKit/Items/ItemOps.h"
#include "OrbrinKit/Items/ItemsFoldersModel.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using TestSupport::runTask;

// Real UUIDs are needed, because a move drops ids of another form. The folder is one too, so it is
// left out for being the parent and not for its form.
const QString A = QStringLiteral("0b6f3c5e-3f0a-4c55-9f57-0c8f6f0e0a01");
const QString B = QStringLiteral("0b6f3c5e-3f0a-4c55-9f57-0c8f6f0e0a02");
const QString C = QStringLiteral("0b6f3c5e-3f0a-4c55-9f57-0c8f6f0e0a03");
const QString folder = QStringLiteral("0b6f3c5e-3f0a-4c55-9f57-0c8f6f0e0aff");

ItemRef ref(const QString& id, const char* kind = "doc")
{
    ItemRef item;
    item.id = id;
    item.title = QStringLiteral("Item");
    item.kind = QString::fromLatin1(kind);
    item.spaceId = QStringLiteral("s1");
    return item;
}

// Keeps the order of the body. A missing "ids" gives an empty list, so a wrong body fails the
// comparison instead of crashing.
QStringList sentIds(const HttpRequest& request)
{
    QStringList ids;
    for (const QJsonValue& v : request.json().object().value(QStringLiteral("ids")).toArray())
        ids.append(v.toString());
    return ids;
}

class ItemOpsTest : public ::testing::Test {
protected:
    ItemOpsTest()
    {
        workplace.backend = TestSupport::signedInBackend(server, &network);
        workplace.account.profile.locale = QStringLiteral("en");
        ops = std::make_unique<ItemOps>(workplace, &changes);
    }

    // The counter belongs to the whole process and keeps the bumps of earlier tests, so only the
    // distance from base means anything.
    qint64 bumps() const { return changes.version() - base; }
    void answerOk() { server.setHandler([](const HttpRequest&) { return HttpResponse::json(200, R"({"ok":true})"); }); }

    // The fields are initialised in this order before the constructor body runs, so base is read
    // before the test can bump anything. ops comes last and is destroyed first, while the server
    // and the network manager still exist.
    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
    WorkChanges& changes = WorkChanges::shared();
    const qint64 base = WorkChanges::shared().version();
    std::unique_ptr<ItemOps> ops;
};

TEST_F(ItemOpsTest, MoveLeavesOutTheParentAndNonUuidsAndSendsNothingWhenEmpty)
{
    answerOk();
    // Of the four ids the folder goes, since it cannot move into itself, and so does the one that
    // is no UUID; A and B keep their order.
    runTask(ops->move({A, folder, QStringLiteral("not-a-uuid"), B}, QStringLiteral("s1"), folder));
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/items/move"));
    EXPECT_EQ(sentIds(server.lastRequest()), (QStringList {A, B}));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("parentId")).toString(), folder);
    EXPECT_EQ(bumps(), 1);

    server.clearRequests();
    // Three ways to end up with nothing to send: only the parent, only an invalid id, and an empty
    // list. None of them is an error.
    runTask(ops->move({folder}, QStringLiteral("s1"), folder));
    runTask(ops->move({QStringLiteral("x")}, QStringLiteral("s1"), std::nullopt));
    runTask(ops->move({}, QStringLiteral("s1"), std::nullopt));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(ops->error(), std::nullopt);
    EXPECT_EQ(bumps(), 1);
}

// After a successful trash there are two ways to report it: by default a notice, and with
// undoableTrash the items themselves through trashed(), with a signal and without a notice.
TEST_F(ItemOpsTest, TrashHandsOverWithUndoOrShowsTheNotice)
{
    answerOk();
    runTask(ops->trash({}));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(bumps(), 0);

    runTask(ops->trash({ref(A), ref(B)}));
    EXPECT_EQ(sentIds(server.lastRequest()), (QStringList {A, B}));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/items/archive"));
    EXPECT_EQ(ops->notice(), SpacesNotice::of(SpacesNotice::Kind::trashed));
    EXPECT_TRUE(ops->trashed().isEmpty());
    EXPECT_EQ(bumps(), 1);

    // Cleared so that the check below proves that the second trash sets no notice of its own.
    ops->setNotice(std::nullopt);
    ops->setUndoableTrash(true);
    int handOvers = 0;
    QObject::connect(ops.get(), &ItemOps::trashedChanged, [&] { ++handOvers; });
    runTask(ops->trash({ref(C)}));
    EXPECT_EQ(ops->trashed(), QList<ItemRef> {ref(C)});
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(ops->notice(), std::nullopt);
    EXPECT_EQ(bumps(), 2);
}

TEST_F(ItemOpsTest, FailedTrashStoresTheErrorAndChangesNothingElse)
{
    ops->setUndoableTrash(true);
    server.enqueue(HttpResponse::json(500, R"({"error":"locked"})"));
    runTask(ops->trash({ref(A)}));
    // The "error" text of the answer becomes the server error.
    EXPECT_EQ(ops->error(), OrbrinError::server(QStringLiteral("locked")));
    EXPECT_TRUE(ops->trashed().isEmpty());
    EXPECT_EQ(ops->notice(), std::nullopt);
    EXPECT_EQ(bumps(), 0);
}

// Restore sends one request per item, unlike trash, which sends all ids in one.
TEST_F(ItemOpsTest, RestoreGoesOneByOneAndStopsAtTheFirstFailure)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    server.enqueue(HttpResponse::json(409, R"({"error":"moved"})"));
    // Would let a third request succeed, so the count of two below shows that C was never tried.
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    runTask(ops->restore({ref(A), ref(B), ref(C)}));
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[0].json().object().value(QStringLiteral("id")).toString(), A);
    EXPECT_EQ(server.requests()[1].json().object().value(QStringLiteral("id")).toString(), B);
    // Status 409 becomes notFound, and the text "moved" from the body is not used.
    EXPECT_EQ(ops->error(), OrbrinError::notFound());
    // A was restored, but the batch did not finish, so there is no bump.
    EXPECT_EQ(bumps(), 0);

    server.clearRequests();
    answerOk();
    runTask(ops->restore({}));
    EXPECT_EQ(server.requestCount(), 0);
    runTask(ops->restore({ref(A), ref(B)}));
    EXPECT_EQ(server.requestCount(), 2);
    // One bump for the whole batch, not one per item.
    EXPECT_EQ(bumps(), 1);
}

TEST_F(ItemOpsTest, OnlyDuplicateSetsANoticeAndEveryWriteBumpsOnSuccess)
{
    answerOk();
    // The title is trimmed before it is sent.
    runTask(ops->rename(ref(A), QStringLiteral(" New ")));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("title")).toString(), QStringLiteral("New"));
    EXPECT_EQ(ops->notice(), std::nullopt);
    runTask(ops->setInternal({ref(A), ref(B)}, true));
    EXPECT_EQ(sentIds(server.lastRequest()), (QStringList {A, B}));
    EXPECT_EQ(ops->notice(), std::nullopt);
    runTask(ops->duplicate(ref(A)));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/items/duplicate"));
    EXPECT_EQ(ops->notice(), SpacesNotice::of(SpacesNotice::Kind::duplicated));
    // Rename, setInternal and duplicate give one bump each; the two items of setInternal went in
    // one request.
    EXPECT_EQ(bumps(), 3);
    EXPECT_EQ(ops->error(), std::nullopt);
}

TEST_F(ItemOpsTest, VisibilityNotifiesGuestsOnlyForClient)
{
    answerOk();
    struct Case {
        SpacesVisibility visibility;
        bool notify;
        qsizetype requests;
    };
    // A second request, the notification, needs both the client visibility and the notify flag;
    // each of the other three cases lacks one of them.
    const Case cases[] {{SpacesVisibility::client, true, 2}, {SpacesVisibility::team, true, 1},
                        {SpacesVisibility::private_, true, 1}, {SpacesVisibility::client, false, 1}};
    for (const Case& c : cases) {
        server.clearRequests();
        runTask(ops->setVisibility(ref(A), c.visibility, c.notify));
        EXPECT_EQ(server.requestCount(), c.requests);
    }
    // The last case sends no notification, so the last request is the visibility change itself.
    EXPECT_EQ(server.requests().back().path, QStringLiteral("/api/mobile/v1/spaces/items/visibility"));
    // Four cases, four bumps: the first one sent two requests and still counts once.
    EXPECT_EQ(bumps(), 4);

    // The change stays, but a failed notification bumps nothing.
    server.clearRequests();
    // Queued answers come before the fixed one from answerOk(), so the change succeeds and the
    // notification after it fails.
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    server.enqueue(HttpResponse::json(500, R"({"error":"mail"})"));
    runTask(ops->setVisibility(ref(A), SpacesVisibility::client, true));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/items/notify-guests"));
    EXPECT_EQ(ops->error(), OrbrinError::server(QStringLiteral("mail")));
    EXPECT_EQ(bumps(), 4);
}

TEST_F(ItemOpsTest, CreateAnswersTheIdWithTheProfileLocaleAndStoresFailures)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"n1"})"));
    EXPECT_EQ(runTask(ops->create(ItemsRepository::NewKind::list, QStringLiteral("s1"), folder)), QStringLiteral("n1"));
    const QJsonObject sent = server.lastRequest().json().object();
    EXPECT_EQ(sent.value(QStringLiteral("kind")).toString(), QStringLiteral("list"));
    EXPECT_EQ(sent.value(QStringLiteral("locale")).toString(), QStringLiteral("en"));
    // toString() also gives an empty string for a missing key, so this accepts a title that is
    // empty or not sent.
    EXPECT_EQ(sent.value(QStringLiteral("title")).toString(), QString());
    EXPECT_EQ(bumps(), 1);

    // A success without an id is no use to the caller, who needs it to go on, so it ends as
    // create_failed with no id and no bump.
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    EXPECT_EQ(runTask(ops->create(ItemsRepository::NewKind::doc, QStringLiteral("s1"), std::nullopt)), std::nullopt);
    EXPECT_EQ(ops->error(), OrbrinError::server(QStringLiteral("create_failed")));
    EXPECT_EQ(bumps(), 1);

    // A new folder is created with the entered name.
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"f9"})"));
    // Clears the error of the failed create before the next case.
    ops->setError(std::nullopt);
    runTask(ops->createFolder({QUuid::createUuid(), QStringLiteral("s1"), std::nullopt}, QStringLiteral(" Plans ")));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("title")).toString(), QStringLiteral("Plans"));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("kind")).toString(), QStringLiteral("folder"));
    EXPECT_EQ(bumps(), 2);
}

// The folders model has an error of its own but bumps the same counter. Its move answers true or
// false, so the caller can tell whether it worked.
TEST_F(ItemOpsTest, FoldersModelMovesIntoItsChosenSpace)
{
    ItemsFoldersModel model(workplace, QStringLiteral("s1"), &changes);
    server.enqueue(HttpResponse::json(200, R"({"folders":[{"id":"f1","title":"One","parentId":null,"internal":false,"count":0}]})"));
    runTask(model.load());
    ASSERT_EQ(model.folders().size(), 1);
    EXPECT_FALSE(model.loading());

    server.enqueue(HttpResponse::json(500, R"({"error":"denied"})"));
    // The target f1 is the folder loaded above; A is a UUID, so the request is really sent and
    // meets the queued failure.
    EXPECT_FALSE(runTask(model.move({A}, QStringLiteral("f1"))));
    EXPECT_EQ(model.error(), OrbrinError::server(QStringLiteral("denied")));
    EXPECT_EQ(bumps(), 0);

    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    EXPECT_TRUE(runTask(model.move({A}, std::nullopt)));
    const QJsonObject sent = server.lastRequest().json().object();
    EXPECT_EQ(sent.value(QStringLiteral("workspaceId")).toString(), QStringLiteral("s1"));
    // No parent means the top level of the space and is sent as an explicit null. A missing key
    // would give an undefined value, for which isNull() is false.
    EXPECT_TRUE(sent.value(QStringLiteral("parentId")).isNull());
    EXPECT_EQ(bumps(), 1);
}

} // namespace
