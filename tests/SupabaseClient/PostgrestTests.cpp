/*
 * Checks the PostgREST query builder from both ends: what a chained call puts on the wire and what
 * the awaited answer hands back. A test builds a chain from from() or rpc(), ends it with
 * execute() and runs it to completion through runTask against the fixture's fake server. Except
 * for the error test, each then reads fake.server().lastRequest(), which reflects only the newest
 * request, so its assertions must run before the next call is sent. Rows seeded in SetUp are
 * changed by writes, so later steps within a test can depend on earlier ones.
 */
#include "tests/SupabaseClient/ClientFixture.h"

#include "SupabaseClient/Errors.h"

#include <QJsonArray>

using namespace SupabaseTests;
using namespace std::chrono_literals;
using TestSupport::HttpResponse;
using TestSupport::runTask;

namespace {

class PostgrestTest : public ClientTest {
protected:
    // GoogleTest runs this before every test body, so each test starts from the same four rows,
    // even after one that inserts, renames and deletes.
    void SetUp() override
    {
        // The rows are picked so that filters give distinct results: only t3 has a deleted_at, so
        // an is-null filter leaves three, and t2 and t4 hold the two statuses that the read test
        // excludes. Changing a row or its position shifts the counts and indexes expected below.
        fake.setTable(QStringLiteral("tasks"), QJsonArray {
            QJsonObject { { "id", "t1" }, { "seq", 1 }, { "title", "Plan" }, { "status", "open" }, { "due_on", "2027-01-20" }, { "deleted_at", QJsonValue() } },
            QJsonObject { { "id", "t2" }, { "seq", 2 }, { "title", "Ship" }, { "status", "done" }, { "due_on", "2027-01-10" }, { "deleted_at", QJsonValue() } },
            QJsonObject { { "id", "t3" }, { "seq", 3 }, { "title", "Old" }, { "status", "open" }, { "due_on", QJsonValue() }, { "deleted_at", "2027-01-01" } },
            QJsonObject { { "id", "t4" }, { "seq", 4 }, { "title", "Plan 100%" }, { "status", "cancelled" }, { "due_on", "2027-02-01" }, { "deleted_at", QJsonValue() } },
        });
    }
};

} // namespace

TEST_F(PostgrestTest, ReadSendsFiltersOrderAndRangeAndKeepsTheBodyVerbatim)
{
    auto client = makeClient();
    const Supabase::PostgrestResponse answer = runTask(client->from(QStringLiteral("tasks"))
            .select(QStringLiteral("id, seq,\n title"))
            .isNull(QStringLiteral("deleted_at"))
            .not_(QStringLiteral("status"), QStringLiteral("in"), QStringLiteral("(done,cancelled)"))
            .order(QStringLiteral("due_on"), true, Supabase::Nulls::last)
            .order(QStringLiteral("id"))
            .range(0, 499)
            .execute());

    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/rest/v1/tasks");
    // The select text was passed with a space and a line break; both must be gone, so callers can
    // wrap long column lists.
    EXPECT_EQ(request.queryValue(QStringLiteral("select")), "id,seq,title");
    EXPECT_EQ(request.queryValue(QStringLiteral("deleted_at")), "is.null");
    EXPECT_EQ(request.queryValue(QStringLiteral("status")), "not.in.(done,cancelled)");
    // Two order() calls join into one parameter in call order, the first being the main sort key.
    // The id key was given no nulls choice and so carries no suffix.
    EXPECT_EQ(request.queryValue(QStringLiteral("order")), "due_on.asc.nullslast,id.asc");
    EXPECT_EQ(request.queryValue(QStringLiteral("offset")), "0");
    // range() takes inclusive bounds, so 0 to 499 becomes 499 - 0 + 1 = 500 rows.
    EXPECT_EQ(request.queryValue(QStringLiteral("limit")), "500");
    EXPECT_EQ(request.header("accept-profile"), "public");
    EXPECT_EQ(request.header("authorization"), "Bearer anon-key");
    // Neither a count nor returned rows from a write were asked for, so no preference is sent.
    EXPECT_FALSE(request.hasHeader("prefer"));

    EXPECT_EQ(answer.status, 200);
    EXPECT_FALSE(answer.count);
    const QJsonArray rows = answer.json().array();
    // t3 falls to the deleted_at filter, t2 and t4 to the status filter, leaving t1. ASSERT stops
    // here on a wrong size, before rows[0] is read.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["id"].toString(), "t1");
}

TEST_F(PostgrestTest, ReservedCharactersAreEncodedOnTheWire)
{
    auto client = makeClient();
    runTask(client->from(QStringLiteral("tasks"))
                .select(QStringLiteral("id"))
                .or_(QStringLiteral("status.not.in.(done,cancelled),completed_at.gte.\"2027-01-15T10:00:00+00:00\""))
                .ilike(QStringLiteral("title"), QStringLiteral("%a&b=c#%"))
                .in(QStringLiteral("id"), { QStringLiteral("t1"), QStringLiteral("a,b"), QStringLiteral("t1") })
                .execute());
    const auto& request = fake.server().lastRequest();
    // Nothing reserved goes out raw: '+' stays a plus, '&' '=' '#' stay inside the value.
    EXPECT_TRUE(request.rawQuery.contains("%2B00%3A00"));
    // A raw plus in a query is commonly decoded as a space, which would corrupt the +00:00 offset
    // of the timestamp.
    EXPECT_FALSE(request.rawQuery.contains('+'));
    EXPECT_FALSE(request.rawQuery.contains('"'));
    // queryValue gives the decoded text, so this compares meaning while rawQuery above compares
    // bytes. The outer parentheses come from or_(), not from the caller.
    EXPECT_EQ(request.queryValue(QStringLiteral("or")),
        "(status.not.in.(done,cancelled),completed_at.gte.\"2027-01-15T10:00:00+00:00\")");
    EXPECT_EQ(request.queryValue(QStringLiteral("title")), "ilike.%a&b=c#%");
    // The repeated t1 is sent once, and the value a,b is quoted because its comma would otherwise
    // split it into two list items.
    EXPECT_EQ(request.queryValue(QStringLiteral("id")), "in.(t1,\"a,b\")");
}

TEST_F(PostgrestTest, ExactCountWithAndWithoutRows)
{
    auto client = makeClient();
    const auto head = runTask(client->from(QStringLiteral("tasks"))
            .select(QStringLiteral("id"))
            .isNull(QStringLiteral("deleted_at"))
            .count()
            .head()
            .execute());
    EXPECT_EQ(fake.server().lastRequest().method, "HEAD");
    EXPECT_EQ(fake.server().lastRequest().header("prefer"), "count=exact");
    // Four rows less the deleted t3. With HEAD there is no body, so the number has to come from
    // outside it.
    EXPECT_EQ(head.count, 3);
    EXPECT_TRUE(head.body.isEmpty());

    const auto withRows = runTask(client->from(QStringLiteral("tasks"))
            .select(QStringLiteral("id"))
            .order(QStringLiteral("seq"), false)
            .limit(2)
            .count()
            .execute());
    // The count covers all matching rows and ignores limit(2), which is why it is 4 while the body
    // holds 2. Sorting by seq descending puts t4 first.
    EXPECT_EQ(withRows.count, 4);
    EXPECT_EQ(withRows.json().array().size(), 2);
    EXPECT_EQ(withRows.json().array()[0].toObject()[QStringLiteral("id")].toString(), "t4");
}

TEST_F(PostgrestTest, WritesAskForWhatTheyNeed)
{
    auto client = makeClient();
    // Insert one row, asking for a column back.
    const auto inserted = runTask(client->from(QStringLiteral("tasks"))
            .insert(QJsonObject { { "title", "New" }, { QStringLiteral("requested_by"), QJsonValue(QJsonValue::Null) } })
            .select(QStringLiteral("seq"))
            .execute());
    // Held as a copy, not a reference, so the same variable can be reassigned after each later
    // request.
    auto request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "POST");
    // Calling select() after a write is what asks for the written rows back; the plain inserts and
    // upserts below do without it.
    EXPECT_EQ(request.header("prefer"), "return=representation");
    EXPECT_EQ(request.header("content-profile"), "public");
    EXPECT_EQ(request.header("content-type"), "application/json");
    // Tests for the key, not the value: an explicit null must still be sent rather than dropped
    // from the row.
    EXPECT_TRUE(request.json().object().contains(QLatin1String("requested_by")));
    EXPECT_EQ(inserted.status, 201);
    EXPECT_EQ(inserted.json().array().size(), 1);

    // Several rows name the union of their columns; no answer asked for.
    runTask(client->from(QStringLiteral("tasks"))
                .insert(QJsonArray { QJsonObject { { "id", "a" } }, QJsonObject { { "id", "b" }, { "title", "B" } } })
                .execute());
    request = fake.server().lastRequest();
    // The first row has only id and the second has id and title, so the list names both, each name
    // quoted.
    EXPECT_EQ(request.queryValue(QStringLiteral("columns")), "\"id\",\"title\"");
    EXPECT_FALSE(request.hasHeader("prefer"));
    EXPECT_TRUE(request.json().isArray());

    // Update with filters; an empty answer is how a refused write looks.
    const auto updated = runTask(client->from(QStringLiteral("tasks"))
            .update(QJsonObject { { "title", "Renamed" } })
            .eq(QStringLiteral("id"), QStringLiteral("nope"))
            .select(QStringLiteral("id"))
            .execute());
    EXPECT_EQ(fake.server().lastRequest().method, "PATCH");
    EXPECT_EQ(updated.json().array().size(), 0);
    // An empty array is an answer with no rows, which isNull() must keep apart from a JSON null
    // body.
    EXPECT_FALSE(updated.isNull());

    // Upsert merges on the conflict columns.
    runTask(client->from(QStringLiteral("tasks"))
                .upsert(QJsonObject { { "id", "t1" }, { "title", "Merged" } }, QStringLiteral("id"))
                .execute());
    request = fake.server().lastRequest();
    EXPECT_EQ(request.queryValue(QStringLiteral("on_conflict")), "id");
    EXPECT_EQ(request.header("prefer"), "resolution=merge-duplicates");
    // t1 already exists, so the upsert changes it in place and it stays at index 0 instead of
    // being added as a new row.
    EXPECT_EQ(fake.table(QStringLiteral("tasks"))[0].toObject()[QStringLiteral("title")].toString(), "Merged");

    // Delete.
    const auto removed = runTask(client->from(QStringLiteral("tasks"))
            .remove()
            .in(QStringLiteral("id"), { QStringLiteral("a"), QStringLiteral("b") })
            .select(QStringLiteral("id"))
            .execute());
    EXPECT_EQ(fake.server().lastRequest().method, "DELETE");
    // Both rows exist only because of the array insert earlier in this test; moving or removing
    // that step changes this count.
    EXPECT_EQ(removed.json().array().size(), 2);
}

TEST_F(PostgrestTest, ErrorsCarryCodeMessageAndStatus)
{
    auto client = makeClient();
    struct Case {
        HttpResponse answer;
        int status;
        const char* code;
    };
    // The last case has a plain text body with no JSON to read a code from, so the code is empty,
    // yet the status and a non-empty message are still required.
    const std::vector<Case> cases {
        { HttpResponse::json(403, R"({"code":"42501","message":"permission denied for table tasks","details":null,"hint":null})"), 403, "42501" },
        { HttpResponse::json(406, R"({"code":"PGRST116","message":"JSON object requested, multiple (or no) rows returned","details":"The result contains 0 rows","hint":null})"), 406, "PGRST116" },
        { HttpResponse::json(409, R"({"code":"23505","message":"duplicate key value violates unique constraint","details":"Key (name)=(x) already exists.","hint":null})"), 409, "23505" },
        { HttpResponse::text(502, "Bad Gateway"), 502, "" },
    };
    for (const Case& c : cases) {
        // Queued anew before each request, so every pass of the loop gets its own prepared answer.
        fake.failNext(QStringLiteral("/rest/v1/tasks"), c.answer);
        try {
            runTask(client->from(QStringLiteral("tasks")).select(QStringLiteral("id")).execute());
            // ADD_FAILURE records the miss and lets the remaining cases run, whereas FAIL would
            // leave the test.
            ADD_FAILURE() << "no error for " << c.status;
        } catch (const Supabase::PostgrestError& error) {
            EXPECT_EQ(error.status(), c.status);
            EXPECT_EQ(error.code(), QString::fromLatin1(c.code));
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    // The fake's own answer for a missing table.
    try {
        runTask(client->from(QStringLiteral("nope")).select().execute());
        FAIL();
    } catch (const Supabase::PostgrestError& error) {
        EXPECT_EQ(error.code(), "42P01");
        EXPECT_EQ(error.status(), 404);
    }
}

TEST_F(PostgrestTest, ProcedureCallsSendParametersAndTakeRowFilters)
{
    // The handler returns one fixed row whatever the parameters or filters, so the checks on this
    // call look at the request sent and the raw body, not at filtering.
    fake.setRpc(QStringLiteral("event_occurrences"), [](const QJsonObject& params, const TestSupport::HttpRequest&) {
        Q_UNUSED(params);
        return HttpResponse::json(200, R"([{"id":"e1","starts_at":"2027-01-15T10:00:00.123456+00:00"}])");
    });
    fake.setRpc(QStringLiteral("people_names"), [](const QJsonObject&, const TestSupport::HttpRequest&) {
        return HttpResponse::json(200, "null");
    });
    auto client = makeClient();
    const auto answer = runTask(client->rpc(QStringLiteral("event_occurrences"),
                                          QJsonObject { { "p_from", "2027-01-01T00:00:00Z" }, { "p_to", "2027-02-01T00:00:00Z" } })
            .in(QStringLiteral("workspace_id"), { QStringLiteral("w1"), QStringLiteral("w2") })
            .gt(QStringLiteral("ends_at"), QStringLiteral("2027-01-01T00:00:00Z"))
            .order(QStringLiteral("starts_at"), true, Supabase::Nulls::last)
            .range(1000, 1999)
            .execute());
    const auto& request = fake.server().lastRequest();
    EXPECT_EQ(request.method, "POST");
    // Parameters travel in the JSON body while row filters, order and range go into the query, as
    // they do for a table read.
    EXPECT_EQ(request.path, "/rest/v1/rpc/event_occurrences");
    EXPECT_EQ(request.json()["p_from"].toString(), "2027-01-01T00:00:00Z");
    EXPECT_EQ(request.queryValue(QStringLiteral("workspace_id")), "in.(w1,w2)");
    EXPECT_EQ(request.queryValue(QStringLiteral("offset")), "1000");
    EXPECT_FALSE(request.hasHeader("prefer"));
    // Microseconds survive: the body is handed over as sent.
    EXPECT_TRUE(answer.body.contains("10:00:00.123456+00:00"));

    const auto none = runTask(client->rpc(QStringLiteral("people_names"), QJsonObject { { QStringLiteral("p_ids"), QJsonArray { QStringLiteral("a") } } }).execute());
    EXPECT_TRUE(none.isNull());
}

TEST_F(PostgrestTest, SignedInRequestsCarryTheSessionToken)
{
    const QString userId = fake.addUser(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"));
    auto client = makeClient();
    // Keeps the first token, so the later checks can tell whether it was replaced.
    const auto session = runTask(client->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1")));
    runTask(client->from(QStringLiteral("tasks")).select(QStringLiteral("id")).execute());
    EXPECT_EQ(fake.server().lastRequest().header("authorization"), "Bearer " + session.accessToken.toUtf8());
    EXPECT_EQ(fake.server().lastRequest().header("x-client-info"), "orbrin-ios/1.0");
    Q_UNUSED(userId);

    // An expired token is renewed before the request goes out.
    clock.advance(std::chrono::seconds(3600 - 60));
    runTask(client->from(QStringLiteral("tasks")).select(QStringLiteral("id")).execute());
    EXPECT_NE(fake.server().lastRequest().header("authorization"), "Bearer " + session.accessToken.toUtf8());
    // The inequality alone would also pass if the client fell back to the anon key, so this ties
    // the header to the token the client now holds.
    EXPECT_EQ(fake.server().lastRequest().header("authorization"), "Bearer " + client->auth().heldAccessToken()->toUtf8());
}
