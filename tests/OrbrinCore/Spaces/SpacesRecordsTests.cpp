/*
 * Checks how the records behind the spaces screens decode from JSON, and the values, equality and
 * hashes derived from them. Most tests start from the card that cardJSON returns, put it into a
 * larger object where needed, and then add, null or remove one key to see the effect. The rule
 * running through them is that an optional key may be absent, while a missing required key or a
 * value of the wrong type throws JSONCodec::DecodingError.
 */
#include "OrbrinCore/Spaces/SpacesFilesPage.h"
#include "OrbrinCore/Spaces/SpacesFolder.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"
#include "OrbrinCore/Spaces/SpacesPeek.h"
#include "OrbrinCore/Spaces/SpacesSharedItem.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"
#include "OrbrinCore/Spaces/SpacesTrashPage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Malformed text gives a null document and so an empty object, which means a typo in a literal
// shows up later as a missing key and not as a parse error.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Returns a fresh object on each call, so a test can edit its copy freely. It leaves out
// archivedAt and the team member's role on purpose for the tests that expect them to be absent.
QJsonObject cardJSON()
{
    return object(R"({"id":"s1","orgId":"o1","orgSlug":"acme","slug":"web","name":"Web","kind":"internal",
        "guestAccess":"marked","createdAt":"2026-01-01T00:00:00Z","activityAt":"2026-02-01T00:00:00Z",
        "team":[{"id":"u1","name":"Ana","color":"blue","guest":false}],"guests":[],
        "counts":{"docs":1,"databases":0,"folders":2,"files":3,"notes":0,"lists":0,"items":6,"openTasks":4,"overdue":1},
        "recent":[],"favorite":false,"unread":true,"manage":true,"canDelete":false,
        "project":{"id":"p1","status":"active","done":1,"total":4,"percent":25,"health":"ok",
            "phases":[{"id":"ph1","title":"Design","state":"active","position":0,"progress":{"done":1,"total":2}}]}})");
}

template <class T>
T decode(const QJsonObject& o)
{
    return JSONCodec::fromJSON<T>(o);
}

} // namespace

TEST(SpacesRecords, CardDecodesWithDerivedValues)
{
    const auto card = decode<SpacesCard>(cardJSON());
    EXPECT_EQ(card.kind, SpaceKind::internal);
    EXPECT_FALSE(card.isArchived());
    // The answer derives from guestAccess being "marked" in the JSON.
    EXPECT_TRUE(card.guestsSeeOnlyMarked());
    ASSERT_TRUE(card.project);
    EXPECT_TRUE(card.project->isOpen());
    ASSERT_EQ(card.project->phases.size(), 1);
    EXPECT_EQ(card.project->phases[0].progress, (SpacesPhase::Progress {1, 2}));
    EXPECT_EQ(card.team[0].role, std::nullopt);

    QJsonObject o = cardJSON();
    // An explicit null counts the same as an absent key; the card is archived once a timestamp is
    // there.
    o.insert("archivedAt", QJsonValue::Null);
    EXPECT_FALSE(decode<SpacesCard>(o).isArchived());
    o.insert("archivedAt", "2026-03-01T00:00:00Z");
    EXPECT_TRUE(decode<SpacesCard>(o).isArchived());
}

TEST(SpacesRecords, KindFallsBackToClientButNotForNonText)
{
    QJsonObject o = cardJSON();
    // A kind this code does not know still decodes, as client, so one new value does not break the
    // card. The fallback covers text only: the number 3 further down is a type error and throws.
    o.insert("kind", "agency");
    EXPECT_EQ(decode<SpacesCard>(o).kind, SpaceKind::client);
    o.insert("kind", 3);
    EXPECT_THROW(decode<SpacesCard>(o), JSONCodec::DecodingError);
}

TEST(SpacesRecords, ProjectOpenStates)
{
    // The status is compared with its exact case: "completed" closes a project, while "Completed"
    // leaves it open.
    const std::vector<std::pair<QString, bool>> cases = {
        {"completed", false}, {"cancelled", false}, {"Completed", true}, {"active", true}, {"", true}};
    for (const auto& [status, open] : cases) {
        SpacesProject project;
        project.status = status;
        EXPECT_EQ(project.isOpen(), open) << status.toStdString();
    }
}

TEST(SpacesRecords, EqualityAndHashCoverEveryField)
{
    const auto a = decode<SpacesCard>(cardJSON());
    auto b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.favorite = true;
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general, so this holds for the chosen pair and is no
    // promise about all cards. It does show that favorite is fed into the hash.
    EXPECT_NE(qHash(a), qHash(b));
}

TEST(SpacesRecords, TemplateNodeChildrenEmptyDiffersFromAbsent)
{
    const auto leaf = decode<SpacesTemplateNode>(object(R"({"kind":"doc","title":"A"})"));
    const auto empty = decode<SpacesTemplateNode>(object(R"({"kind":"doc","title":"A","children":[]})"));
    // A node without children gives nullopt and one with an empty array gives an empty list. The
    // two must stay distinct in equality and in the hash as well.
    EXPECT_EQ(leaf.children, std::nullopt);
    ASSERT_TRUE(empty.children);
    EXPECT_TRUE(empty.children->isEmpty());
    EXPECT_NE(leaf, empty);
    EXPECT_NE(qHash(leaf), qHash(empty));

    const auto deep = decode<SpacesTemplateNode>(
        object(R"({"kind":"folder","title":"F","children":[{"kind":"folder","title":"G","children":[{"kind":"doc","title":"H"}]}]})"));
    // The edit reaches the innermost node (F, then G, then H, whose title becomes X), so the
    // comparison has to recurse through every level to notice it.
    auto changed = deep;
    (*(*changed.children)[0].children)[0].title = "X";
    EXPECT_NE(deep, changed);
}

TEST(SpacesRecords, ShellKeepsThreeStatesOfCanCreateTasks)
{
    QJsonObject o = object(R"({"counts":{"tasks":1,"files":2,"people":3,"trash":0,"chatUnread":true},
        "canEdit":true,"canCreateItems":true,"canUpload":false,"isStaff":true})");
    o.insert("space", cardJSON());
    // Absent and null both give nullopt, which lets a caller tell "not stated" from an explicit
    // false.
    EXPECT_EQ(decode<SpacesShell>(o).canCreateTasks, std::nullopt);
    o.insert("canCreateTasks", QJsonValue::Null);
    EXPECT_EQ(decode<SpacesShell>(o).canCreateTasks, std::nullopt);
    o.insert("canCreateTasks", true);
    EXPECT_EQ(decode<SpacesShell>(o).canCreateTasks, true);
    o.insert("canCreateTasks", false);
    EXPECT_EQ(decode<SpacesShell>(o).canCreateTasks, false);
}

TEST(SpacesRecords, LibraryFailsOnAnyBadElement)
{
    // The template's kind "weird" also checks that the fallback to client applies inside nested
    // records.
    QJsonObject o = object(R"({"orgId":"o1","orgSlug":"acme","orgName":"Acme","me":"u1","today":"2026-02-03",
        "recent":[],"waiting":[{"id":"w1","kind":"access","title":"T","at":"x","requestId":"r1"}],"activity":[],
        "templates":[{"id":"t1","origin":"studio","name":"N","description":"D","kind":"weird","project":true,
            "phases":["A","B"],"items":[],"uses":2}],
        "favoriteItems":0,"canCreate":true,"templatesReady":true,"staff":[],"companies":[{"id":"c1","name":"C"}]})");
    // QJsonObject::insert stores a value, so later changes to this array do not reach the object.
    // That is why it is inserted again after the broken card is appended.
    QJsonArray spaces {cardJSON()};
    o.insert("spaces", spaces);
    const auto library = decode<SpacesLibrary>(o);
    EXPECT_EQ(library.spaces.size(), 1);
    EXPECT_TRUE(library.templates[0].isStudio());
    EXPECT_EQ(library.templates[0].kind, SpaceKind::client);
    EXPECT_EQ(library.waiting[0].requestId, QStringLiteral("r1"));

    QJsonObject broken = cardJSON();
    // The first card stays valid and the second loses counts, so the error path must carry both
    // the index and the key: spaces[1].counts.
    broken.remove("counts");
    spaces.append(broken);
    o.insert("spaces", spaces);
    try {
        decode<SpacesLibrary>(o);
        // Without this line the test would pass silently if the decode did not throw.
        FAIL();
    } catch (const JSONCodec::DecodingError& e) {
        EXPECT_EQ(e.path(), QStringLiteral("spaces[1].counts"));
    }
}

TEST(SpacesRecords, SpacePageOptionalAndRequiredParts)
{
    QJsonObject shell = object(R"({"counts":{"tasks":0,"files":0,"people":0,"trash":0,"chatUnread":false},
        "canEdit":false,"canCreateItems":false,"canUpload":false,"isStaff":false})");
    shell.insert("space", cardJSON());
    // The first item has a null parentId and no size, the second a parent and a size of 0. A size
    // of zero has to survive as 0 and must not turn into nullopt.
    QJsonObject overview = object(R"({"pinned":null,"tasks":[],"events":[],"activity":[],
        "items":[{"id":"i1","kind":"folder","title":"F","parentId":null,"internal":false,"updatedAt":"t","children":2},
                 {"id":"i2","kind":"file","title":"P","parentId":"i1","internal":true,"updatedAt":"t","children":0,"size":0}],
        "waitingOnClient":[{"id":"t1","seq":4,"title":"Sign","dueOn":"soon"}]})");
    QJsonObject page;
    page.insert("shell", shell);
    page.insert("overview", overview);
    const auto decoded = decode<SpacesSpacePage>(page);
    EXPECT_EQ(decoded.project, std::nullopt);
    EXPECT_EQ(decoded.overview.pinned, std::nullopt);
    EXPECT_EQ(decoded.overview.items[0].parentId, std::nullopt);
    EXPECT_EQ(decoded.overview.items[0].size, std::nullopt);
    EXPECT_EQ(decoded.overview.items[1].size, 0);
    // The due date is kept as the text that was sent; it is not parsed, so "soon" is accepted.
    EXPECT_EQ(decoded.overview.waitingOnClient[0].dueOn, QStringLiteral("soon"));

    // Removing the key from overview alone would not change page, which holds its own value, so
    // overview is inserted again.
    overview.remove("tasks");
    page.insert("overview", overview);
    EXPECT_THROW(decode<SpacesSpacePage>(page), JSONCodec::DecodingError);
}

TEST(SpacesRecords, FilesAndTrashPages)
{
    const auto files = decode<SpacesFilesPage>(object(R"({"files":[{"id":"f1","title":"a.pdf","updatedAt":"t",
        "internal":false,"size":0}],"folders":[],"canUpload":true})"));
    EXPECT_EQ(files.files[0].mime, std::nullopt);
    EXPECT_EQ(files.files[0].size, 0);
    EXPECT_EQ(files.files[0].thumbUrl, std::nullopt);
    // This answer lacks canUpload, which is required even when both lists are empty.
    EXPECT_THROW(decode<SpacesFilesPage>(object(R"({"files":[],"folders":[]})")), JSONCodec::DecodingError);

    const auto trash = decode<SpacesTrashPage>(object(R"({"items":[{"id":"i","kind":"folder","title":"F","at":"t",
        "contains":3}],"tasks":[{"id":"t","title":"T","at":"t"}],"canDelete":true,"today":"2026-01-01"})"));
    EXPECT_EQ(trash.items[0].by, std::nullopt);
    EXPECT_EQ(trash.tasks[0].milestoneId, std::nullopt);
    // The first input lacks the tasks list; the second has an item without its contains count.
    const std::vector<const char*> failing = {
        R"({"items":[],"canDelete":true,"today":"d"})",
        R"({"items":[{"id":"i","kind":"doc","title":"F","at":"t"}],"tasks":[],"canDelete":true,"today":"d"})",
    };
    for (const char* json : failing)
        EXPECT_THROW(decode<SpacesTrashPage>(object(json)), JSONCodec::DecodingError) << json;
}

TEST(SpacesRecords, ListAnswersAndPeek)
{
    EXPECT_TRUE(decode<SpacesFolderList>(object(R"({"folders":[]})")).folders.isEmpty());
    // The decoder expects the bare answer: an object still wrapped in data has no folders key at
    // the top level and fails.
    EXPECT_THROW(decode<SpacesFolderList>(object(R"({"data":{"folders":[]}})")), JSONCodec::DecodingError);

    const auto shared = decode<SpacesSharedItemList>(object(R"({"items":[{"id":"x","kind":"doc","title":"T",
        "role":"owner","orgName":"O","spaceName":"S","sharedAt":"a","updatedAt":"b"}]})"));
    EXPECT_EQ(shared.items[0].role, QStringLiteral("owner"));

    // Decoding into an optional turns a JSON null into "no peek" instead of an error.
    const auto none = JSONCodec::fromJSON<std::optional<SpacesPeek>>(object(R"({"data":null})").value("data"));
    EXPECT_EQ(none.has_value(), false);
    QJsonObject peek;
    peek.insert("space", cardJSON());
    // With only a space the peek is incomplete; adding chat is enough to make it decode.
    EXPECT_THROW(decode<SpacesPeek>(peek), JSONCodec::DecodingError);
    peek.insert("chat", 12);
    EXPECT_EQ(decode<SpacesPeek>(peek).chat, 12);
}
