/*
 * Runs SpacesLibraryRepository::create against a local HTTP server and checks both directions: the
 * JSON it posts, and the value or OrbrinError it makes of the answer. Each test queues its answers
 * before it runs the call, then reads the last request back from the server. One fixture helper
 * returns the body that was sent, another the error that was thrown, so the table tests need one
 * line per case. The last test uses no server and counts the nodes of template trees.
 */
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace {

using TestSupport::HttpResponse;
using TestSupport::runTask;
using NewSpace = SpacesLibraryRepository::NewSpace;

// A complete answer, for tests that look at the request or need a call to succeed. The slugs of
// the space and of the organisation differ, so a mix-up of the two would show.
const QByteArray createdAnswer = R"({"ok":true,"id":"s9","slug":"web-shop","orgSlug":"acme"})";

class SpacesLibraryWritesTest : public ::testing::Test {
protected:
    // The repository is an optional because it is built from the backend, which in turn needs the
    // server and the network manager to exist first.
    SpacesLibraryWritesTest() { repository.emplace(TestSupport::signedInBackend(server, &network)); }

    QJsonObject lastBody() const { return QJsonDocument::fromJson(server.lastRequest().body).object(); }

    // The body that `space` is sent with.
    QJsonObject sent(const NewSpace& space)
    {
        server.enqueue(HttpResponse::json(200, createdAnswer));
        runTask(repository->create(space));
        return lastBody();
    }

    // Runs a create that is expected to fail and hands back its error for comparison. Another
    // exception type is not caught here and fails the test by itself. If the call succeeds,
    // ADD_FAILURE records that without leaving the function, and the value returned afterwards is
    // just a filler.
    OrbrinError failure(HttpResponse response)
    {
        server.enqueue(std::move(response));
        try {
            runTask(repository->create(base()));
        } catch (const OrbrinError& error) {
            return error;
        }
        ADD_FAILURE() << "the call succeeded";
        return OrbrinError::invalid();
    }

    // The smallest form the tests send. Kind, company, template and project are left at their
    // defaults; the first test relies on the default kind being client.
    static NewSpace base()
    {
        NewSpace space;
        space.orgId = QStringLiteral("o1");
        space.name = QStringLiteral("Web shop");
        space.color = QStringLiteral("teal");
        space.icon = QStringLiteral("globe");
        return space;
    }

    // Declaration order matters: members are destroyed in reverse, so the repository goes before
    // the network manager and the server it was built on.
    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    std::optional<SpacesLibraryRepository> repository;
};

TEST_F(SpacesLibraryWritesTest, CreatePostsTheFormAndReturnsTheNewSpace)
{
    NewSpace space = base();
    // The spaces and the newline around the name must be gone from the body, which is expected to
    // hold "Web shop".
    space.name = QStringLiteral("  Web shop \n");
    space.companyId = QStringLiteral("c1");
    space.templateId = QStringLiteral("t1");
    space.project = true;
    // Month and day are padded to two digits on the wire: 2025, 3, 7 becomes "2025-03-07".
    space.dueOn = CalendarDay {2025, 3, 7};
    space.ownerId = QStringLiteral("u1");
    space.team = {QStringLiteral("u2"), QStringLiteral("u3")};
    server.enqueue(HttpResponse::json(200, createdAnswer));

    const auto created = runTask(repository->create(space));

    EXPECT_EQ(created, (SpacesLibraryRepository::Created {"s9", "web-shop", QStringLiteral("acme")}));
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/api/mobile/v1/spaces/create"));
    EXPECT_EQ(server.lastRequest().header("authorization"), QByteArray("Bearer test-access-token"));
    // Day, owner and team travel in a nested object, not beside the name. Its presence is what
    // marks the space as a project, as no separate flag is sent.
    const QJsonObject project {
        {"dueOn", "2025-03-07"},
        {"ownerId", "u1"},
        {"team", QJsonArray {"u2", "u3"}},
    };
    EXPECT_EQ(lastBody(), (QJsonObject {
                              {"orgId", "o1"},
                              {"name", "Web shop"},
                              {"kind", "client"},
                              {"color", "teal"},
                              {"icon", "globe"},
                              {"companyId", "c1"},
                              {"templateId", "t1"},
                              {"project", project},
                          }));
}

TEST_F(SpacesLibraryWritesTest, CompanyAndProjectFollowTheKind)
{
    // The first two values after the name are the input, the last two say what the body must hold.
    // A company id is set in every case, so a null in the body means that create dropped it
    // because of the kind.
    struct Case {
        const char* name;
        SpaceKind kind;
        bool project;
        bool companySent;
        bool projectSent;
    };
    const Case cases[] {
        {"client project", SpaceKind::client, true, true, true},
        {"internal keeps no company", SpaceKind::internal, true, false, true},
        {"personal never a project", SpaceKind::personal, true, false, false},
        {"no project flag", SpaceKind::client, false, true, false},
    };
    for (const Case& c : cases) {
        NewSpace space = base();
        space.kind = c.kind;
        space.project = c.project;
        space.companyId = QStringLiteral("c1");
        const QJsonObject body = sent(space);
        EXPECT_EQ(body.value("kind").toString(), EnumText::raw(c.kind)) << c.name;
        if (c.companySent)
            EXPECT_EQ(body.value("companyId"), QJsonValue("c1")) << c.name;
        else
            EXPECT_TRUE(body.value("companyId").isNull()) << c.name;
        // Unlike the company, which turns to null, the project key is missing altogether when the
        // space is not a project. A personal space has none even with the flag set.
        EXPECT_EQ(body.contains("project"), c.projectSent) << c.name;
        // Absent optionals are sent as null, never left out.
        EXPECT_TRUE(body.contains("templateId") && body.value("templateId").isNull()) << c.name;
    }
}

TEST_F(SpacesLibraryWritesTest, AProjectWithoutDayOrOwnerSendsNullsAndAnEmptyTeam)
{
    NewSpace space = base();
    // An internal space may still be a project, so the nested object is sent and its empty fields
    // can be looked at.
    space.kind = SpaceKind::internal;
    space.project = true;
    const QJsonObject project = sent(space).value("project").toObject();
    // QJsonObject gives Undefined, not null, for a missing key. The contains check states outright
    // that the key must be there.
    EXPECT_TRUE(project.contains("dueOn") && project.value("dueOn").isNull());
    EXPECT_TRUE(project.contains("ownerId") && project.value("ownerId").isNull());
    EXPECT_EQ(project.value("team"), QJsonValue(QJsonArray {}));
}

TEST_F(SpacesLibraryWritesTest, AnswersWithoutIdOrSlugAndServerFailuresFail)
{
    // The error for a 200 answer that says ok but gives no usable id or slug. A null id counts the
    // same as a missing one.
    const OrbrinError createFailed = OrbrinError::server(QStringLiteral("create_failed"));
    struct Case {
        const char* name;
        HttpResponse response;
        OrbrinError expected;
    };
    // A missing "ok" is a decoding failure, a different error from a missing id. Of the error
    // codes, "moved" and "forbidden" map to errors of their own, while "name_taken" is passed on
    // as the code of a server error.
    const Case cases[] {
        {"no id", HttpResponse::json(200, R"({"ok":true,"slug":"web"})"), createFailed},
        {"no slug", HttpResponse::json(200, R"({"ok":true,"id":"s9"})"), createFailed},
        {"null id", HttpResponse::json(200, R"({"ok":true,"id":null,"slug":"web"})"), createFailed},
        {"without ok", HttpResponse::json(200, R"({"id":"s9","slug":"web"})"),
         OrbrinError::server(QStringLiteral("DecodingError"))},
        {"moved", HttpResponse::json(409, R"({"error":"moved"})"), OrbrinError::notFound()},
        {"other code", HttpResponse::json(500, R"({"error":"name_taken"})"),
         OrbrinError::server(QStringLiteral("name_taken"))},
        {"forbidden", HttpResponse::json(403, R"({"error":"forbidden"})"), OrbrinError::forbidden()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.response), c.expected) << c.name;
}

TEST_F(SpacesLibraryWritesTest, CreateIsNotRetriedAfterThrottling)
{
    server.enqueue(HttpResponse::json(429, R"({"error":"rate_limited"})"));
    // This answer would let a second attempt succeed. The throw and the count of one request
    // together show that no second attempt was made, which could otherwise create the space twice.
    server.enqueue(HttpResponse::json(200, createdAnswer));
    EXPECT_THROW(runTask(repository->create(base())), OrbrinError);
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(SpacesLibraryWritesTest, AnEmptyOrganisationSlugIsNone)
{
    // An empty slug and a missing one must both end as nullopt, so callers have one case to test
    // for.
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"s9","slug":"web","orgSlug":""})"));
    EXPECT_EQ(runTask(repository->create(base())).orgSlug, std::nullopt);
    server.enqueue(HttpResponse::json(200, R"({"ok":true,"id":"s9","slug":"web"})"));
    EXPECT_EQ(runTask(repository->create(base())).orgSlug, std::nullopt);
}

TEST(SpacesTemplateNodeTotal, CountsEveryNodeAtEveryDepth)
{
    // A leaf has no child list at all, which differs from a folder with an empty one. Both must be
    // accepted by the count.
    const SpacesTemplateNode leaf {"doc", "Brief", std::nullopt};
    const SpacesTemplateNode folder {"folder", "Design", QList<SpacesTemplateNode> {leaf, leaf}};
    EXPECT_EQ(SpacesTemplateNode::total({}), 0);
    // The folder counts itself and its two leaves, 3, and the two leaves beside it make 5. Below,
    // the outer folder adds 1 to those 3, giving 4.
    EXPECT_EQ(SpacesTemplateNode::total({folder, leaf, leaf}), 5);
    const SpacesTemplateNode nested {"folder", "Outer", QList<SpacesTemplateNode> {folder}};
    EXPECT_EQ(SpacesTemplateNode::total({nested}), 4);
}

} // namespace
