/*
 * Runs Backend against a local HTTP server that plays back prepared answers and records the
 * requests. Each test scripts the answers first, runs the coroutine to its end with runTask, then
 * checks both the result and what was sent. Request counts matter as much as results, since some
 * calls must be settled without the network.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using TestSupport::runTask;

namespace {

class BackendTest : public ::testing::Test {
protected:
    // Both addresses in the configuration are the same server, so every request of the backend can
    // be seen in one place.
    BackendTest()
        : backend(OrbrinConfig {server.url(), QStringLiteral("anon-key"), server.url(), QStringLiteral("orbrin")},
                  std::make_shared<MemorySessionStorage>(), &manager)
    {
    }

    // The ids of the last request in the order they were sent; empty when the body has no "p_ids"
    // array.
    QStringList sentIds() const
    {
        QStringList ids;
        for (const auto& id : server.lastRequest().json().object().value(QStringLiteral("p_ids")).toArray())
            ids.push_back(id.toString());
        return ids;
    }

    // The order matters: backend is built from server.url() and &manager, so it comes last and is
    // destroyed first.
    TestSupport::TestHttpServer server;
    QNetworkAccessManager manager;
    Backend backend;
};

} // namespace

TEST_F(BackendTest, PeopleNamesSendsDistinctIdsInOrder)
{
    // An empty list is answered without a request.
    EXPECT_TRUE(runTask(backend.peopleNames({})).isEmpty());
    EXPECT_EQ(server.requestCount(), 0);

    // A handler, unlike enqueue(), serves both of the following calls.
    server.setHandler([](const HttpRequest&) { return HttpResponse::json(200, "[]"); });
    runTask(backend.peopleNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/rest/v1/rpc/people_names"));
    EXPECT_EQ(sentIds(), (QStringList {QStringLiteral("a"), QStringLiteral("b")}));

    QList<QString> many;
    // 750 distinct ids exceed the limit: the request carries the first 500, id-0 to id-499.
    for (int i = 0; i < 750; ++i)
        many.push_back(QStringLiteral("id-%1").arg(i));
    runTask(backend.peopleNames(many));
    const QStringList sent = sentIds();
    // Fatal on a wrong size, so front() and back() are not reached on an empty list.
    ASSERT_EQ(sent.size(), 500);
    EXPECT_EQ(sent.front(), QStringLiteral("id-0"));
    EXPECT_EQ(sent.back(), QStringLiteral("id-499"));
}

TEST_F(BackendTest, PeopleNamesFillsDefaultsAndNeverFails)
{
    // The answer repeats u1, and the first row wins. u2 has no further fields and gets an empty
    // name and the colour "neutral".
    server.enqueue(HttpResponse::json(200, R"([{"id":"u1","full_name":"Jana Nová","avatar_color":"teal"},
        {"id":"u2"},{"id":"u1","full_name":"Second"}])"));
    const auto names = runTask(backend.peopleNames({QStringLiteral("u1"), QStringLiteral("u2")}));
    EXPECT_EQ(names.value(QStringLiteral("u1")), (Backend::PersonName {QString::fromUtf8("Jana Nová"), QStringLiteral("teal")}));
    EXPECT_EQ(names.value(QStringLiteral("u2")), (Backend::PersonName {QString(), QStringLiteral("neutral")}));

    // A server error, an object in place of the array, a null and a dropped connection all yield
    // an empty result, not an exception.
    for (const auto& answer : {HttpResponse::json(500, R"({"message":"boom"})"), HttpResponse::json(200, R"({"id":"x"})"),
                               HttpResponse::json(200, "null"), HttpResponse::dropped()}) {
        server.enqueue(answer);
        EXPECT_TRUE(runTask(backend.peopleNames({QStringLiteral("u1")})).isEmpty());
    }
}

TEST_F(BackendTest, RemoveFileChecksExistenceWhenNothingWasListed)
{
    // A non-empty list settles the matter: the DELETE stays the last request.
    server.enqueue(HttpResponse::json(200, R"([{"name":"a/b.png"}])"));
    EXPECT_TRUE(runTask(backend.removeFile(QStringLiteral("brand-assets"), QStringLiteral("a/b.png"))));
    EXPECT_EQ(server.lastRequest().method, "DELETE");

    // An empty list leads to a second request for the object; its 404 means the file is gone,
    // which counts as success.
    server.enqueue(HttpResponse::json(200, "[]"));
    server.enqueue(HttpResponse::json(404, R"({"statusCode":"404","error":"not_found","message":"Object not found"})"));
    EXPECT_TRUE(runTask(backend.removeFile(QStringLiteral("brand-assets"), QStringLiteral("a/b.png"))));

    // Here the object is still found after the DELETE, so the removal has failed.
    server.enqueue(HttpResponse::json(200, "[]"));
    server.enqueue(HttpResponse::json(200, R"({"name":"a/b.png"})"));
    EXPECT_FALSE(runTask(backend.removeFile(QStringLiteral("brand-assets"), QStringLiteral("a/b.png"))));
}

TEST_F(BackendTest, NobodySignedIn)
{
    EXPECT_FALSE(backend.hasSession());
    EXPECT_EQ(backend.currentUserId(), std::nullopt);
    try {
        runTask(backend.api().request(QStringLiteral("tasks"), QByteArray("{}"), false));
        FAIL();
    } catch (...) {
        // Compared through from(), since the exception may be of another type that only maps to
        // unauthenticated.
        EXPECT_EQ(OrbrinError::from(std::current_exception()), OrbrinError::unauthenticated());
    }
    EXPECT_EQ(server.requestCount(), 0);
}
