/*
 * Drives the brand repositories against a local HTTP server that plays back queued answers, then
 * checks both the request that went out and the value or error that came back. A test queues a
 * body built by the JSON helpers, runs one repository coroutine to its end, and reads the last
 * request from the server. The list and the shell share one signed-in backend but differ in how
 * they map failure answers. Decoding is strict about required parts and lenient about a brand's
 * mark and colour. The closing test needs no server and pins the fixed section tables.
 */
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Brands/BrandSections.h"
#include "OrbrinCore/Brands/BrandsRepository.h"
#include "OrbrinCore/Brands/BrandsWorkRepository.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpResponse;
using TestSupport::runTask;

// Wraps a payload in the {"data": ...} envelope that both repositories expect; an answer without
// it is expected to fail decoding.
QByteArray data(const QJsonValue& value)
{
    return QJsonDocument(QJsonObject {{"data", value}}).toJson(QJsonDocument::Compact);
}

// Starts from a brand with the required fields and lets `extra` win, because QJsonObject::insert
// replaces the value of an existing key. Passing {"posts", null} therefore turns the default 9
// into null instead of adding a second entry.
QJsonObject brand(const char* id, QJsonObject extra = {})
{
    QJsonObject b {{"id", QString::fromLatin1(id)}, {"name", "Brand"}, {"archived", false}, {"adAccounts", 2}, {"posts", 9}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        b.insert(it.key(), it.value());
    return b;
}

// A complete shell answer that the failure test cuts pieces out of. The two "logo" entries, 10 and
// 90 percent, are deliberate input for the lookup by key, and "versions" has no "pending" entry so
// that its absence can be checked.
QJsonObject shell()
{
    return QJsonObject {
        {"brand", QJsonObject {{"id", "b1"}, {"name", "Ráj"}, {"color", "teal"}, {"archived", false},
                               {"languages", QJsonArray {"cs", "en"}}}},
        {"orgId", "o1"},
        {"canEdit", true},
        {"canDecide", false},
        {"manual", QJsonObject {{"strategy", QJsonObject {}}}},
        {"readiness", QJsonObject {{"percent", 40},
                                   {"sections", QJsonArray {
                                        QJsonObject {{"key", "logo"}, {"percent", 10}, {"facts", QJsonArray {}},
                                                     {"gaps", QJsonArray {QJsonObject {{"key", "logoMoreVariants"},
                                                                                       {"values", QJsonObject {{"count", 2}}}}}}},
                                        QJsonObject {{"key", "logo"}, {"percent", 90}, {"facts", QJsonArray {}},
                                                     {"gaps", QJsonArray {}}}}}}},
        {"versions", QJsonObject {{"approved", QJsonObject {{"id", "v1"}, {"label", "1.0"}, {"decidedAs", "client"}}},
                                  {"draft", QJsonObject {{"label", "1.1"}, {"changes", 0}, {"sections", QJsonArray {}}}}}},
        {"counts", QJsonObject {{"templates", 1}, {"documents", 2}, {"creatives", 3}, {"assets", 4}, {"skills", 5},
                                {"shares", 6}}},
    };
}

// Runs a task that is expected to fail and hands back its exception as an OrbrinError, so that
// callers can compare it by value. When nothing is thrown the test is marked as failed, and the
// invalid() value merely satisfies the return type.
template <class T>
OrbrinError failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (...) {
        return OrbrinError::from(std::current_exception());
    }
    ADD_FAILURE() << "no failure";
    return OrbrinError::invalid();
}

// Members are built in this order and destroyed in reverse, so the server and network manager must
// stay above the backend that is built from them, and the backend above the two repositories that
// receive it.
class BrandsRepositoryTest : public ::testing::Test {
protected:
    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    std::shared_ptr<Backend> backend = TestSupport::signedInBackend(server, &network);
    BrandsRepository brands {backend};
    BrandsWorkRepository work {backend};
};

TEST_F(BrandsRepositoryTest, ListPostsTheSlugAndReadsEveryBrand)
{
    // The three brands cover a full record, one with an unusable mark and a null manual, and one
    // where the optional keys are left out.
    server.enqueue(HttpResponse::json(200, data(QJsonObject {
        {"orgId", "o1"},
        {"brands", QJsonArray {
            brand("teal", {{"color", "teal"}, {"mark", "https://cdn.example.com/m.png"}, {"workspaceId", "s1"},
                           {"manual", QJsonObject {}}}),
            brand("capital", {{"color", "Teal"}, {"mark", "not a url"}, {"manual", QJsonValue::Null}}),
            brand("none", {{"archived", true}}),
        }}})));
    const auto list = runTask(brands.list(QStringLiteral("acme")));

    const auto& request = server.lastRequest();
    EXPECT_EQ(request.path, QStringLiteral("/api/mobile/v1/brands/app"));
    EXPECT_EQ(request.header("authorization"), QByteArrayLiteral("Bearer test-access-token"));
    // Comparing the whole object also catches a key that should not have been sent.
    EXPECT_EQ(request.json().object(), (QJsonObject {{"orgSlug", "acme"}, {"manuals", true}}));

    // An assertion that stops the test here, since the lines below index into the list.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].orgId, QStringLiteral("o1"));
    EXPECT_EQ(list[0].color, LabelColor::teal);
    EXPECT_EQ(list[0].markURL, QUrl(QStringLiteral("https://cdn.example.com/m.png")));
    EXPECT_EQ(list[0].workspaceId, QStringLiteral("s1"));
    EXPECT_EQ(list[0].adAccounts, 2);
    EXPECT_EQ(list[0].posts, 9);
    // Colour names match exactly; anything else, or none, is blue.
    EXPECT_EQ(list[1].color, LabelColor::blue);
    // A mark that is no URL is dropped while the brand itself stays in the list.
    EXPECT_EQ(list[1].markURL, std::nullopt);
    EXPECT_EQ(list[2].color, LabelColor::blue);
    EXPECT_TRUE(list[2].archived);
}

TEST_F(BrandsRepositoryTest, ListFailsWholeOnAnUnreadableAnswer)
{
    // One bad brand fails the whole list: a manual that is text, a null post count, a missing
    // orgId, and an answer without the data envelope. A null or absent manual is fine, as the list
    // test shows.
    const QByteArray answers[] {
        data(QJsonObject {{"orgId", "o1"}, {"brands", QJsonArray {brand("b", {{"manual", "text"}})}}}),
        data(QJsonObject {{"orgId", "o1"}, {"brands", QJsonArray {brand("b", {{"posts", QJsonValue::Null}})}}}),
        data(QJsonObject {{"brands", QJsonArray {}}}),
        QByteArrayLiteral(R"({"ok":true})"),
    };
    for (const auto& answer : answers) {
        server.enqueue(HttpResponse::json(200, answer));
        EXPECT_THROW(runTask(brands.list(QStringLiteral("acme"))), JSONCodec::DecodingError) << answer.toStdString();
    }
}

TEST_F(BrandsRepositoryTest, FailureAnswersBecomeOrbrinErrors)
{
    // An error code in the body outranks the status, so 409 with "forbidden" becomes forbidden().
    // Without a code the status decides: 403 and 404 have their own errors, and 502 turns into the
    // made-up code "http_502".
    const std::tuple<int, QByteArray, OrbrinError> cases[] {
        {409, R"({"error":"forbidden"})", OrbrinError::forbidden()},
        {500, R"({"error":"brand_taken"})", OrbrinError::server(QStringLiteral("brand_taken"))},
        {502, "", OrbrinError::server(QStringLiteral("http_502"))},
        {403, "{}", OrbrinError::forbidden()},
        {404, "{}", OrbrinError::notFound()},
    };
    for (const auto& [status, body, expected] : cases) {
        server.enqueue(HttpResponse::json(status, body));
        EXPECT_EQ(failureOf(brands.list(QStringLiteral("acme"))), expected) << status;
        // The list call has used up the first answer, so the same one is queued again for the
        // shell call.
        server.enqueue(HttpResponse::json(status, body));
        const OrbrinError shellFailure = failureOf(work.shell(QStringLiteral("acme"), QStringLiteral("b1")));
        // The work frame turns every failure answer into a server error with its code.
        if (status == 409)
            EXPECT_EQ(shellFailure, OrbrinError::server(QStringLiteral("forbidden")));
        else
            EXPECT_EQ(shellFailure, expected) << status;
    }
}

TEST_F(BrandsRepositoryTest, ShellPostsTheBrandAndReadsTheFrame)
{
    server.enqueue(HttpResponse::json(200, data(shell())));
    const BrandsShell loaded = runTask(work.shell(QStringLiteral("acme"), QStringLiteral("b1")));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/brands/shell"));
    EXPECT_EQ(server.lastRequest().json().object(), (QJsonObject {{"orgSlug", "acme"}, {"brandId", "b1"}}));

    EXPECT_EQ(loaded.brand.name, QStringLiteral("Ráj"));
    EXPECT_EQ(loaded.brand.languages, (QList<QString> {QStringLiteral("cs"), QStringLiteral("en")}));
    EXPECT_TRUE(loaded.canEdit);
    EXPECT_EQ(loaded.versions.approved->decidedAs, QStringLiteral("client"));
    // A missing "pending" version is read as none, whereas a missing "draft" makes decoding fail.
    EXPECT_EQ(loaded.versions.pending, std::nullopt);
    EXPECT_EQ(loaded.counts.shares, 6);
    // The first entry of a key wins; a key without entry gives none.
    const auto logo = loaded.sectionReadiness(QStringLiteral("logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->percent, 10);
    EXPECT_EQ((*logo->gaps[0].values)[QStringLiteral("count")], JSONValue(2));
    // Keys are matched with their case, so "Logo" does not find "logo".
    EXPECT_EQ(loaded.sectionReadiness(QStringLiteral("Logo")), std::nullopt);
    EXPECT_EQ(loaded.sectionReadiness(QStringLiteral("voice")), std::nullopt);
}

TEST_F(BrandsRepositoryTest, ShellFailsOnMissingRequiredParts)
{
    // Removes a whole top-level part, or one key inside it when `inner` is given. toObject()
    // returns a copy, so the trimmed part has to be written back into the shell.
    const auto without = [](const char* key, const char* inner = nullptr) {
        QJsonObject s = shell();
        if (!inner) {
            s.remove(QLatin1String(key));
        } else {
            QJsonObject part = s[QLatin1String(key)].toObject();
            part.remove(QLatin1String(inner));
            s[QLatin1String(key)] = part;
        }
        return data(s);
    };
    QJsonObject stringManual = shell();
    stringManual[QStringLiteral("manual")] = QStringLiteral("text");
    const QByteArray answers[] {
        without("manual"), data(stringManual), without("versions", "draft"), without("counts", "shares"),
        data(QJsonValue::Null), QByteArrayLiteral(R"({"ok":true})"),
    };
    // The answer is cut to 120 bytes in the failure message because a full shell is long.
    for (const auto& answer : answers) {
        server.enqueue(HttpResponse::json(200, answer));
        EXPECT_THROW(runTask(work.shell(QStringLiteral("acme"), QStringLiteral("b1"))), JSONCodec::DecodingError)
            << answer.left(120).toStdString();
    }
}

TEST(BrandSections, GroupsTitlesAndPercents)
{
    // Joining the groups in their own order and comparing with the full list catches a section
    // that is missing, repeated or out of place. mid(1) skips the overview, which stands first.
    QList<BrandSection> grouped;
    for (const auto group : BrandSections::groups())
        grouped += BrandSections::sections(group);
    // Every section but the overview stands in exactly one group, in section order.
    EXPECT_EQ(grouped, BrandSections::all().mid(1));
    EXPECT_EQ(BrandSections::title(BrandSection::exportSection), QStringLiteral("Export a brandbook"));
    EXPECT_EQ(BrandSections::icon(BrandSection::sharing), QStringLiteral("share2"));
    EXPECT_FALSE(BrandSections::isManual(BrandSection::overview));
    EXPECT_TRUE(BrandSections::isManual(BrandSection::strategy));
    EXPECT_TRUE(BrandSections::isManual(BrandSection::motion));
    EXPECT_FALSE(BrandSections::isManual(BrandSection::generator));
    // The percentage is passed as a whole number, 74 and not 0.74. Czech puts a no-break space
    // before the sign and English puts nothing.
    EXPECT_EQ(BrandSections::percentText(74, QLocale(QLocale::English)), QStringLiteral("74%"));
    EXPECT_EQ(BrandSections::percentText(74, QLocale(QLocale::Czech)), QStringLiteral("74\u00a0%"));
}

} // namespace
