/*
 * Checks SpacesLibraryRepository in two settings. One fixture uses a signed-in backend and a local
 * HTTP server to test the API calls: paths, bodies, decoding, error mapping and retries. The other
 * uses FakeSupabase to test the channel list and the visit call, which go to a table and a
 * database function. In both, the answer or table is set up first, the repository call is run to
 * its end with runTask, and then the result or the recorded request is compared.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/FakeSupabase.h"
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

// A complete space object, kept as raw JSON because it is spliced into larger answers by library()
// and by the peek test. It must stay valid JSON on its own.
const QByteArray card = R"({"id":"s1","orgId":"o1","orgSlug":"acme","slug":"web","name":"Web","kind":"internal",
    "guestAccess":"marked","createdAt":"2026-01-01T00:00:00Z","activityAt":"2026-02-01T00:00:00Z",
    "team":[],"guests":[],
    "counts":{"docs":1,"databases":0,"folders":2,"files":3,"notes":0,"lists":0,"items":6,"openTasks":4,"overdue":1},
    "recent":[],"favorite":true,"unread":false,"manage":true,"canDelete":false})";

// The library answer wraps everything in data and holds card as its only space.
QByteArray library()
{
    return R"({"data":{"orgId":"o1","orgSlug":"acme","orgName":"Acme","me":"u1","today":"2026-02-03",
        "recent":[],"waiting":[],"activity":[],"templates":[],"favoriteItems":0,"canCreate":true,
        "templatesReady":true,"staff":[],"companies":[],"spaces":[)" + card + "]}}";
}

class SpacesLibraryRepositoryTest : public ::testing::Test {
protected:
    SpacesLibraryRepositoryTest() { repository.emplace(TestSupport::signedInBackend(server, &network)); }

    // A body that is not a JSON object comes out as an empty object, so comparisons fail without a
    // crash.
    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.lastRequest().body).object(); }

    // The failure a call ends with, as OrbrinError.
    OrbrinError failure(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const OrbrinError& error) {
            return error;
        }
        // Marks the test as failed without leaving the function, which still has to return some
        // error value.
        ADD_FAILURE() << "the call succeeded";
        return OrbrinError::invalid();
    }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    // Optional so that the constructor body can build it; it is filled before a test runs, which
    // is why tests use it without checking.
    std::optional<SpacesLibraryRepository> repository;
};

TEST_F(SpacesLibraryRepositoryTest, LibraryPostsTheSlugAndTakesData)
{
    server.enqueue(HttpResponse::json(200, library()));
    const SpacesLibrary answer = runTask(repository->library(QStringLiteral("acme")));
    ASSERT_EQ(answer.spaces.size(), 1);
    EXPECT_EQ(answer.spaces[0].slug, QStringLiteral("web"));
    EXPECT_TRUE(answer.canCreate);
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/app"));
    EXPECT_EQ(lastBody(), (QJsonObject {{QStringLiteral("orgSlug"), QStringLiteral("acme")}}));
    // The request must carry the access token of the signed-in session.
    EXPECT_EQ(server.lastRequest().header("authorization"), QByteArray("Bearer test-access-token"));
}

TEST_F(SpacesLibraryRepositoryTest, FailuresMapBySpaceReadRule)
{
    using Call = std::function<void()>;
    const QString org = QStringLiteral("acme");
    const QString ws = QStringLiteral("web");
    struct Case {
        const char* name;
        HttpResponse response;
        Call call;
        OrbrinError expected;
    };
    // The error expected from reads that name a space by org and slug, as opposed to the general
    // notFound.
    const OrbrinError spaceNotFound = OrbrinError::server(QStringLiteral("space_not_found"));
    // The same answer maps differently by call. A 404 means space_not_found for space() but
    // notFound for item() and peek(), and "moved" splits the same way between files() and
    // library(). The peek row has no error code in its body, so the status alone must be enough.
    // An unlisted code such as "boom" is passed on by name, and a 200 answer lacking ok or data,
    // whichever the call needs, becomes a DecodingError.
    const Case cases[] {
        {"space 404", HttpResponse::json(404, R"({"error":"not_found"})"),
         [&] { runTask(repository->space(org, ws)); }, spaceNotFound},
        {"item 404", HttpResponse::json(404, R"({"error":"not_found"})"),
         [&] { runTask(repository->item(QStringLiteral("i1"))); }, OrbrinError::notFound()},
        {"peek 404", HttpResponse::json(404, "{}"), [&] { runTask(repository->peek(org, QStringLiteral("s1"))); },
         OrbrinError::notFound()},
        {"files moved", HttpResponse::json(409, R"({"error":"moved"})"),
         [&] { runTask(repository->files(org, ws)); }, spaceNotFound},
        {"library moved", HttpResponse::json(409, R"({"error":"moved"})"),
         [&] { runTask(repository->library(org)); }, OrbrinError::notFound()},
        {"trash other code", HttpResponse::json(500, R"({"error":"boom"})"),
         [&] { runTask(repository->trash(org, ws)); }, OrbrinError::server(QStringLiteral("boom"))},
        {"people forbidden", HttpResponse::json(403, R"({"error":"forbidden"})"),
         [&] { runTask(repository->people(org, ws)); }, OrbrinError::forbidden()},
        {"write without ok", HttpResponse::json(200, R"({"id":"x"})"),
         [&] { runTask(repository->post(QStringLiteral("spaces/create"), {})); },
         OrbrinError::server(QStringLiteral("DecodingError"))},
        {"page without data", HttpResponse::json(200, R"({"ok":true})"),
         [&] { runTask(repository->settings(org, ws)); }, OrbrinError::server(QStringLiteral("DecodingError"))},
    };
    for (const Case& c : cases) {
        server.enqueue(c.response);
        EXPECT_EQ(failure(c.call), c.expected) << c.name;
    }
}

TEST_F(SpacesLibraryRepositoryTest, PeekOfNullDataIsNoneButMissingDataFails)
{
    // A data key holding null is a valid answer meaning there is nothing to show, so peek returns
    // nullopt.
    server.enqueue(HttpResponse::json(200, R"({"data":null})"));
    EXPECT_EQ(runTask(repository->peek(QStringLiteral("acme"), QStringLiteral("s1"))), std::nullopt);
    EXPECT_EQ(lastBody().value(QStringLiteral("spaceId")).toString(), QStringLiteral("s1"));

    server.enqueue(HttpResponse::json(200, R"({"data":{"space":)" + card + R"(,"chat":3}})"));
    const auto peek = runTask(repository->peek(QStringLiteral("acme"), QStringLiteral("s1")));
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->chat, 3);

    // Here the data key is absent altogether, which must count as a server error and not be taken
    // for the null case above.
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    EXPECT_EQ(failure([&] { runTask(repository->peek(QStringLiteral("acme"), QStringLiteral("s1"))); }).kind(),
              OrbrinError::Kind::server);
}

TEST_F(SpacesLibraryRepositoryTest, FoldersSitAtTheTop)
{
    // Unlike the library read, folders come straight from the top level of the answer. The same
    // list wrapped in data, as below, must be refused.
    server.enqueue(HttpResponse::json(200, R"({"folders":[]})"));
    EXPECT_TRUE(runTask(repository->folders(QStringLiteral("s1"))).isEmpty());
    EXPECT_EQ(lastBody(), (QJsonObject {{QStringLiteral("workspaceId"), QStringLiteral("s1")}}));

    server.enqueue(HttpResponse::json(200, R"({"data":{"folders":[]}})"));
    EXPECT_EQ(failure([&] { runTask(repository->folders(QStringLiteral("s1"))); }).kind(), OrbrinError::Kind::server);
}

TEST_F(SpacesLibraryRepositoryTest, FileAddressNeedsAUsableURL)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"url":"https://files.example.com/a.pdf?sig=1"})"));
    EXPECT_EQ(runTask(repository->fileURL(QStringLiteral("i1"), false)),
              QUrl(QStringLiteral("https://files.example.com/a.pdf?sig=1")));
    // The flag must be sent as a real false; a missing key would read as undefined and fail this
    // comparison.
    EXPECT_EQ(lastBody().value(QStringLiteral("download")), QJsonValue(false));

    // Both answers say ok, yet one has no url and the other has text that does not parse as an
    // address. Either way there is nothing to open, so the result is notFound.
    for (const QByteArray& answer : {QByteArray(R"({"ok":true})"), QByteArray(R"({"ok":true,"url":"not an address"})")}) {
        server.enqueue(HttpResponse::json(200, answer));
        EXPECT_EQ(failure([&] { runTask(repository->fileURL(QStringLiteral("i1"), false)); }), OrbrinError::notFound())
            << answer.constData();
    }
}

TEST_F(SpacesLibraryRepositoryTest, ReadsAreRetriedAfterThrottlingWritesAreNot)
{
    // A Retry-After of 0 asks for no delay. The read must repeat itself after the 429 and take the
    // second answer, which makes two requests.
    server.enqueue(HttpResponse::json(429, "{}").withHeader("Retry-After", "0"));
    server.enqueue(HttpResponse::json(200, library()));
    runTask(repository->library(QStringLiteral("acme")));
    EXPECT_EQ(server.requests().size(), 2);

    // Clears the two requests of the read, so the count below covers the write alone.
    server.clearRequests();
    // A write must not be repeated: the 429 comes back at once as an error with its own code,
    // after a single request.
    server.enqueue(HttpResponse::json(429, R"({"error":"rate_limited"})").withHeader("Retry-After", "0"));
    EXPECT_EQ(failure([&] { runTask(repository->post(QStringLiteral("spaces/create"), {})); }),
              OrbrinError::server(QStringLiteral("rate_limited")));
    EXPECT_EQ(server.requests().size(), 1);
}

// Fixture for the calls that reach Supabase directly. The fake is built before the constructor
// body reads its url, and auth must be ready before the first call.
class SpacesLibraryTablesTest : public ::testing::Test {
protected:
    SpacesLibraryTablesTest()
    {
        backend = std::make_shared<Backend>(OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey),
                                                          fake.url(), QStringLiteral("orbrin")},
                                            std::make_shared<MemorySessionStorage>(), &network);
        runTask(backend->supabase().auth().ready());
    }

    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend;
};

TEST_F(SpacesLibraryTablesTest, ChannelsOfTheSpaceInDisplayOrder)
{
    // Channels count as active unless a row passes an archive time, because the last argument
    // defaults to JSON null.
    const auto row = [](const char* id, const char* name, const char* kind, bool internal, const char* space,
                        QJsonValue archived = QJsonValue()) {
        return QJsonObject {{"id", id}, {"name", name}, {"kind", kind}, {"internal", internal},
                            {"workspace_id", space}, {"archived_at", archived}, {"created_at", "2026-01-01T00:00:00Z"}};
    };
    fake.setTable(QStringLiteral("channels"),
                  QJsonArray {row("c1", "Beta", "client", true, "s1"), row("c2", "alpha", "client", false, "s1"),
                              row("c3", "Topic A", "topic", false, "s1"), row("c4", "Gamma", "client", false, "s1"),
                              row("c5", "Room 10", "client", false, "s1"), row("c6", "Room 9", "client", false, "s1"),
                              row("c7", "Old", "client", false, "s1", "2026-01-02T00:00:00Z"),
                              row("c8", "Other", "client", false, "s2")});
    const auto channels = runTask(SpacesLibraryRepository(backend).channels(QStringLiteral("s1")));
    QStringList names;
    for (const auto& channel : channels)
        names.append(channel.name);
    // c7 is archived and c8 belongs to s2, so both drop out. Client channels that are not internal
    // come first, then the internal one, Beta, then the topic. Within a group names sort without
    // regard to case, so alpha comes before Gamma, and by numeric value, so Room 9 comes before
    // Room 10.
    EXPECT_EQ(names, (QStringList {"alpha", "Gamma", "Room 9", "Room 10", "Beta", "Topic A"}));
}

TEST_F(SpacesLibraryTablesTest, VisitSendsNullWithoutAnItem)
{
    // The handler stores into this list by reference, so it is declared first and read only after
    // both calls have finished.
    QList<QJsonObject> calls;
    fake.setRpc(QStringLiteral("touch_space_visit"), [&](const QJsonObject& params, const TestSupport::HttpRequest&) {
        calls.append(params);
        return HttpResponse::json(200, "null");
    });
    SpacesLibraryRepository repository(backend);
    runTask(repository.touchVisit(QStringLiteral("s1"), std::nullopt));
    runTask(repository.touchVisit(QStringLiteral("s1"), QStringLiteral("i1")));
    ASSERT_EQ(calls.size(), 2);
    // Without an item the p_item argument must still be sent, as an explicit null. Checking
    // contains() separately states that the key may not be left out.
    EXPECT_TRUE(calls[0].contains(QStringLiteral("p_item")));
    EXPECT_TRUE(calls[0].value(QStringLiteral("p_item")).isNull());
    EXPECT_EQ(calls[1].value(QStringLiteral("p_item")).toString(), QStringLiteral("i1"));
    EXPECT_EQ(calls[0].value(QStringLiteral("p_workspace")).toString(), QStringLiteral("s1"));
}

} // namespace
