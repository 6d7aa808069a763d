/*
 * Checks how MobileAPI builds requests, retries, times out, cancels and maps failures, using real
 * HTTP to a local scripted server. The fixture replaces the token source and the wait between
 * retries with lambdas that count and record, so retry tests need no real waiting. Tests enqueue
 * answers, run a call through runTask or failureOf, then inspect the result, the recorded requests
 * and the waits. The tests of retryDelay, fileName and OrbrinError::from use no server, as these
 * are called directly.
 */
#include "OrbrinCore/API/MobileAPI.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Errors.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QJsonObject>
#include <QTimer>

using TestSupport::HttpResponse;
using TestSupport::runTask;
using namespace std::chrono_literals;

namespace {

struct Probe {
    QString orgSlug;
    template <class F>
    static void fields(F& f) { f("orgSlug", &Probe::orgSlug); }
};

// Describes one endpoint at compile time: call<>() takes the path, the retry permission and both
// record types from it.
struct ProbeEndpoint {
    static constexpr const char* path = "crm/deals";
    static constexpr bool retryable = true;
    using Request = Probe;
    using Response = MobileAPI::Done;
};

// The counterpart whose calls must not be repeated after a 429.
struct NoRetryEndpoint {
    static constexpr const char* path = "tasks";
    static constexpr bool retryable = false;
    using Request = Probe;
    using Response = MobileAPI::Done;
};

class MobileAPITest : public ::testing::Test {
protected:
    // The lambdas capture this, so the returned object must not outlive the fixture. They read
    // signedIn and cancelWait when called, so a test may change those after building the API.
    MobileAPI makeAPI(MobileAPI::Timeouts timeouts = {})
    {
        return MobileAPI(
            server.url().resolved(QUrl(QStringLiteral("/base"))),
            [this](Supabase::CancelToken) -> QCoro::Task<QString> {
                // Counted before the check, so a refused attempt counts too. The number goes into
                // the token, which lets a test tell from the header which request asked for it.
                ++tokenCalls;
                if (!signedIn)
                    throw std::runtime_error("session missing");
                co_return QStringLiteral("token-%1").arg(tokenCalls);
            },
            MobileAPI::networkTransport(&manager, Supabase::Clock::system()),
            [this](std::chrono::milliseconds d, Supabase::CancelToken) -> QCoro::Task<> {
                // Records the requested delay and finishes at once instead of sleeping.
                waits.push_back(d);
                // Acts as if the caller had cancelled during the wait.
                if (cancelWait)
                    throw Supabase::Cancelled();
                co_return;
            },
            timeouts);
    }

    // Runs the task and returns its exception, or null when it succeeded, so a test can compare
    // with nullptr or map the failure with OrbrinError::from().
    template <class T>
    std::exception_ptr failureOf(QCoro::Task<T> task)
    {
        try {
            runTask(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    TestSupport::TestHttpServer server;
    QNetworkAccessManager manager;
    int tokenCalls = 0;
    bool signedIn = true;
    bool cancelWait = false;
    std::vector<std::chrono::milliseconds> waits;
};

// A null retryAfter leaves the header out, which is not the same as sending it empty.
HttpResponse tooMany(const char* retryAfter)
{
    auto answer = HttpResponse::json(429, R"({"error":"rate_limited"})");
    if (retryAfter)
        answer.withHeader("Retry-After", retryAfter);
    return answer;
}

} // namespace

TEST_F(MobileAPITest, PostsJSONWithTheBearerToken)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    const MobileAPI api = makeAPI();
    const auto done = runTask(api.call<ProbeEndpoint>(Probe {QStringLiteral("acme")}));
    EXPECT_TRUE(done.ok);
    ASSERT_EQ(server.requestCount(), 1);
    const auto& request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    // The base address has a path of its own, "/base", which must be kept in front of the API's
    // prefix and the endpoint's path.
    EXPECT_EQ(request.path, QStringLiteral("/base/api/mobile/v1/crm/deals"));
    EXPECT_EQ(request.header("authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("accept"), "application/json");
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_FALSE(request.hasHeader("cookie"));
    // Compares the exact bytes, so the body has to be compact JSON without spaces.
    EXPECT_EQ(request.body, R"({"orgSlug":"acme"})");
}

TEST_F(MobileAPITest, CallWithoutBodySendsNoContentType)
{
    server.enqueue(HttpResponse::json(204, ""));
    const MobileAPI api = makeAPI();
    // The first nullopt means no body at all, as opposed to an empty JSON object, so no content
    // type may be announced either.
    EXPECT_EQ(runTask(api.request(QStringLiteral("tasks/list"), std::nullopt, std::nullopt)), QByteArray());
    EXPECT_FALSE(server.lastRequest().hasHeader("content-type"));
    EXPECT_TRUE(server.lastRequest().body.isEmpty());
    // An empty 2xx body is bytes for a raw request but no answer record.
    server.enqueue(HttpResponse::json(204, ""));
    const auto failure = failureOf(api.send<MobileAPI::Done>(QStringLiteral("tasks/list"), Probe {}, std::nullopt));
    EXPECT_EQ(OrbrinError::from(failure), OrbrinError::server(QStringLiteral("DecodingError")));
}

TEST_F(MobileAPITest, NobodySignedInSendsNothing)
{
    signedIn = false;
    const MobileAPI api = makeAPI();
    // The token source throws, and the call ends before a request is made.
    EXPECT_NE(failureOf(api.call<ProbeEndpoint>(Probe {})), nullptr);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(MobileAPITest, RetriesRateLimitedCallsWithAFreshToken)
{
    // " 7 " is trimmed to seven seconds and "0" is raised to one, which gives the waits checked
    // below.
    server.enqueue(tooMany(" 7 "));
    server.enqueue(tooMany("0"));
    server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
    const MobileAPI api = makeAPI();
    EXPECT_TRUE(runTask(api.call<ProbeEndpoint>(Probe {})).ok);
    ASSERT_EQ(server.requestCount(), 3);
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds> {7s, 1s}));
    // The token is fetched anew for each send: three sends use token-1 to token-3. A token that
    // expired during the wait is thus not sent again.
    EXPECT_EQ(server.requests()[0].header("authorization"), "Bearer token-1");
    EXPECT_EQ(server.requests()[2].header("authorization"), "Bearer token-3");
}

TEST_F(MobileAPITest, ThirdRateLimitFails)
{
    // Three sends have only two waits between them: after the third 429 the call fails without
    // waiting again.
    for (int i = 0; i < 3; ++i)
        server.enqueue(tooMany("1"));
    const MobileAPI api = makeAPI();
    const auto failure = failureOf(api.call<ProbeEndpoint>(Probe {}));
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(waits.size(), 2u);
    try {
        std::rethrow_exception(failure);
    } catch (const MobileAPI::Failure& f) {
        // The failure carries the status and the "error" text of the body.
        EXPECT_EQ(f, MobileAPI::Failure(429, QStringLiteral("rate_limited")));
    }
}

TEST_F(MobileAPITest, RetryPermission)
{
    const MobileAPI api = makeAPI();
    // With no flag the path decides; a given flag overrides it. "crm/deals" with false is sent
    // once although ProbeEndpoint marks the same path as retryable, and "tasks" with true is sent
    // twice.
    struct Case {
        const char* path;
        std::optional<bool> flag;
        int expectedSends;
    };
    const Case cases[] = {
        {"brands/shell", std::nullopt, 2},
        {"marketing/automations/save", std::nullopt, 1},
        {"crm/deals", false, 1},
        {"tasks", true, 2},
    };
    for (const auto& c : cases) {
        server.clearRequests();
        // A 429 followed by a success: a permitted retry uses up both answers, a refused one
        // leaves the second in the queue.
        server.enqueue(tooMany("1"));
        server.enqueue(HttpResponse::json(200, R"({"ok":true})"));
        const auto failure = failureOf(api.request(QString::fromLatin1(c.path), QByteArray("{}"), c.flag));
        EXPECT_EQ(server.requestCount(), c.expectedSends) << c.path;
        // A single send means the 429 reached the caller as a failure. The extra request then
        // takes the unused success, which would otherwise answer the next case in place of its
        // 429.
        if (c.expectedSends == 1) {
            EXPECT_NE(failure, nullptr) << c.path;
            // Leave no scripted answer behind for the next case.
            runTask(api.request(QStringLiteral("x"), std::nullopt, false));
        }
    }
    server.clearRequests();
    server.enqueue(tooMany("1"));
    // Here the permission comes from the endpoint's retryable constant and not from an argument.
    EXPECT_NE(failureOf(api.call<NoRetryEndpoint>(Probe {})), nullptr);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST(MobileAPIRetryDelay, ReadsRetryAfter)
{
    // Whole seconds up to 20 are accepted, with surrounding blanks or a plus sign, and 0 becomes
    // 1. 21 is refused, not shortened to 20. Negative, fractional, suffixed, overflowing or empty
    // values and the date form give no delay, which means no retry.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 1}, {" 7\t", 7}, {"20", 20}, {"+5", 5}, {"21", std::nullopt}, {"-1", std::nullopt},
        {"5s", std::nullopt}, {"1.5", std::nullopt}, {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"99999999999999999999", std::nullopt}, {"+", std::nullopt}};
    for (const auto& [value, seconds] : cases) {
        const auto delay = MobileAPI::retryDelay(429, QByteArray(value), 0, true);
        // The returned duration counts in seconds, so its count is compared directly; no delay and
        // an unreadable header are the same result.
        EXPECT_EQ(delay ? std::optional<int>(static_cast<int>(delay->count())) : std::nullopt, seconds) << value;
    }
    // Each of these four lines breaks one condition: no header, a status other than 429, two
    // retries already made, and no permission to retry.
    EXPECT_EQ(MobileAPI::retryDelay(429, std::nullopt, 0, true), std::nullopt);
    EXPECT_EQ(MobileAPI::retryDelay(503, QByteArray("1"), 0, true), std::nullopt);
    EXPECT_EQ(MobileAPI::retryDelay(429, QByteArray("1"), 2, true), std::nullopt);
    EXPECT_EQ(MobileAPI::retryDelay(429, QByteArray("1"), 0, false), std::nullopt);
}

TEST_F(MobileAPITest, CancelledWaitEndsTheCall)
{
    cancelWait = true;
    // The header is valid, so the call enters the wait, and the cancellation comes from there.
    server.enqueue(tooMany("3"));
    const MobileAPI api = makeAPI();
    const auto failure = failureOf(api.call<ProbeEndpoint>(Probe {}));
    EXPECT_EQ(server.requestCount(), 1);
    // The original Cancelled must come out, not the 429 that led to the wait.
    EXPECT_THROW(std::rethrow_exception(failure), Supabase::Cancelled);
    EXPECT_TRUE(OrbrinError::isCancellation(failure));
}

TEST_F(MobileAPITest, StatusMapping)
{
    const MobileAPI api = makeAPI();
    struct Case {
        int status;
        const char* body;
        OrbrinError expected;
    };
    // 400 and 422 are invalid and 401 is unauthenticated whatever the body says. A 403 depends on
    // the exact, case-sensitive text of "error" and is otherwise forbidden. The remaining statuses
    // carry that text on, or "http_" and the status when it is missing, null or not a text: 409
    // with the number 5 gives "http_409".
    const Case cases[] = {
        {400, R"({"error":"bad"})", OrbrinError::invalid()},
        {422, "", OrbrinError::invalid()},
        {401, R"({"error":"second_factor_required"})", OrbrinError::unauthenticated()},
        {403, R"({"error":"second_factor_required"})", OrbrinError::secondFactorRequired()},
        {403, R"({"error":"enroll_first"})", OrbrinError::enrollFirst()},
        {403, R"({"error":"Second_Factor_Required"})", OrbrinError::forbidden()},
        {403, "", OrbrinError::forbidden()},
        {404, "", OrbrinError::notFound()},
        {500, "", OrbrinError::server(QStringLiteral("http_500"))},
        {500, "<html>oops</html>", OrbrinError::server(QStringLiteral("http_500"))},
        {500, R"({"error":"db_down"})", OrbrinError::server(QStringLiteral("db_down"))},
        {500, R"({"error":null})", OrbrinError::server(QStringLiteral("http_500"))},
        {409, R"({"error":5})", OrbrinError::server(QStringLiteral("http_409"))},
        {429, "", OrbrinError::server(QStringLiteral("http_429"))},
    };
    for (const auto& c : cases) {
        server.enqueue(HttpResponse::json(c.status, c.body));
        // The retry flag is false, so the 429 case also fails on its first answer.
        const auto failure = failureOf(api.request(QStringLiteral("tasks"), QByteArray("{}"), false));
        EXPECT_EQ(OrbrinError::from(failure), c.expected) << c.status << ' ' << c.body;
    }
}

TEST_F(MobileAPITest, TimeOutIsATransportFailure)
{
    // The answer comes after two seconds, far beyond the limit of 100 ms set below, so the
    // time-out ends the call.
    server.enqueue(HttpResponse::json(200, R"({"ok":true})").after(2s));
    MobileAPI::Timeouts timeouts;
    timeouts.request = 100ms;
    const MobileAPI api = makeAPI(timeouts);
    const auto failure = failureOf(api.call<ProbeEndpoint>(Probe {}));
    EXPECT_EQ(OrbrinError::from(failure), OrbrinError::offline());
    // A time-out must stay distinct from a cancellation by the caller, although both end a request
    // early.
    EXPECT_FALSE(OrbrinError::isCancellation(failure));
}

TEST_F(MobileAPITest, UnreachableHostIsOffline)
{
    // Starting a server and deleting it again yields an address with a port on which nothing is
    // listening any more.
    auto* gone = new TestSupport::TestHttpServer;
    const QUrl closed = gone->url();
    delete gone;
    // Built by hand because makeAPI() always points to the running server. The token source
    // succeeds, so the failure can only come from the connection.
    MobileAPI offline(closed, [](Supabase::CancelToken) -> QCoro::Task<QString> { co_return QStringLiteral("t"); },
                      MobileAPI::networkTransport(&manager, Supabase::Clock::system()),
                      MobileAPI::clockSleep(Supabase::Clock::system()));
    EXPECT_EQ(OrbrinError::from(failureOf(offline.request(QStringLiteral("x"), std::nullopt, false))), OrbrinError::offline());
}

TEST_F(MobileAPITest, CancellingAbortsTheRequest)
{
    server.enqueue(HttpResponse::json(200, R"({"ok":true})").after(5s));
    const MobileAPI api = makeAPI();
    Supabase::CancellationSource source;
    // Fires while the call waits for an answer that is held back for five seconds. The lambda
    // refers to source, which lives until the test ends.
    QTimer::singleShot(50ms, [&source] { source.cancel(); });
    const auto failure = failureOf(api.call<ProbeEndpoint>(Probe {}, source.token()));
    EXPECT_TRUE(OrbrinError::isCancellation(failure));
}

TEST(MobileAPIFileName, NeverLeavesTheFolder)
{
    // Slashes and colons turn into "-", and a name that starts with a dot is refused. So
    // "a/../../b" becomes "a-..-..-b", a single file name, while "../../etc/passwd" and ".bashrc"
    // give none. The parameter is matched in lower case only, and it ends at the semicolon when
    // unquoted.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"attachment; filename=\"brand kit.zip\"", QStringLiteral("brand kit.zip")},
        {"attachment; filename=kit.zip; size=3", QStringLiteral("kit.zip")},
        {"attachment; filename=\"../../etc/passwd\"", std::nullopt},
        {"attachment; filename=\"a/../../b\"", QStringLiteral("a-..-..-b")},
        {"attachment; filename=\"C:evil\"", QStringLiteral("C-evil")},
        {"attachment; filename=\".bashrc\"", std::nullopt},
        {"attachment; filename=\"\"", std::nullopt},
        {"attachment; FILENAME=x.zip", std::nullopt},
        {"inline", std::nullopt},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(MobileAPI::fileName(QString::fromLatin1(header)), expected) << header;
    EXPECT_EQ(MobileAPI::fileName(std::nullopt), std::nullopt);
}

TEST_F(MobileAPITest, DownloadWritesIntoAFreshFolder)
{
    // The name starts with a slash, not a dot, so it is accepted in its changed form
    // "-..-kit.zip".
    server.enqueue(HttpResponse::text(200, "archive-bytes").withHeader("Content-Disposition", "attachment; filename=\"/../kit.zip\""));
    const MobileAPI api = makeAPI();
    const QString path = runTask(api.download(QStringLiteral("brand-kit/b1"), QStringLiteral("brand.zip")));
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().header("accept"), "*/*");
    const QFileInfo info(path);
    EXPECT_EQ(info.fileName(), QStringLiteral("-..-kit.zip"));
    // The file lies in a folder of its own directly below the temporary directory. Both sides are
    // made canonical, because that directory may itself be reached through a symbolic link.
    EXPECT_EQ(QDir(info.dir().absolutePath() + QStringLiteral("/..")).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "archive-bytes");
    file.close();
    // The folder remains after the download, so the test has to remove it.
    QDir(info.dir()).removeRecursively();

    // Both the name in the header and the suggested one start with a dot and are refused, which
    // leaves the fixed name "download".
    server.enqueue(HttpResponse::text(200, "x").withHeader("Content-Disposition", "attachment; filename=\"..\""));
    const QString fallback = runTask(api.download(QStringLiteral("brand-kit/b1"), QStringLiteral("../escape.zip")));
    EXPECT_EQ(QFileInfo(fallback).fileName(), QStringLiteral("download"));
    QDir(QFileInfo(fallback).dir()).removeRecursively();

    // An error status is thrown like that of any other call and gives no path.
    server.enqueue(HttpResponse::json(404, ""));
    EXPECT_EQ(OrbrinError::from(failureOf(api.download(QStringLiteral("brand-kit/x"), QStringLiteral("a")))), OrbrinError::notFound());
}

TEST(OrbrinErrorMapping, FromAnyFailure)
{
    // Takes the failure by its own type, so the exception pointer holds exactly that class and
    // from() has to recognise it.
    const auto of = [](auto failure) { return OrbrinError::from(std::make_exception_ptr(failure)); };
    EXPECT_EQ(of(OrbrinError::server(QStringLiteral("x"))), OrbrinError::server(QStringLiteral("x")));
    EXPECT_EQ(of(MobileAPI::Failure(429, QStringLiteral("rate_limited"))), OrbrinError::server(QStringLiteral("rate_limited")));
    EXPECT_EQ(of(JSONCodec::DecodingError(JSONCodec::DecodingError::Kind::keyNotFound, {}, {})), OrbrinError::server(QStringLiteral("DecodingError")));
    // These codes count as being offline. The one after the loop is also a NetworkError but maps
    // to a server error named after the class, so the code decides and not the type.
    for (const int code : {-1009, -1005, -1001, -1003, -1004})
        EXPECT_EQ(of(Supabase::NetworkError(code, {})), OrbrinError::offline()) << code;
    EXPECT_EQ(of(Supabase::NetworkError(-1011, {})), OrbrinError::server(QStringLiteral("NetworkError")));
    EXPECT_EQ(of(Supabase::SessionMissing()), OrbrinError::unauthenticated());
    EXPECT_EQ(of(Supabase::AuthError(400, QStringLiteral("invalid_credentials"), {})), OrbrinError::server(QStringLiteral("AuthError")));
    // Only the code varies. Two codes have a meaning of their own, others are passed on as the
    // server error's text, and an empty one becomes "postgres".
    const auto database = [](const char* code) {
        return Supabase::PostgrestError(400, QString::fromLatin1(code), {}, {}, {}, {});
    };
    EXPECT_EQ(of(database("42501")), OrbrinError::forbidden());
    EXPECT_EQ(of(database("PGRST116")), OrbrinError::notFound());
    EXPECT_EQ(of(database("23505")), OrbrinError::server(QStringLiteral("23505")));
    EXPECT_EQ(of(database("")), OrbrinError::server(QStringLiteral("postgres")));
    EXPECT_EQ(of(std::runtime_error("x")), OrbrinError::server(QStringLiteral("runtime_error")));
    // The text takes part in the comparison, with its case, and so does the kind of error even
    // when the text is empty.
    EXPECT_NE(OrbrinError::server(QStringLiteral("x")), OrbrinError::server(QStringLiteral("X")));
    EXPECT_NE(OrbrinError::server(QString()), OrbrinError::unauthenticated());
    EXPECT_TRUE(OrbrinError::isCancellation(std::make_exception_ptr(Supabase::Cancelled())));
    EXPECT_FALSE(OrbrinError::isCancellation(std::make_exception_ptr(OrbrinError::offline())));
    // A network failure is never taken for a cancellation, even with a code that maps to offline.
    EXPECT_FALSE(OrbrinError::isCancellation(std::make_exception_ptr(Supabase::NetworkError(-1001, {}))));
}

TEST_F(MobileAPITest, DemoAndRegistrationGoOutWithoutASession)
{
    // Makes the token source throw, so a call that asked for a token would fail.
    signedIn = false;
    const MobileAPI api = makeAPI();
    // Only the exact "en" and "cs" are passed on; anything else, including "en-US" and an empty
    // text, is sent as "cs".
    const std::pair<const char*, const char*> locales[] = {{"en", "en"}, {"cs", "cs"}, {"en-US", "cs"}, {"de", "cs"}, {"", "cs"}};
    for (const auto& [language, sent] : locales) {
        server.enqueue(HttpResponse::json(200, R"({"ok":true,"email":"demo@x.cz","tokenHash":"h","expiresAt":"2026-12-19T00:00:00Z"})"));
        const auto demo = runTask(api.startDemo(QString::fromLatin1(language)));
        EXPECT_EQ(demo.tokenHash, QStringLiteral("h"));
        EXPECT_EQ(server.lastRequest().path, QStringLiteral("/base/api/mobile/v1/demo"));
        EXPECT_FALSE(server.lastRequest().hasHeader("authorization"));
        EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("locale")).toString(), QString::fromLatin1(sent)) << language;
    }
    server.enqueue(HttpResponse::json(403, R"({"error":"demo_closed"})"));
    EXPECT_EQ(OrbrinError::from(failureOf(api.startDemo(QStringLiteral("en")))), OrbrinError::forbidden());

    // Registration counts as open only when the request succeeds and both "ok" and "open" are
    // true. A missing field, an error status whose body says open, and a dropped connection all
    // give false without throwing.
    const std::pair<HttpResponse, bool> probes[] = {
        {HttpResponse::json(200, R"({"ok":true,"open":true})"), true},
        {HttpResponse::json(200, R"({"ok":true,"open":false})"), false},
        {HttpResponse::json(200, R"({"ok":false,"open":true})"), false},
        {HttpResponse::json(200, R"({"ok":true})"), false},
        {HttpResponse::json(503, R"({"ok":true,"open":true})"), false},
        {HttpResponse::dropped(), false},
    };
    for (const auto& [answer, open] : probes) {
        server.enqueue(answer);
        EXPECT_EQ(runTask(api.registrationOpen()), open);
        EXPECT_EQ(server.lastRequest().body, "{}");
        EXPECT_FALSE(server.lastRequest().hasHeader("authorization"));
    }
    // The token source was not even asked, which a missing header alone would not prove.
    EXPECT_EQ(tokenCalls, 0);
}

TEST_F(MobileAPITest, BillingURL)
{
    const MobileAPI api = makeAPI();
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"url":"https://billing.example/pay?x=1"})"));
    EXPECT_EQ(runTask(api.billingURL(QStringLiteral("o1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)),
              QUrl(QStringLiteral("https://billing.example/pay?x=1")));
    // Arguments without a value are left out of the body, not sent as null.
    EXPECT_EQ(server.lastRequest().body, R"({"orgId":"o1"})");

    server.enqueue(HttpResponse::json(200, R"({"ok":true,"url":null})"));
    // A null address is a valid answer meaning there is none, so the result is empty and no
    // failure is raised.
    EXPECT_EQ(runTask(api.billingURL(QStringLiteral("o1"), QStringLiteral("c1"), std::nullopt, CalendarDay {2025, 3, 3},
                                     CalendarDay {2025, 3, 31})),
              std::nullopt);
    const QJsonObject body = server.lastRequest().json().object();
    // The days go out as plain ISO dates, without a time or zone that could shift them.
    EXPECT_EQ(body.value(QStringLiteral("from")).toString(), QStringLiteral("2025-03-03"));
    EXPECT_EQ(body.value(QStringLiteral("to")).toString(), QStringLiteral("2025-03-31"));
    EXPECT_EQ(body.value(QStringLiteral("companyId")).toString(), QStringLiteral("c1"));
    EXPECT_FALSE(body.contains(QStringLiteral("projectId")));

    // Text that is no usable address is treated like a null one.
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"url":"not a url"})"));
    EXPECT_EQ(runTask(api.billingURL(QStringLiteral("o1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)), std::nullopt);
}
