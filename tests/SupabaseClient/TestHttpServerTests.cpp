#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace TestSupport;
using namespace std::chrono_literals;

namespace {

// A copy of what the tests need from a reply, valid after the reply is deleted. The status stays 0
// when no response line arrived.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray header;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// The request, verb and body are taken by value, because the coroutine outlives the statement that
// called it and references to temporaries would dangle. The manager must live until the task is
// done.
QCoro::Task<Answer> send(QNetworkAccessManager* manager, QNetworkRequest request, QByteArray verb, QByteArray body)
{
    QNetworkReply* reply = verb == "HEAD" ? manager->head(request) : manager->sendCustomRequest(request, verb, body);
    // Resumes when the reply has finished, on failure too, so the error is read from the reply
    // rather than thrown.
    co_await reply;
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.header = reply->rawHeader("X-Test");
    answer.error = reply->error();
    // Not a plain delete: the coroutine may be resumed from within the reply's own finished
    // signal.
    reply->deleteLater();
    co_return answer;
}

QCoro::Task<QList<Answer>> sendBoth(QNetworkAccessManager* manager, QUrl first, QUrl second)
{
    // A QCoro task starts running when it is called, so both requests are under way before the
    // first co_await. Awaiting each call directly would send them one after the other.
    auto a = send(manager, QNetworkRequest(first), "GET", {});
    auto b = send(manager, QNetworkRequest(second), "GET", {});
    QList<Answer> answers;
    answers << co_await std::move(a);
    answers << co_await std::move(b);
    co_return answers;
}

} // namespace

TEST(TestHttpServer, RecordsEveryPartOfTheRequest)
{
    TestHttpServer server;
    server.enqueue(HttpResponse::json(201, R"({"ok":true})").withHeader("X-Test", "yes"));
    QNetworkAccessManager manager;
    QUrl url = server.url();
    url.setPath("/rest/v1/a b");
    // StrictMode keeps the escapes as written, so the server has to decode them: "%2C" gives a
    // comma, "%2B" a real plus, and the bare "+" in "x+y" a space.
    url.setQuery("select=id%2Cname&or=(a.eq.1,b.eq.2)&t=2024-01-01T00%3A00%3A00%2B00%3A00&t=x+y",
        QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setRawHeader("ApiKey", "k");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");

    const Answer answer = runTask(send(&manager, request, "PATCH", R"({"a":1})"));

    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, R"({"ok":true})");
    EXPECT_EQ(answer.header, "yes");
    ASSERT_EQ(server.requestCount(), 1);
    const HttpRequest& got = server.lastRequest();
    EXPECT_EQ(got.method, "PATCH");
    EXPECT_EQ(got.path, "/rest/v1/a b");
    EXPECT_EQ(got.rawPath, "/rest/v1/a%20b");
    EXPECT_EQ(got.queryValue("select"), "id,name");
    EXPECT_EQ(got.queryValue("or"), "(a.eq.1,b.eq.2)");
    // A repeated parameter keeps all its values, in the order sent.
    EXPECT_EQ(got.queryValues("t"), (QStringList { "2024-01-01T00:00:00+00:00", "x y" }));
    // Sent as "ApiKey" and found as "apikey": header names are looked up without regard to case.
    EXPECT_EQ(got.header("apikey"), "k");
    EXPECT_EQ(got.header("Content-Type"), "application/json");
    EXPECT_EQ(got.json()["a"].toInt(), 1);
}

TEST(TestHttpServer, ScriptComesFirstThenHandlerThen404)
{
    TestHttpServer server;
    QNetworkAccessManager manager;
    server.enqueue(HttpResponse::text(200, "scripted"));
    EXPECT_EQ(runTask(send(&manager, QNetworkRequest(server.url()), "GET", {})).body, "scripted");
    // The queued response was used up by the first request and no handler is set yet, so the
    // server falls back to 404.
    EXPECT_EQ(runTask(send(&manager, QNetworkRequest(server.url()), "GET", {})).status, 404);
    server.setHandler([](const HttpRequest& request) { return HttpResponse::text(200, request.method); });
    EXPECT_EQ(runTask(send(&manager, QNetworkRequest(server.url()), "DELETE", {})).body, "DELETE");
    // The handler answers "HEAD" as text here too, but a response to HEAD must not carry a body.
    // One sent anyway would upset the next request on a kept-alive connection.
    const Answer head = runTask(send(&manager, QNetworkRequest(server.url()), "HEAD", {}));
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty());
    // Sequential requests of one manager reuse the kept-alive connection.
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.requestCount(), 4);
}

TEST(TestHttpServer, DelayedAnswerDoesNotHoldUpOtherConnections)
{
    TestHttpServer server;
    server.setHandler([](const HttpRequest& request) {
        if (request.path == "/slow")
            return HttpResponse::text(200, "slow").after(300ms);
        return HttpResponse::text(200, "fast");
    });
    QNetworkAccessManager manager;
    QUrl slow = server.url();
    slow.setPath("/slow");
    QUrl fast = server.url();
    fast.setPath("/fast");
    QElapsedTimer timer;
    timer.start();
    // The slow request goes first, so a server that answered one connection at a time would hold
    // the fast one back.
    const auto answers = runTask(sendBoth(&manager, slow, fast));
    EXPECT_EQ(answers[0].body, "slow");
    EXPECT_EQ(answers[1].body, "fast");
    // A little under the 300 ms delay, to allow for timers that fire early.
    EXPECT_GE(timer.elapsed(), 250);
    // Two connections show that the second request did not wait to reuse the first one's.
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(TestHttpServer, DroppedAnswerIsANetworkFailure)
{
    TestHttpServer server;
    // A handler stays in force, so a request that the network layer sends again is dropped as
    // well.
    server.setHandler([](const HttpRequest&) { return HttpResponse::dropped(); });
    QNetworkAccessManager manager;
    const Answer answer = runTask(send(&manager, QNetworkRequest(server.url()), "GET", {}));
    EXPECT_NE(answer.error, QNetworkReply::NoError);
    EXPECT_EQ(answer.status, 0);
}

TEST(TestHttpServer, ReadsChunkedAndPipelinedRequests)
{
    TestHttpServer server;
    server.setHandler([](const HttpRequest& request) { return HttpResponse::text(200, request.body); });
    // The server runs on this thread: wait by running the event loop.
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    // The connection is not yet made when write is called below; the socket buffers the data until
    // it is.
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    // Two requests in one write. The first body comes as chunks of 5 and 6 bytes, "hello" and "
    // world", the second with an extension after its size that must be ignored; size 0 ends it.
    // The GET follows at once, so the parser has to stop exactly at the end of the first body.
    socket.write("POST /up HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\n\r\n"
                 "GET /next HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // "Connection: close" on the second request makes the server hang up, which ends the loop. The
    // timer bounds the wait if that does not happen, and the count below then reports what
    // arrived.
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[0].body, "hello world");
    EXPECT_EQ(server.requests()[1].path, "/next");
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(received.contains("hello world"));
    EXPECT_TRUE(received.contains("Connection: close"));
}

TEST(TestHttpServer, ReadsLargeStreamedUploadFromQt)
{
    TestHttpServer server;
    server.setHandler([](const HttpRequest&) { return HttpResponse::text(200, "ok"); });
    QNetworkAccessManager manager;
    QNetworkRequest request(server.url());
    // Makes Qt read the body from the device while sending, so the device and its payload must
    // stay alive until the reply is finished.
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QByteArray payload(70000, 'x');
    QBuffer device(&payload);
    device.open(QIODevice::ReadOnly);
    QNetworkReply* reply = manager.post(request, &device);
    // The reply is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, while captures live in the lambda object.
    const auto wait = [](QNetworkReply* r) -> QCoro::Task<int> {
        co_await r;
        co_return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    EXPECT_EQ(runTask(wait(reply)), 200);
    reply->deleteLater();
    ASSERT_EQ(server.requestCount(), 1);
    EXPECT_EQ(server.lastRequest().body, payload);
}
