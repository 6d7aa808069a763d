// Conformance with the official JavaScript clients: for every operation of the
// table below, tools/conformance/official-requests.mjs has the official auth,
// REST and storage clients build their requests (with a capturing fetch), and
// our client sends the same operation to a local server. Method, path, query
// (decoded, as a multiset), the headers that matter and the body must agree.

#include "tests/SupabaseClient/ClientFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <string>

using namespace SupabaseTests;
using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using TestSupport::runTask;

namespace {

using Operation = QCoro::Task<> (*)(Supabase::Client*);

// Used both in the seeded session and in the session cannedReply returns, so the authorization
// header stays the same before and after a refresh. compare matches that header literally, so the
// official script has to work with the same token.
const QString accessToken = QStringLiteral(
    "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ1c2VyLTEiLCJzZXNzaW9uX2lkIjoic2Vzc2lvbi0xIiwiYWFsIjoiYWFsMSIsImV4cCI6NDEwMjQ0NDgwMCwicm9sZSI6ImF1dGhlbnRpY2F0ZWQifQ.c2ln");
// Unix seconds for 2100-01-01 00:00 UTC. An expiry this far away keeps the client from refreshing
// by itself, which would add a token request to the recorded list and break the count.
constexpr qint64 farFuture = 4102444800;

QString taskSelect()
{
    // The line breaks and indentation are part of the argument on purpose of the comparison: query
    // values are matched literally after decoding, so both clients must treat whitespace in a
    // select list the same way. Reformatting this literal changes what is tested.
    return QStringLiteral(
        "id, seq, title, status, status_id, due_on, estimate_minutes, internal, completed_at, workspace_id, org_id, priority, created_at, recurrence,\n"
        "    parent:parent_id(id, seq, title),\n"
        "    subtasks:tasks!parent_id(status),\n"
        "    workspaces!inner(name, slug),\n"
        "    task_label_links(task_labels(id, name, color)),\n"
        "    task_assignees(user_id, profiles(full_name, avatar_color)), mine:task_assignees!inner(user_id)");
}

QString messageSelect()
{
    // The embed hint after the exclamation mark names the foreign key to follow, and it occurs at
    // both levels: for the message itself and for its parent. Multi-line like the task list, so it
    // also goes through the whitespace handling.
    return QStringLiteral(
        "id, body, author_id, created_at, edited_at, needs_reply_from, parent_message_id, has_files,\n"
        "    profiles!messages_author_id_fkey(full_name, avatar_color),\n"
        "    parent:parent_message_id(id, body, channel_id, deleted_at, profiles!messages_author_id_fkey(full_name, avatar_color))");
}

// A fixed time, since it ends up in request bodies and in a filter that must equal what the
// official script sends; the current time would differ on each run.
const QString ts = QStringLiteral("2027-01-15T10:00:00.000Z");
// Carries a query of its own. When it travels as a parameter value, its question mark and equals
// sign must be encoded so that decoding gives back one value.
const QUrl callbackUrl(QStringLiteral("https://app.example.com/auth/callback?app=ios"));

QJsonObject object(std::initializer_list<std::pair<const char*, QJsonValue>> items)
{
    // QJsonObject keeps its keys sorted, so the order written in the braces is not the order sent.
    // That does not matter for bodies, which compare parses first, but it does affect the
    // "columns" parameter, see sortedQuery. A repeated name overwrites the earlier value.
    QJsonObject result;
    for (const auto& [name, value] : items)
        result.insert(QString::fromUtf8(name), value);
    return result;
}

// Operations build their arguments outside any coroutine and hand the running
// call to this one.
template <class T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    // Drops the result and thereby gives each operation the same return type, which lets the table
    // hold plain function pointers. The task lives in this coroutine's frame until it ends, and an
    // exception from it passes through to runTask in ourRequests.
    co_await std::move(task);
}

// Maps an operation's name to the call our client makes for it. The name is also the key in the
// official script's output and the test's name, so a new entry needs a counterpart in the script
// and may use letters, digits and underscores only. A duplicate name would be dropped silently by
// the map's constructor. The lambdas capture nothing, as the conversion to a function pointer
// demands.
const std::map<std::string, Operation>& operations()
{
    using Supabase::Client;
    using Supabase::Nulls;
    // Built on first use and then shared. The lambdas read the file's constants when they run, not
    // while the table is being built.
    static const std::map<std::string, Operation> table {
        // ---- auth
        { "auth_sign_in_password", [](Client* c) {
             // Space, plus and ampersand have a meaning in form encoding; in the JSON body they
             // must arrive unchanged.
             return discard(c->auth().signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("Secret pass+1&")));
         } },
        { "auth_sign_up", [](Client* c) {
             // The accented name checks the UTF-8 path through object() and the JSON body.
             // callbackUrl is passed explicitly here, although the client is also configured with
             // it.
             const QJsonObject data = object({ { "full_name", QStringLiteral("Ana Nováková") }, { "locale", QStringLiteral("cs") },
                 { "terms_version", QStringLiteral("2027-01-11") } });
             return discard(c->auth().signUp(QStringLiteral("ana@example.com"), QStringLiteral("Secret-pass-1"), data, callbackUrl));
         } },
        { "auth_otp_no_new_users", [](Client* c) {
             Supabase::OtpOptions options;
             options.shouldCreateUser = false;
             return discard(c->auth().signInWithOtp(QStringLiteral("ana@example.com"), options));
         } },
        { "auth_reset_password", [](Client* c) {
             // Differs from the client's configured callback by the missing query, so a client
             // that ignored the argument and used its default would be caught.
             return discard(c->auth().resetPasswordForEmail(QStringLiteral("ana@example.com"), QUrl(QStringLiteral("https://app.example.com/auth/callback"))));
         } },
        { "auth_verify_token_hash", [](Client* c) {
             return discard(c->auth().verifyOtp(QStringLiteral("hash-1"), Supabase::EmailOtpType::magicLink));
         } },
        { "auth_exchange_code", [](Client* c) { return discard(c->auth().exchangeCodeForSession(QStringLiteral("code-1"))); } },
        { "auth_update_password", [](Client* c) {
             Supabase::UserAttributes attributes;
             attributes.password = QStringLiteral("Another-pass-2");
             return discard(c->auth().updateUser(attributes));
         } },
        { "auth_sign_out_local", [](Client* c) { return discard(c->auth().signOut(Supabase::SignOutScope::local)); } },
        { "auth_sign_out_others", [](Client* c) { return discard(c->auth().signOut(Supabase::SignOutScope::others)); } },
        { "auth_get_user", [](Client* c) { return discard(c->auth().getUser()); } },
        { "auth_refresh", [](Client* c) { return discard(c->auth().refreshSession()); } },
        { "auth_enroll_totp", [](Client* c) {
             return discard(c->auth().enrollTotp(QStringLiteral("ORBRIN"), QStringLiteral("Mac · 2027-01-15 10:00")));
         } },
        { "auth_challenge_and_verify", [](Client* c) {
             // One call, two requests: the challenge is number 0 and the verification number 1.
             // The second needs the challenge id from the first reply, which is why cannedReply
             // has to answer the challenge with an id. The entry in tolerated() refers to request
             // 0.
             return discard(c->auth().challengeAndVerify(QStringLiteral("f1"), QStringLiteral("123456")));
         } },
        { "auth_unenroll", [](Client* c) { return discard(c->auth().unenroll(QStringLiteral("f1"))); } },

        // ---- tables
        { "tasks_page", [](Client* c) {
             // range() takes inclusive bounds, so 500 to 999 means offset 500 and limit 500. The
             // three order() calls have to end up in a single order parameter, in call order. The
             // timestamp inside or_() is quoted by the caller and contains a plus sign, which must
             // be percent-encoded or it decodes to a space.
             return discard(c->from(QStringLiteral("tasks"))
                     .select(taskSelect())
                     .in(QStringLiteral("org_id"), { QStringLiteral("o1"), QStringLiteral("o2") })
                     .isNull(QStringLiteral("deleted_at"))
                     .or_(QStringLiteral("status.not.in.(done,cancelled),completed_at.gte.\"2027-01-08T10:00:00+00:00\""))
                     .eq(QStringLiteral("mine.user_id"), QStringLiteral("u1"))
                     .order(QStringLiteral("due_on"), true, Nulls::last)
                     .order(QStringLiteral("created_at"), false, Nulls::last)
                     .order(QStringLiteral("id"), true)
                     .range(500, 999)
                     .execute());
         } },
        { "tasks_overdue_count", [](Client* c) {
             // With head() the count comes back in a header and no rows are transferred;
             // cannedReply supplies Content-Range for that. not_() gets the operator and the raw
             // list, parentheses included, and has to send them as not.in.(done,cancelled) without
             // quoting the list as a single value.
             return discard(c->from(QStringLiteral("tasks"))
                     .select(QStringLiteral("id, task_assignees!inner(user_id)"))
                     .count()
                     .head()
                     .in(QStringLiteral("org_id"), { QStringLiteral("o1") })
                     .eq(QStringLiteral("task_assignees.user_id"), QStringLiteral("u1"))
                     .isNull(QStringLiteral("deleted_at"))
                     .not_(QStringLiteral("status"), QStringLiteral("in"), QStringLiteral("(done,cancelled)"))
                     .lte(QStringLiteral("due_on"), QStringLiteral("2027-01-15"))
                     .execute());
         } },
        { "tasks_detail", [](Client* c) {
             // Passes seq as a number, whereas the other filters here take strings; the query must
             // read eq.42 either way.
             return discard(c->from(QStringLiteral("tasks"))
                     .select(QStringLiteral("id, seq, title, description"))
                     .eq(QStringLiteral("workspace_id"), QStringLiteral("w1"))
                     .eq(QStringLiteral("seq"), 42)
                     .isNull(QStringLiteral("deleted_at"))
                     .limit(1)
                     .execute());
         } },
        { "tasks_insert_seq", [](Client* c) {
             // The null fields have to be sent as explicit nulls. Leaving them out would make the
             // service apply the column defaults instead, and the bodies would no longer agree.
             // The select() after the insert asks for the new row back, which shows up in the
             // Prefer header.
             const QJsonObject row = object({ { "org_id", QStringLiteral("o1") }, { "workspace_id", QStringLiteral("w1") },
                 { "parent_id", QJsonValue::Null }, { "title", QStringLiteral("Nový úkol") }, { "internal", false },
                 { "position", QStringLiteral("a0") }, { "created_by", QStringLiteral("u1") }, { "requested_by", QJsonValue::Null },
                 { "source", QStringLiteral("agency") } });
             return discard(c->from(QStringLiteral("tasks")).insert(row).select(QStringLiteral("seq")).execute());
         } },
        { "tasks_update_position", [](Client* c) {
             // Here select() does not turn the call into a read: it follows update() and names the
             // columns of the changed rows to return.
             return discard(c->from(QStringLiteral("tasks"))
                     .update(object({ { "position", QStringLiteral("a1") } }))
                     .eq(QStringLiteral("id"), QStringLiteral("t1"))
                     .isNull(QStringLiteral("deleted_at"))
                     .select(QStringLiteral("id"))
                     .execute());
         } },
        { "tasks_done_recent", [](Client* c) {
             return discard(c->from(QStringLiteral("tasks"))
                     .select(QStringLiteral("id, seq, title, completed_at, workspace_id"))
                     .in(QStringLiteral("workspace_id"), { QStringLiteral("w1"), QStringLiteral("w2") })
                     .eq(QStringLiteral("status"), QStringLiteral("done"))
                     .notNull(QStringLiteral("completed_at"))
                     .isNull(QStringLiteral("parent_id"))
                     .order(QStringLiteral("completed_at"), false, Nulls::last)
                     .limit(10)
                     .execute());
         } },
        { "tasks_search_ilike", [](Client* c) {
             // In C++ the doubled backslashes stand for one each, so the pattern is %50\%
             // off\_now%. The outer percent signs are wildcards, the escaped percent sign and
             // underscore are literal. All percent signs must be encoded in the URL, or decoding
             // would take the text after them for an escape.
             return discard(c->from(QStringLiteral("tasks"))
                     .select(QStringLiteral("id, seq, title, workspace_id, status, due_on"))
                     .in(QStringLiteral("org_id"), { QStringLiteral("o1") })
                     .isNull(QStringLiteral("deleted_at"))
                     .ilike(QStringLiteral("title"), QStringLiteral("%50\\% off\\_now%"))
                     .order(QStringLiteral("updated_at"), false, Nulls::last)
                     .limit(30)
                     .execute());
         } },
        { "tasks_neq_gte_lte", [](Client* c) {
             // Two conditions on due_on give two parameters with the same name. Neither may
             // overwrite the other, which is why queries are kept as lists of pairs and not as
             // maps. range(0, 999) must still send an offset of 0 if the official client does.
             return discard(c->from(QStringLiteral("tasks"))
                     .select(QStringLiteral("id, seq, title, status, due_on, workspace_id, recurrence"))
                     .in(QStringLiteral("workspace_id"), { QStringLiteral("w1") })
                     .isNull(QStringLiteral("deleted_at"))
                     .neq(QStringLiteral("status"), QStringLiteral("cancelled"))
                     .gte(QStringLiteral("due_on"), QStringLiteral("2027-01-01"))
                     .lte(QStringLiteral("due_on"), QStringLiteral("2027-01-31"))
                     .order(QStringLiteral("due_on"))
                     .order(QStringLiteral("id"))
                     .range(0, 999)
                     .execute());
         } },
        { "comments_with_count", [](Client* c) {
             // Counts without head(), so the rows and the total are requested together; compare
             // this with tasks_overdue_count, where the rows are left out.
             return discard(c->from(QStringLiteral("comments"))
                     .select(QStringLiteral("id, body, author_id, created_at"))
                     .count()
                     .eq(QStringLiteral("target_type"), QStringLiteral("task"))
                     .eq(QStringLiteral("target_id"), QStringLiteral("t1"))
                     .or_(QStringLiteral("id.eq.p1,parent_id.eq.p1"))
                     .isNull(QStringLiteral("deleted_at"))
                     .order(QStringLiteral("created_at"), false, Nulls::last)
                     .limit(6)
                     .execute());
         } },
        { "comments_update_own", [](Client* c) {
             // Quotes, commas and parentheses are special in filter values, but this text goes
             // into the JSON body and must get no filter quoting there.
             return discard(c->from(QStringLiteral("comments"))
                     .update(object({ { "body", QStringLiteral("Upraveno: \"ano\", (ne)") }, { "edited_at", ts } }))
                     .eq(QStringLiteral("id"), QStringLiteral("c1"))
                     .eq(QStringLiteral("author_id"), QStringLiteral("u1"))
                     .isNull(QStringLiteral("deleted_at"))
                     .select(QStringLiteral("id"))
                     .execute());
         } },
        { "task_links_or_in", [](Client* c) {
             // The commas inside the nested parentheses belong to the three in-lists. The whole
             // expression must stay one or-parameter and must not be split or escaped.
             return discard(c->from(QStringLiteral("task_links"))
                     .select(QStringLiteral("id,company_id,contact_id,deal_id,tasks!inner(id,seq,title,status,due_on,completed_at,internal,workspace_id,workspaces(name),task_assignees(user_id,profiles(full_name)))"))
                     .or_(QStringLiteral("company_id.in.(c1,c2),contact_id.in.(p1),deal_id.in.(d1)"))
                     .limit(200)
                     .execute());
         } },
        { "task_labels_insert", [](Client* c) {
             // A single object, in contrast to the array in favorites_restore_many. The comma in
             // the name must not be treated as a separator.
             return discard(c->from(QStringLiteral("task_labels"))
                     .insert(object({ { "org_id", QStringLiteral("o1") }, { "name", QStringLiteral("Urgent, now") },
                         { "color", QStringLiteral("red") }, { "created_by", QStringLiteral("u1") } }))
                     .select(QStringLiteral("id, org_id, name, color"))
                     .execute());
         } },
        { "time_blocks_window", [](Client* c) {
             // An overlap test: a block counts when it starts before the end of the day and ends
             // after its beginning. One from 23:30 on the 14th to 00:30 on the 15th passes both
             // conditions. The +01:00 offsets check again that a plus sign in a filter value is
             // encoded.
             return discard(c->from(QStringLiteral("time_blocks"))
                     .select(QStringLiteral("id, task_id, starts_at, ends_at"))
                     .eq(QStringLiteral("user_id"), QStringLiteral("u1"))
                     .notNull(QStringLiteral("task_id"))
                     .lt(QStringLiteral("starts_at"), QStringLiteral("2027-01-16T00:00:00+01:00"))
                     .gt(QStringLiteral("ends_at"), QStringLiteral("2027-01-15T00:00:00+01:00"))
                     .order(QStringLiteral("starts_at"), true, Nulls::last)
                     .limit(1000)
                     .execute());
         } },
        { "time_blocks_delete", [](Client* c) {
             return discard(c->from(QStringLiteral("time_blocks")).remove().eq(QStringLiteral("id"), QStringLiteral("b1")).select(QStringLiteral("id")).execute());
         } },
        { "messages_page", [](Client* c) {
             // Asks for the messages before a known one: those with an earlier time, or with the
             // same time and a smaller id. QString::arg replaces both occurrences of %1, so ts
             // lands in each branch. The order is by time and then by id, matching the condition;
             // with another order pages could skip or repeat rows.
             return discard(c->from(QStringLiteral("messages"))
                     .select(messageSelect())
                     .eq(QStringLiteral("channel_id"), QStringLiteral("ch1"))
                     .isNull(QStringLiteral("deleted_at"))
                     .or_(QStringLiteral("created_at.lt.%1,and(created_at.eq.%1,id.lt.m9)").arg(ts))
                     .order(QStringLiteral("created_at"), false)
                     .order(QStringLiteral("id"), false)
                     .limit(81)
                     .execute());
         } },
        { "message_reactions_delete", [](Client* c) {
             // The emoji lies outside the basic plane: two UTF-16 units in the QString, but one
             // four-byte UTF-8 sequence in the URL. Encoding the units one by one would give a
             // different query.
             return discard(c->from(QStringLiteral("message_reactions"))
                     .remove()
                     .eq(QStringLiteral("message_id"), QStringLiteral("m1"))
                     .eq(QStringLiteral("user_id"), QStringLiteral("u1"))
                     .eq(QStringLiteral("reaction"), QStringLiteral("👍"))
                     .execute());
         } },
        { "favorites_insert_one", [](Client* c) {
             return discard(c->from(QStringLiteral("favorites"))
                     .insert(object({ { "user_id", QStringLiteral("u1") }, { "workspace_id", QStringLiteral("w1") },
                         { "item_id", QJsonValue::Null }, { "position", QStringLiteral("a0") } }))
                     .execute());
         } },
        { "favorites_restore_many", [](Client* c) {
             // The rows have different keys: just the second one has created_at. For an array the
             // official client lists the union of all keys in the "columns" parameter, so ours has
             // to collect them from each row and not only from the first.
             const QJsonArray rows {
                 object({ { "id", QStringLiteral("f1") }, { "user_id", QStringLiteral("u1") }, { "workspace_id", QStringLiteral("w1") },
                     { "item_id", QJsonValue::Null }, { "position", QStringLiteral("a0") } }),
                 object({ { "id", QStringLiteral("f2") }, { "user_id", QStringLiteral("u1") }, { "workspace_id", QStringLiteral("w2") },
                     { "item_id", QStringLiteral("i2") }, { "position", QStringLiteral("a1") }, { "created_at", ts } }),
             };
             return discard(c->from(QStringLiteral("favorites")).insert(rows).execute());
         } },
        { "favorites_delete_in", [](Client* c) {
             return discard(c->from(QStringLiteral("favorites"))
                     .remove()
                     .in(QStringLiteral("id"), { QStringLiteral("f1"), QStringLiteral("f2") })
                     .select(QStringLiteral("id"))
                     .execute());
         } },
        { "item_views_recent", [](Client* c) {
             return discard(c->from(QStringLiteral("item_views"))
                     .select(QStringLiteral("user_id, last_viewed_at"))
                     .eq(QStringLiteral("item_id"), QStringLiteral("i1"))
                     .neq(QStringLiteral("user_id"), QStringLiteral("u1"))
                     .order(QStringLiteral("last_viewed_at"), false, Nulls::last)
                     .limit(20)
                     .execute());
         } },
        { "items_kind_in", [](Client* c) {
             // Booleans go in as C++ bool and must be written as the word false, not as 0.
             return discard(c->from(QStringLiteral("items"))
                     .select(QStringLiteral("id, title, kind, updated_at"))
                     .eq(QStringLiteral("workspace_id"), QStringLiteral("w1"))
                     .in(QStringLiteral("kind"), { QStringLiteral("file"), QStringLiteral("doc") })
                     .isNull(QStringLiteral("archived_at"))
                     .eq(QStringLiteral("is_template"), false)
                     .eq(QStringLiteral("internal"), false)
                     .order(QStringLiteral("updated_at"), false)
                     .limit(5)
                     .execute());
         } },
        { "deals_custom_pages", [](Client* c) {
             // Inclusive bounds again: 1000 to 1999 is offset 1000 and limit 1000, the second page
             // of a thousand rows.
             return discard(c->from(QStringLiteral("deals"))
                     .select(QStringLiteral("id, custom"))
                     .eq(QStringLiteral("org_id"), QStringLiteral("o1"))
                     .order(QStringLiteral("id"))
                     .range(1000, 1999)
                     .execute());
         } },
        { "sales_snoozes_upsert", [](Client* c) {
             // The second argument names the columns that decide whether a row already exists; it
             // goes into the query, while the request for merging goes into the Prefer header. No
             // select() follows, so no rows are asked for.
             return discard(c->from(QStringLiteral("sales_snoozes"))
                     .upsert(object({ { "user_id", QStringLiteral("u1") }, { "org_id", QStringLiteral("o1") },
                                 { "subject_type", QStringLiteral("deal") }, { "subject_id", QStringLiteral("d1") },
                                 { "signal", QStringLiteral("stale") }, { "until", QStringLiteral("2027-01-22") } }),
                         QStringLiteral("user_id,subject_type,subject_id,signal"))
                     .execute());
         } },
        { "assistant_profiles_upsert", [](Client* c) {
             // select() without an argument after an upsert asks for the full row, so unlike in
             // the case above the Prefer header has to request the result.
             return discard(c->from(QStringLiteral("assistant_profiles"))
                     .upsert(object({ { "user_id", QStringLiteral("u1") }, { "name", QJsonValue::Null },
                                 { "updated_at", QStringLiteral("2027-01-15T10:00:00Z") } }),
                         QStringLiteral("user_id"))
                     .select()
                     .execute());
         } },
        { "sidebar_orders_upsert", [](Client* c) {
             // The order of the ids is data here. normalizedBody leaves arrays in their order, so
             // a client that sorted them would fail.
             return discard(c->from(QStringLiteral("sidebar_orders"))
                     .upsert(object({ { "user_id", QStringLiteral("u1") }, { "org_id", QStringLiteral("o1") },
                                 { "list", QStringLiteral("spaces") }, { "ids", QJsonArray { QStringLiteral("w2"), QStringLiteral("w1") } },
                                 { "updated_at", QStringLiteral("2027-01-15T10:00:00Z") } }),
                         QStringLiteral("user_id,org_id,list"))
                     .execute());
         } },
        { "profiles_update_prefs", [](Client* c) {
             // A nested object as a column value: it must stay JSON inside the body and not become
             // a string.
             const QJsonObject prefs = object({ { "mentions", true }, { "digest", object({ { "day", QStringLiteral("mon") } }) } });
             return discard(c->from(QStringLiteral("profiles"))
                     .update(object({ { "notification_prefs", prefs }, { "email_digest", QStringLiteral("weekly") } }))
                     .eq(QStringLiteral("id"), QStringLiteral("u1"))
                     .select(QStringLiteral("id"))
                     .execute());
         } },
        { "organizations_in", [](Client* c) {
             // o1 is listed twice on purpose: the official client removes repeated values from an
             // in-list, so ours has to send o1 and o2 once each for the queries to match.
             return discard(c->from(QStringLiteral("organizations"))
                     .select(QStringLiteral("id, require_mfa"))
                     .in(QStringLiteral("id"), { QStringLiteral("o1"), QStringLiteral("o2"), QStringLiteral("o1") })
                     .execute());
         } },
        { "rpc_people_names", [](Client* c) {
             return discard(c->rpc(QStringLiteral("people_names"), object({ { "p_ids", QJsonArray { QStringLiteral("u1"), QStringLiteral("u2") } } })).execute());
         } },
        { "rpc_event_occurrences", [](Client* c) {
             // The arguments of the function go into the body, while the filters, the order and
             // the range apply to its result and go into the query.
             return discard(c->rpc(QStringLiteral("event_occurrences"),
                                object({ { "p_from", QStringLiteral("2027-01-01T00:00:00Z") }, { "p_to", QStringLiteral("2027-02-01T00:00:00Z") } }))
                     .in(QStringLiteral("workspace_id"), { QStringLiteral("w1"), QStringLiteral("w2") })
                     .gt(QStringLiteral("ends_at"), QStringLiteral("2027-01-01T00:00:00Z"))
                     .order(QStringLiteral("starts_at"), true, Nulls::last)
                     .order(QStringLiteral("id"))
                     .range(1000, 1999)
                     .execute());
         } },
        { "rpc_my_sessions", [](Client* c) { return discard(c->rpc(QStringLiteral("my_sessions")).execute()); } },
        { "rpc_send_message", [](Client* c) {
             // Mixes strings with numbers inside an array of objects. The sizes must stay JSON
             // numbers, since a quoted "10" does not equal 10 in the comparison.
             const QJsonArray files { object({ { "path", QStringLiteral("o/ch1/x-a.png") }, { "name", QStringLiteral("a.png") },
                 { "mime", QStringLiteral("image/png") }, { "size", 10 }, { "width", 2 }, { "height", 3 } }) };
             return discard(c->rpc(QStringLiteral("send_message"),
                                object({ { "p_channel", QStringLiteral("ch1") }, { "p_id", QStringLiteral("m1") },
                                    { "p_body", QStringLiteral("Ahoj & vítej") }, { "p_parent", QJsonValue::Null }, { "p_files", files } }))
                     .execute());
         } },

        // ---- storage
        { "storage_upload_avatar", [](Client* c) {
             // The three options are the cache time in seconds, the content type and the overwrite
             // flag. They are visible in the cache-control, content-type and x-upsert headers,
             // which compare checks.
             return discard(c->storage().from(QStringLiteral("avatars")).upload(QStringLiteral("users/u1/x1.png"), QByteArray("PNGDATA"),
                 Supabase::FileOptions { QStringLiteral("31536000"), QStringLiteral("image/png"), false }));
         } },
        { "storage_upload_space_file", [](Client* c) {
             return discard(c->storage().from(QStringLiteral("space-files")).upload(QStringLiteral("o1/w1/x2-Navrh_plan-2027.pdf"), QByteArray("PDF"),
                 Supabase::FileOptions { QStringLiteral("3600"), QStringLiteral("application/octet-stream"), false }));
         } },
        { "storage_download", [](Client* c) {
             return discard(c->storage().from(QStringLiteral("brand-assets")).download(QStringLiteral("o1/b1/x3.svg")));
         } },
        { "storage_remove", [](Client* c) {
             // Removes by list, so the path travels in the body of a DELETE request and not in the
             // URL.
             return discard(c->storage().from(QStringLiteral("brand-assets")).remove({ QStringLiteral("o1/b1/x3.svg") }));
         } },
        { "storage_exists", [](Client* c) {
             return discard(c->storage().from(QStringLiteral("brand-assets")).exists(QStringLiteral("o1/b1/x3.svg")));
         } },
        { "storage_sign", [](Client* c) {
             return discard(c->storage().from(QStringLiteral("space-files")).createSignedUrl(QStringLiteral("o1/w1/x2.pdf"), 600));
         } },
        { "storage_sign_download_name", [](Client* c) {
             return discard(c->storage().from(QStringLiteral("space-files")).createSignedUrl(QStringLiteral("o1/w1/x2.pdf"), 3600, QStringLiteral("Návrh plánu.pdf")));
         } },
        { "storage_sign_batch", [](Client* c) {
             // Signs several paths in one request: the URL ends with the bucket and the paths are
             // in the body. cannedReply recognises the batch form by that.
             return discard(c->storage().from(QStringLiteral("chat-files")).createSignedUrls({ QStringLiteral("o1/c1/a.png"), QStringLiteral("o1/c1/b.png") }, 3600));
         } },
    };
    return table;
}

// Differences that are known and harmless; each names why.
const std::map<std::string, const char*>& tolerated()
{
    // A key is the operation, a hash sign, the request's index and ".body", as compare builds it.
    // That is the one suffix it looks up; method, path, query and headers cannot be excused here.
    static const std::map<std::string, const char*> table {
        // The official client posts its own call arguments ({"factorId": ...}) as the
        // challenge body; the service reads no field of it. Ours sends {}.
        { "auth_challenge_and_verify#0.body", "the service ignores the challenge body" },
    };
    return table;
}

// ---- the official side

struct Official {
    // Per operation name an array of requests in sending order, each with method, url, headers,
    // and body or bodyBase64.
    QJsonObject operations;
    // Empty when the requests were loaded; otherwise the text the tests fail with.
    QString problem;
};

// Runs the official script once per process and keeps the outcome, a failure included. All tests
// of this file share it, so Node does not start anew for each operation, and a missing tool is
// reported by each test with the same message.
const Official& official()
{
    static const Official result = [] {
        Official loaded;
        const QString root = QStringLiteral(ORBRIN_SOURCE_DIR) + QStringLiteral("/tools/conformance");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty()) {
            loaded.problem = QStringLiteral("Node.js is not installed (the nodejs package); ./dev test installs it");
            return loaded;
        }
        // Looks for the packages before starting Node, so that a missing install gives a message
        // that says what to do instead of a module error from the script.
        for (const char* package : { "auth-js", "postgrest-js", "storage-js" }) {
            if (!QFileInfo::exists(root + QStringLiteral("/node_modules/@supabase/") + QLatin1String(package) + QStringLiteral("/package.json"))) {
                loaded.problem = QStringLiteral("@supabase/%1 is not installed in %2; run `npm ci` there (./dev test does)")
                                     .arg(QLatin1String(package), root);
                return loaded;
            }
        }
        QProcess process;
        // Needed because the script is given by its bare name below, which Node resolves against
        // the working directory.
        process.setWorkingDirectory(root);
        process.start(node, { QStringLiteral("official-requests.mjs") });
        // waitForFinished returns false both when Node could not start and when it needs more than
        // 60 s. The exit code has a meaning only after a normal exit, hence the order of the
        // checks. The script's error output becomes part of the message.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            loaded.problem = QStringLiteral("official-requests.mjs failed: ") + QString::fromUtf8(process.readAllStandardError());
            return loaded;
        }
        QJsonParseError error {};
        // Standard output must hold the JSON object and nothing else; a stray debug print in the
        // script ends up in the branch below.
        const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            loaded.problem = QStringLiteral("official-requests.mjs printed no JSON object");
            return loaded;
        }
        loaded.operations = document.object();
        return loaded;
    }();
    return result;
}

// ---- our side

HttpResponse cannedReply(const HttpRequest& request)
{
    // The contents of the replies are not compared, but the client must be able to read them: an
    // exception would leave ourRequests, and operations with several steps need the first answer
    // to send the next request. The order of the checks matters, since exact paths and patterns
    // have to come before the prefixes that would also match them.
    const QString path = request.path;
    const QByteArray session = QJsonDocument(object({ { "access_token", accessToken }, { "token_type", QStringLiteral("bearer") },
                                                  { "expires_in", 3600 }, { "expires_at", farFuture }, { "refresh_token", QStringLiteral("refresh-1") },
                                                  { "user", object({ { "id", QStringLiteral("user-1") }, { "email", QStringLiteral("ana@example.com") } }) } }))
                                   .toJson(QJsonDocument::Compact);
    // Both patterns allow one path segment as the factor id. They are tested before the general
    // factors prefix, which would otherwise answer a verification without a session.
    static const QRegularExpression verify(QStringLiteral("^/auth/v1/factors/[^/]+/verify$"));
    static const QRegularExpression challenge(QStringLiteral("^/auth/v1/factors/[^/]+/challenge$"));
    if (path == QLatin1String("/auth/v1/token") || path == QLatin1String("/auth/v1/verify") || verify.match(path).hasMatch())
        return HttpResponse::json(200, session);
    // A user without tokens: for a sign-up this is the answer when no session is granted yet.
    if (path == QLatin1String("/auth/v1/signup") || path == QLatin1String("/auth/v1/user"))
        return HttpResponse::json(200, R"({"id":"user-1","email":"ana@example.com"})");
    if (path == QLatin1String("/auth/v1/logout"))
        return HttpResponse { 204, {}, {}, {}, false };
    // An exact match for enrolling. Paths with a factor id behind it, as in unenrolling, fall to
    // the prefix check further down.
    if (path == QLatin1String("/auth/v1/factors"))
        return HttpResponse::json(200, R"({"id":"f1","type":"totp","friendly_name":"Mac","totp":{"qr_code":"<svg/>","secret":"S","uri":"otpauth://totp/x"}})");
    if (challenge.match(path).hasMatch())
        return HttpResponse::json(200, R"({"id":"c1","type":"totp","expires_at":4102444800})");
    if (path.startsWith(QLatin1String("/auth/v1/factors/")))
        return HttpResponse::json(200, R"({"id":"f1"})");
    if (path.startsWith(QLatin1String("/auth/v1/")))
        return HttpResponse::json(200, "{}");
    // Has to stand before the general object branches: signing is a POST below the same prefix and
    // would otherwise get the upload reply.
    if (path.startsWith(QLatin1String("/storage/v1/object/sign/"))) {
        // 24 is the length of the prefix just tested. For a single file the rest is like
        // space-files/o1/w1/x2.pdf and contains a slash, so the reply is one object; for a batch
        // it is just chat-files, so the reply is an array.
        const QString rest = path.mid(24);
        if (!rest.contains(QLatin1Char('/')))
            return HttpResponse::json(200, R"([{"path":"a/b.png","signedURL":"/object/sign/b/a/b.png?token=t","error":null}])");
        return HttpResponse::json(200, QStringLiteral(R"({"signedURL":"/object/sign/%1?token=t"})").arg(rest).toUtf8());
    }
    if (path.startsWith(QLatin1String("/storage/v1/object/info/")))
        return HttpResponse::json(200, R"({"name":"x","bucket_id":"b"})");
    if (path.startsWith(QLatin1String("/storage/v1/object/")) && request.method == "POST")
        return HttpResponse::json(200, R"({"Key":"b/x","Id":"id-1"})");
    if (path.startsWith(QLatin1String("/storage/v1/object/")) && request.method == "DELETE")
        return HttpResponse::json(200, "[]");
    // Reached by the object requests that are neither POST nor DELETE, such as a download.
    if (path.startsWith(QLatin1String("/storage/v1/object/")))
        return HttpResponse::text(200, "bytes");
    // No rows and a total of 0. The header is there for the operations that ask for a count; the
    // others can ignore it.
    if (path.startsWith(QLatin1String("/rest/v1/")))
        return HttpResponse::json(200, "[]").withHeader("Content-Range", "*/0");
    return HttpResponse::json(200, "{}");
}

QList<HttpRequest> ourRequests(const std::string& name)
{
    // Server, store and client are new for each operation, so the recorded list holds the requests
    // of this one alone and a sign-out cannot affect the next case. The client is declared last
    // and therefore destroyed first, while the server and the store still exist.
    TestSupport::TestHttpServer server;
    server.setHandler(cannedReply);
    auto store = std::make_shared<MemoryStore>();
    const QJsonObject session = object({ { "access_token", accessToken }, { "token_type", QStringLiteral("bearer") }, { "expires_in", 3600 },
        { "expires_at", farFuture }, { "refresh_token", QStringLiteral("refresh-1") },
        { "user", object({ { "id", QStringLiteral("user-1") }, { "email", QStringLiteral("ana@example.com") } }) } });
    // Must be stored before the client is created, under the key it reads. Without a session the
    // calls that need a signed-in user would lack the token.
    store->items.insert(QStringLiteral("sb-127-auth-token"), QJsonDocument(session).toJson(QJsonDocument::Compact));
    // auth_exchange_code needs the verifier an earlier sign-in step would have left. Its value
    // goes into the request body, so the official side has to use the same one.
    store->items.insert(QStringLiteral("sb-127-auth-token-code-verifier"), "verifier-1");
    Supabase::Client client(Supabase::mainClientOptions(server.url(), QStringLiteral("anon-key"), store, callbackUrl));
    // Waits for the stored session, so that the operation starts from a known state and not in the
    // middle of loading.
    runTask(client.auth().ready());
    // at() throws for an unknown name; the names come from the same table, so that does not happen
    // in the parameterised test.
    runTask(operations().at(name)(&client));
    return server.requests();
}

// ---- comparison

QList<std::pair<QString, QString>> sortedQuery(QList<std::pair<QString, QString>> items)
{
    // "columns" names a set: the official client lists the keys in insertion
    // order, ours in the order the JSON object keeps them.
    for (auto& [name, value] : items) {
        if (name == QLatin1String("columns")) {
            // For example "user_id,id" and "id,user_id" both become "id,user_id". Other values are
            // left alone, because in select or order the sequence has a meaning.
            QStringList columns = value.split(QLatin1Char(','));
            columns.sort();
            value = columns.join(QLatin1Char(','));
        }
    }
    // Pairs sort by name and then by value, and duplicates stay. So two due_on filters compare
    // equal in either order, while a missing or doubled one still shows.
    std::sort(items.begin(), items.end());
    return items;
}

QString normalizedHeader(const QByteArray& name, QString value)
{
    // Case and spaces around the charset do not matter: "application/json; charset=UTF-8" becomes
    // "application/json;charset=utf-8".
    if (name == "content-type")
        return value.toLower().remove(QLatin1Char(' '));
    if (name == "prefer") {
        // Preferences may come in any order and with or without spaces: "return=representation,
        // count=exact" becomes "count=exact,return=representation". A missing preference still
        // makes a difference.
        QStringList parts = value.split(QLatin1Char(','));
        for (QString& part : parts)
            part = part.trimmed();
        parts.sort();
        return parts.join(QLatin1Char(','));
    }
    // The remaining headers, among them the keys and the client info, have to agree to the letter.
    return value;
}

QJsonValue normalizedBody(QJsonValue value)
{
    // Works on a copy and descends through objects and arrays, so a code challenge is found at
    // whatever depth it sits.
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The challenge derives from a random verifier, so the two sides cannot agree on it.
            // Only a non-empty string is replaced: if one client sends it empty, as null or not at
            // all, the bodies still differ.
            if (it.key() == QLatin1String("code_challenge") && it.value().isString() && !it.value().toString().isEmpty())
                it.value() = QStringLiteral("<random challenge>");
            else
                it.value() = normalizedBody(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // Elements are normalised in place and keep their positions, since the order of an array
        // is part of the data.
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = normalizedBody(array[i]);
        return array;
    }
    return value;
}

QString describe(const QList<std::pair<QString, QString>>& query)
{
    // One readable line per query, so that a failed comparison prints names and values instead of
    // raw bytes. It is meant for sorted lists; otherwise the order would count.
    QStringList parts;
    for (const auto& [name, value] : query)
        parts << name + QLatin1Char('=') + value;
    return parts.join(QStringLiteral(" & "));
}

// Checks one request of an operation. Mostly uses EXPECT, so a single run reports all differences
// in method, path, query, headers and body together. The one ASSERT leaves only this function, and
// the caller goes on with the next request.
void compare(const std::string& name, int index, const QJsonObject& theirs, const HttpRequest& ours)
{
    const std::string where = name + "#" + std::to_string(index);
    SCOPED_TRACE(where);
    // The conversions to std::string here and below give GoogleTest a type it prints as text.
    EXPECT_EQ(theirs.value(QLatin1String("method")).toString().toStdString(), ours.method.toStdString());

    const QUrl url(theirs.value(QLatin1String("url")).toString());
    EXPECT_EQ(url.path(QUrl::FullyDecoded).toStdString(), ours.path.toStdString());
    // Takes the query still encoded and lets decodeQuery split it. Decoding the URL first would
    // turn an encoded ampersand or equals sign inside a value into a separator.
    const auto theirQuery = sortedQuery(TestSupport::decodeQuery(url.query(QUrl::FullyEncoded).toUtf8()));
    const auto ourQuery = sortedQuery(ours.query);
    EXPECT_EQ(describe(theirQuery).toStdString(), describe(ourQuery).toStdString());

    const QJsonObject headers = theirs.value(QLatin1String("headers")).toObject();
    // Expects the script to write an explicit null for a body that is not there. In Qt a missing
    // key is undefined and not null, so leaving the key out would count as having a body.
    const bool hasBody = !theirs.value(QLatin1String("body")).isNull() || !theirs.value(QLatin1String("bodyBase64")).isNull();
    // Just these headers are compared; those that depend on the HTTP library, such as the user
    // agent, are left out. The names are lower case because keys of a QJsonObject are
    // case-sensitive, so the script has to write them that way too.
    for (const char* header : { "apikey", "authorization", "prefer", "accept-profile", "content-profile", "x-client-info",
             "x-supabase-api-version", "x-upsert", "cache-control", "content-type" }) {
        const QByteArray key(header);
        // Without a body the content type says nothing.
        if (key == "content-type" && !hasBody)
            continue;
        // The marker keeps a missing header apart from one that is present but empty.
        const QString theirValue = headers.contains(QLatin1String(header)) ? normalizedHeader(key, headers.value(QLatin1String(header)).toString())
                                                                        : QStringLiteral("<absent>");
        const QString ourValue = ours.hasHeader(key) ? normalizedHeader(key, QString::fromUtf8(ours.header(key))) : QStringLiteral("<absent>");
        EXPECT_EQ(theirValue.toStdString(), ourValue.toStdString()) << "header " << header;
    }

    // Comes after the other checks, so a tolerated request still has to agree in everything but
    // its body.
    if (tolerated().count(where + ".body"))
        return;
    // Binary content, as in the uploads, is compared byte for byte. Text goes to the next branch,
    // and with neither of the two our body must be empty.
    if (theirs.value(QLatin1String("bodyBase64")).isString()) {
        EXPECT_EQ(QByteArray::fromBase64(theirs.value(QLatin1String("bodyBase64")).toString().toLatin1()), ours.body);
    } else if (theirs.value(QLatin1String("body")).isString()) {
        const QByteArray theirBody = theirs.value(QLatin1String("body")).toString().toUtf8();
        QJsonParseError theirError {};
        QJsonParseError ourError {};
        const QJsonDocument theirJson = QJsonDocument::fromJson(theirBody, &theirError);
        const QJsonDocument ourJson = QJsonDocument::fromJson(ours.body, &ourError);
        // JSON is compared as parsed values, so key order and whitespace do not count. Whether a
        // body is JSON is decided by the official one; if that does not parse, the bytes must
        // agree exactly.
        if (theirError.error == QJsonParseError::NoError) {
            // Has to stop here: after a parse error our document is empty, and the comparison
            // below would only add a misleading second failure.
            ASSERT_EQ(ourError.error, QJsonParseError::NoError) << "our body is not JSON: " << ours.body.toStdString();
            const QJsonValue a = normalizedBody(theirJson.isArray() ? QJsonValue(theirJson.array()) : QJsonValue(theirJson.object()));
            const QJsonValue b = normalizedBody(ourJson.isArray() ? QJsonValue(ourJson.array()) : QJsonValue(ourJson.object()));
            EXPECT_EQ(a, b) << "theirs: " << theirBody.toStdString() << "\nours:   " << ours.body.toStdString();
        } else {
            EXPECT_EQ(theirBody, ours.body);
        }
    } else {
        EXPECT_TRUE(ours.body.isEmpty()) << "we sent a body the official client does not: " << ours.body.toStdString();
    }
}

std::vector<std::string> operationNames()
{
    std::vector<std::string> names;
    // Takes the names from the table itself, so the parameterised test and the check of both lists
    // cannot drift away from it. They come out in the map's sorted order.
    for (const auto& entry : operations())
        names.push_back(entry.first);
    return names;
}

class OfficialClients : public ::testing::TestWithParam<std::string> { };

} // namespace

TEST_P(OfficialClients, BuildTheSameRequests)
{
    const Official& loaded = official();
    // A missing Node or package is a failure and not a skip, so the comparison cannot drop out
    // unnoticed.
    ASSERT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
    const QString name = QString::fromStdString(GetParam());
    ASSERT_TRUE(loaded.operations.contains(name)) << "the official script has no operation " << GetParam();
    const QJsonArray theirs = loaded.operations.value(name).toArray();
    const QList<HttpRequest> ours = ourRequests(GetParam());
    // Must be fatal: the loop below uses one index for both lists, and ours may be the shorter
    // one. It also catches additional requests, for instance an unexpected refresh.
    ASSERT_EQ(theirs.size(), ours.size()) << "number of requests";
    for (qsizetype i = 0; i < theirs.size(); ++i)
        compare(GetParam(), static_cast<int>(i), theirs[i].toObject(), ours[i]);
}

// The generator uses the operation's name as the test's suffix, so one operation can be picked
// with a filter. GoogleTest accepts only letters, digits and underscores there and wants each name
// once.
INSTANTIATE_TEST_SUITE_P(ConformanceWithOfficialJsClients, OfficialClients, ::testing::ValuesIn(operationNames()),
    [](const ::testing::TestParamInfo<std::string>& parameter) { return parameter.param; });

// Covers the direction the parameterised test cannot see: an operation that exists in the script
// but not in our table has no test case of its own. Shares its name with the instantiation prefix,
// so one filter can select both.
TEST(ConformanceWithOfficialJsClients, BothSidesListTheSameOperations)
{
    const Official& loaded = official();
    ASSERT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
    QStringList theirs = loaded.operations.keys();
    QStringList ours;
    for (const auto& name : operationNames())
        ours << QString::fromStdString(name);
    // Sorts both lists with the same rule, since the order from the JSON object and that of the
    // std::map need not agree.
    theirs.sort();
    ours.sort();
    EXPECT_EQ(theirs, ours);
}
