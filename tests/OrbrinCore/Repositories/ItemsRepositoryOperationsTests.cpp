/*
 * Exercises the item operations of ItemsRepository that go through the app's HTTP API, checking
 * both the requests sent and how the answers are read. The fixture signs a backend in against a
 * local TestHttpServer and hands it to the repository. A test first queues answers or installs a
 * handler, runs the repository call to its end with runTask, and then looks at the recorded
 * requests. Since the server keeps its request log between calls, tests that count or index
 * requests clear it between cases. Cutting id lists into chunks is also tested directly, without a
 * server.
 */
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::HttpResponse;
using TestSupport::runTask;

// The barest success answer. It suits calls that need only ok, and it also serves as the answer
// that lacks an id or a folders map.
const QByteArray ok = R"({"ok":true})";

// Builds distinct ids in a known order, so a lost, repeated or moved id shows up in a comparison:
// numbered(3) gives i0, i1, i2, and numbered(0) gives an empty list.
QStringList numbered(int count)
{
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(QStringLiteral("i%1").arg(i));
    return ids;
}

class ItemsRepositoryOperationsTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so server and network exist by the time this
    // initializer uses them. Moving repository above them would break that.
    ItemsRepositoryOperationsTest() : repository(TestSupport::signedInBackend(server, &network)) { }

    // The index counts from the oldest request still in the log and is not range-checked, so
    // callers assert requestCount() before using it.
    QJsonObject body(qsizetype index) const { return server.requests()[index].json().object(); }
    QJsonObject lastBody() const { return server.lastRequest().json().object(); }
    QString lastPath() const { return server.lastRequest().path; }

    // Turns a thrown OrbrinError into a value that tests can compare. An exception of another type
    // is not caught here and ends the test through gtest.
    OrbrinError failure(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const OrbrinError& error) {
            return error;
        }
        // ADD_FAILURE is used because gtest's fatal macros need a void function. The test is
        // marked as failed and goes on with the value returned below, which is only there to
        // satisfy the return type.
        ADD_FAILURE() << "the call succeeded";
        return OrbrinError::invalid();
    }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    ItemsRepository repository;
};

TEST(ItemsRepositoryChunks, CutsInOrderAndTakesZeroAsOneChunk)
{
    const QStringList five {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("5")};
    // Five ids cut by two give chunks of 2, 2 and 1: the remainder forms a shorter last chunk.
    EXPECT_EQ(ItemsRepository::chunked(five, 2),
              (QList<QStringList> {{QStringLiteral("1"), QStringLiteral("2")},
                                   {QStringLiteral("3"), QStringLiteral("4")},
                                   {QStringLiteral("5")}}));
    // A size of zero or below means no cutting, so the whole list comes back as a single chunk.
    EXPECT_EQ(ItemsRepository::chunked(five, 0), QList<QStringList> {five});
    EXPECT_EQ(ItemsRepository::chunked(five, -3), QList<QStringList> {five});
    // An empty list gives no chunks at all, not one empty chunk. A caller that sends one request
    // per chunk then sends none.
    EXPECT_TRUE(ItemsRepository::chunked({}, 2).isEmpty());
}

TEST_F(ItemsRepositoryOperationsTest, CreateSendsTrimmedTitleNullParentAndLocale)
{
    struct Case {
        QString language;
        const char* locale;
    };
    // Only the exact string "en" is kept as the locale. Another language, a null string and even
    // the upper-case "EN" all fall back to "cs".
    const Case cases[] {{QStringLiteral("en"), "en"}, {QStringLiteral("cs"), "cs"}, {QStringLiteral("de"), "cs"},
                        {QString(), "cs"}, {QStringLiteral("EN"), "cs"}};
    for (const Case& c : cases) {
        server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"new-1"})"));
        const QString id = runTask(repository.create(QStringLiteral("s1"), std::nullopt, ItemsRepository::NewKind::folder,
                                                     QStringLiteral("  Plans \n"), c.language));
        EXPECT_EQ(id, QStringLiteral("new-1"));
        EXPECT_EQ(lastPath(), QStringLiteral("/api/mobile/v1/spaces/items/create"));
        const QJsonObject sent = lastBody();
        // The whole object is compared, so an extra field fails the test just as a missing one
        // does. The title goes in with spaces and a newline around it and must arrive as "Plans".
        EXPECT_EQ(sent, (QJsonObject {{QStringLiteral("workspaceId"), QStringLiteral("s1")},
                                      {QStringLiteral("parentId"), QJsonValue::Null},
                                      {QStringLiteral("kind"), QStringLiteral("folder")},
                                      {QStringLiteral("title"), QStringLiteral("Plans")},
                                      {QStringLiteral("locale"), QString::fromLatin1(c.locale)}}))
            << c.language.toStdString();
        // A missing parent is sent as an explicit null; leaving the key out is not accepted.
        EXPECT_TRUE(sent.contains(QStringLiteral("parentId")));
    }
}

TEST_F(ItemsRepositoryOperationsTest, CreateNeedsAnIdButNotOk)
{
    // The answer says ok but carries no id, and create has nothing to return without one, so it
    // ends in create_failed.
    server.enqueue(HttpResponse::json(200, ok));
    EXPECT_EQ(failure([&] {
                  runTask(repository.create(QStringLiteral("s1"), QStringLiteral("f1"), ItemsRepository::NewKind::doc,
                                            QString(), QStringLiteral("cs")));
              }),
              OrbrinError::server(QStringLiteral("create_failed")));
    // The request was sent before the answer was judged, so its body can still be checked after
    // the failure.
    EXPECT_EQ(lastBody().value(QStringLiteral("parentId")).toString(), QStringLiteral("f1"));

    // The reverse case: ok is false but an id is present, and create returns that id. The id alone
    // decides the outcome here.
    server.enqueue(HttpResponse::json(200, R"({"ok":false,"id":"n2"})"));
    EXPECT_EQ(runTask(repository.create(QStringLiteral("s1"), std::nullopt, ItemsRepository::NewKind::note,
                                        QStringLiteral("   "), QStringLiteral("cs"))),
              QStringLiteral("n2"));
    // Three spaces trim down to an empty title, and the create still goes through.
    EXPECT_EQ(lastBody().value(QStringLiteral("title")).toString(), QString());
    EXPECT_EQ(lastBody().value(QStringLiteral("kind")).toString(), QStringLiteral("note"));
}

TEST_F(ItemsRepositoryOperationsTest, SingleItemWritesPostTheirBodies)
{
    using Call = std::function<void()>;
    struct Case {
        const char* path;
        Call call;
        QJsonObject body;
    };
    const QString id = QStringLiteral("i1");
    // The lambdas capture by reference and run only in the loop below, while id and the fixture
    // are still alive. The rename row also shows trimming: a leading tab and two trailing spaces
    // are removed.
    const Case cases[] {
        {"spaces/items/rename", [&] { runTask(repository.rename(id, QStringLiteral("\tNew name  "))); },
         {{QStringLiteral("id"), id}, {QStringLiteral("title"), QStringLiteral("New name")}}},
        {"spaces/items/restore", [&] { runTask(repository.restore(id)); }, {{QStringLiteral("id"), id}}},
        {"spaces/items/visibility", [&] { runTask(repository.setVisibility(id, SpacesVisibility::private_)); },
         {{QStringLiteral("id"), id}, {QStringLiteral("visibility"), QStringLiteral("private")}}},
        {"spaces/items/notify-guests", [&] { runTask(repository.notifyGuests(id)); }, {{QStringLiteral("id"), id}}},
        {"spaces/tasks/restore", [&] { runTask(repository.restoreTask(id)); }, {{QStringLiteral("id"), id}}},
        {"spaces/tasks/purge", [&] { runTask(repository.purgeTask(id)); }, {{QStringLiteral("id"), id}}},
    };
    for (const Case& c : cases) {
        server.enqueue(HttpResponse::json(200, ok));
        c.call();
        EXPECT_EQ(lastPath(), QStringLiteral("/api/mobile/v1/") + QString::fromLatin1(c.path));
        // Comparing full bodies shows that these writes send nothing beyond the listed fields.
        EXPECT_EQ(lastBody(), c.body) << c.path;
    }
}

TEST_F(ItemsRepositoryOperationsTest, DuplicateAndUploadFoldersReadOptionalAnswers)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"copy"})"));
    EXPECT_EQ(runTask(repository.duplicate(QStringLiteral("i1"))), QStringLiteral("copy"));
    EXPECT_EQ(lastPath(), QStringLiteral("/api/mobile/v1/spaces/items/duplicate"));
    // Unlike create, duplicate treats an answer without an id as a success with no value.
    server.enqueue(HttpResponse::json(200, ok));
    EXPECT_EQ(runTask(repository.duplicate(QStringLiteral("i1"))), std::nullopt);

    // The folders map goes from path to new folder id, so the nested path "a/b" is a key of its
    // own beside "a".
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"folders":{"a":"f1","a/b":"f2"}})"));
    const auto folders = runTask(repository.uploadFolders(QStringLiteral("s1"), std::nullopt,
                                                          {QStringLiteral("a"), QStringLiteral("a/b")}));
    EXPECT_EQ(folders, (QMap<QString, QString> {{QStringLiteral("a"), QStringLiteral("f1")},
                                                {QStringLiteral("a/b"), QStringLiteral("f2")}}));
    EXPECT_EQ(lastBody(), (QJsonObject {{QStringLiteral("workspaceId"), QStringLiteral("s1")},
                                        {QStringLiteral("parentId"), QJsonValue::Null},
                                        {QStringLiteral("paths"), QJsonArray {QStringLiteral("a"), QStringLiteral("a/b")}}}));
    // An answer without a folders map reads as an empty map and not as an error.
    server.enqueue(HttpResponse::json(200, ok));
    EXPECT_TRUE(runTask(repository.uploadFolders(QStringLiteral("s1"), QStringLiteral("f0"), {})).isEmpty());
}

TEST_F(ItemsRepositoryOperationsTest, ChunkedWritesSendAtMost200IdsInOrder)
{
    // A handler answers every request alike, so the test need not queue as many answers as there
    // are chunks.
    server.setHandler([](const TestSupport::HttpRequest&) { return HttpResponse::json(200, ok); });
    struct Case {
        int count;
        QList<int> sizes;
    };
    // The cases sit on the edges of the 200 limit: 0 ids send nothing, 200 fit in one request, 201
    // split into 200 and 1, and 401 into 200, 200 and 1.
    const Case cases[] {{0, {}}, {200, {200}}, {201, {200, 1}}, {401, {200, 200, 1}}};
    for (const Case& c : cases) {
        // Drops the requests of the previous case, so the count and the indexes below start from
        // zero.
        server.clearRequests();
        const QStringList ids = numbered(c.count);
        runTask(repository.move(ids, QStringLiteral("s2"), std::nullopt));
        // This has to be a fatal assertion, because the loop below indexes the requests by the
        // expected count.
        ASSERT_EQ(server.requestCount(), c.sizes.size()) << c.count;
        QStringList sent;
        for (qsizetype i = 0; i < c.sizes.size(); ++i) {
            const QJsonObject b = body(i);
            EXPECT_EQ(server.requests()[i].path, QStringLiteral("/api/mobile/v1/spaces/items/move"));
            EXPECT_EQ(b.value(QStringLiteral("ids")).toArray().size(), c.sizes[i]);
            EXPECT_EQ(b.value(QStringLiteral("workspaceId")).toString(), QStringLiteral("s2"));
            EXPECT_TRUE(b.contains(QStringLiteral("parentId")));
            EXPECT_TRUE(b.value(QStringLiteral("parentId")).isNull());
            for (const QJsonValue& v : b.value(QStringLiteral("ids")).toArray())
                sent.append(v.toString());
        }
        // Joined across all requests, the ids must equal the input, which rules out gaps, repeats
        // and reordering between chunks.
        EXPECT_EQ(sent, ids);
    }

    struct Write {
        const char* path;
        std::function<void(QStringList)> call;
        // The fields expected beside ids; they must be repeated in each chunk's request.
        QJsonObject rest;
    };
    const Write writes[] {
        {"spaces/items/archive", [&](QStringList ids) { runTask(repository.archive(ids)); }, {}},
        {"spaces/items/delete", [&](QStringList ids) { runTask(repository.remove(ids)); }, {}},
        {"spaces/items/internal", [&](QStringList ids) { runTask(repository.setInternal(ids, true)); },
         {{QStringLiteral("internal"), true}}},
    };
    for (const Write& w : writes) {
        server.clearRequests();
        // An empty list must send no request. The log therefore stays empty, and the 201 ids that
        // follow account for both requests counted next.
        w.call({});
        EXPECT_EQ(server.requestCount(), 0) << w.path;
        w.call(numbered(201));
        ASSERT_EQ(server.requestCount(), 2) << w.path;
        for (qsizetype i = 0; i < 2; ++i) {
            EXPECT_EQ(server.requests()[i].path, QStringLiteral("/api/mobile/v1/") + QString::fromLatin1(w.path));
            QJsonObject rest = body(i);
            // With ids taken out, archive and delete must leave an empty object, while setInternal
            // must leave its flag in both chunks.
            rest.remove(QStringLiteral("ids"));
            EXPECT_EQ(rest, w.rest) << w.path;
        }
    }
}

TEST_F(ItemsRepositoryOperationsTest, ChunkFailureStopsTheRestAndReportsIt)
{
    // 401 ids need three chunks, and the second one gets a 500. The third answer stays unused: a
    // count of 2 shows that chunks go out one after another and stop at the first failure. The
    // first chunk was already accepted by then, and no request is sent to undo it.
    server.enqueue(HttpResponse::json(200, ok));
    server.enqueue(HttpResponse::json(500, R"({"error":"boom"})"));
    server.enqueue(HttpResponse::json(200, ok));
    EXPECT_EQ(failure([&] { runTask(repository.archive(numbered(401))); }),
              OrbrinError::server(QStringLiteral("boom")));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(ItemsRepositoryOperationsTest, FailuresMapOwnApiCodes)
{
    struct Case {
        const char* name;
        HttpResponse response;
        OrbrinError expected;
    };
    // The code "moved" becomes notFound, another code is carried along as a server error under its
    // own name, and a 200 answer without ok counts as a DecodingError.
    const Case cases[] {
        {"moved", HttpResponse::json(409, R"({"error":"moved"})"), OrbrinError::notFound()},
        {"other code", HttpResponse::json(500, R"({"error":"locked"})"), OrbrinError::server(QStringLiteral("locked"))},
        {"no ok", HttpResponse::json(200, R"({"id":"x"})"), OrbrinError::server(QStringLiteral("DecodingError"))},
    };
    for (const Case& c : cases) {
        server.enqueue(c.response);
        EXPECT_EQ(failure([&] { runTask(repository.restore(QStringLiteral("i1"))); }), c.expected) << c.name;
        // The same answer is queued a second time because the first call used it up. A chunked
        // write must map failures exactly as a single-item write does.
        server.enqueue(c.response);
        EXPECT_EQ(failure([&] { runTask(repository.move({QStringLiteral("i1")}, QStringLiteral("s1"), std::nullopt)); }),
                  c.expected)
            << c.name;
    }
}

} // namespace
