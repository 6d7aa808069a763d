/*
 * Covers the task statuses page and the integration settings, from the JSON answers to the models
 * the settings show. Answers are decoded by JSONCodec, then mapped by page, detail, source or
 * progress into models, whose ordering, equality, hashing and small derived values are checked.
 * Optional parts of an answer have to stay empty in the model when the answer leaves them out.
 */
#include "OrbrinCore/Settings/OrgSettingsStatusesPage.h"

#include <gtest/gtest.h>

namespace {

// Sets just the three fields that sorting depends on; the others keep their defaults.
TaskStatusDef status(QString id, TaskCategory category, QString position)
{
    TaskStatusDef s;
    s.id = std::move(id);
    s.category = category;
    s.position = std::move(position);
    return s;
}

QStringList ids(const QList<TaskStatusDef>& list)
{
    QStringList out;
    for (const auto& s : list)
        out << s.id;
    return out;
}

} // namespace

TEST(OrgSettingsStatusesPage, SortsAndComparesCountsAsAMap)
{
    using C = TaskCategory;
    const auto page = OrgSettingsStatusesPage::make(
        "o", true, {status("d1", C::done, "a0"), status("b", C::open, "a1"), status("a", C::open, "a1"),
                    status("p", C::inProgress, "a0"), status("x", C::blocked, "a0"), status("o0", C::open, "a0")},
        {}, 2, true);
    // Categories come first, in the order open, in progress, blocked, done. Inside a category the
    // position decides, so o0 at a0 leads, and equal positions fall back to the id, which puts a
    // before b although b was passed first.
    EXPECT_EQ(ids(page.statuses), (QStringList {"o0", "a", "b", "p", "x", "d1"}));

    // The same counts are inserted in opposite orders. QHash promises no iteration order, so
    // equality and hash of the page must not depend on it.
    QHash<QString, int> first;
    first.insert("a", 1);
    first.insert("b", 2);
    QHash<QString, int> second;
    second.insert("b", 2);
    second.insert("a", 1);
    const auto one = OrgSettingsStatusesPage::make("o", true, {}, first, 0, true);
    const auto two = OrgSettingsStatusesPage::make("o", true, {}, second, 0, true);
    EXPECT_EQ(one, two);
    EXPECT_EQ(qHash(one), qHash(two));
    EXPECT_NE(one, OrgSettingsStatusesPage::make("o", true, {}, first, 1, true));
    EXPECT_EQ(EnumText::from<TaskCategory>(u"in_progress"), TaskCategory::inProgress);
}

TEST(OrgSettingsIntegration, ConnectedStatesAndGrants)
{
    // The state is matched exactly. An integration in need of attention still counts as connected,
    // while a capitalised Connected does not.
    for (const auto& [state, connected] : std::vector<std::pair<QString, bool>> {
             {"connected", true}, {"attention", true}, {"Connected", false}, {"off", false}, {"", false}}) {
        OrgSettingsIntegration row;
        row.state = state;
        EXPECT_EQ(row.connected(), connected) << state.toStdString();
    }
    EXPECT_TRUE(MobileV1::IntegrationPage::ConnectionState::renewable("threads"));
    EXPECT_FALSE(MobileV1::IntegrationPage::ConnectionState::renewable("Threads"));

    // A grant is stopped once revokedAt holds a string, even an empty one as in g2. A missing
    // value (g1) and null (g3) both mean active, and the active grants keep the order of the
    // answer.
    const auto invorra = JSONCodec::decode<MobileV1::IntegrationPage::Invorra>(R"({"off":false,"configured":true,"grants":[
        {"id":"g1","client":"c","scopes":["a"],"createdAt":"t"},
        {"id":"g2","client":"c","scopes":[],"createdAt":"t","revokedAt":""},
        {"id":"g3","client":"c","scopes":[],"createdAt":"t","revokedAt":null}]})");
    ASSERT_EQ(invorra.active().size(), 2);
    EXPECT_EQ(invorra.active()[1].id, QStringLiteral("g3"));
    ASSERT_EQ(invorra.stopped().size(), 1);
    EXPECT_EQ(invorra.stopped()[0].id, QStringLiteral("g2"));
    // A value built without an answer has no grants and must give an empty list.
    EXPECT_TRUE(MobileV1::IntegrationPage::Invorra {}.active().isEmpty());
}

TEST(OrgSettingsNotion, CountsSourcesAndDetailEquality)
{
    // The total adds all four counts: 3 + 2 + 40 + 5 = 50.
    EXPECT_EQ((OrgSettingsNotion::Counts {3, 2, 40, 5}).total(), 50);
    EXPECT_EQ((OrgSettingsNotion::Counts {}).total(), 0);
    for (const auto& [kind, database] : std::vector<std::pair<QString, bool>> {{"data_source", true}, {"page", false}, {"Data_Source", false}}) {
        OrgSettingsNotionSource source;
        source.kind = kind;
        EXPECT_EQ(source.isDatabase(), database) << kind.toStdString();
    }

    OrgSettingsNotion notion;
    notion.jobs = {{"j", "cancelled", std::nullopt, "t", {}, {{"missing", 1}}, std::nullopt, std::nullopt}};
    OrgSettingsIntegrationDetail a;
    a.notion = notion;
    auto b = a;
    // The change sits deep inside, in one warning of one job, and must still reach the comparison
    // of the whole detail. Unequal values may share a hash in general, so the hash check below
    // shows that this count is mixed in.
    b.notion->jobs[0].warnings[0].count = 2;
    EXPECT_NE(a, b);
    EXPECT_NE(qHash(a), qHash(b));
    EXPECT_EQ(OrgSettingsAgents::modes(), (QList<QString> {"read", "drafts", "full", "off"}));
}

#include "OrbrinCore/API/MobileV1/StatusesSettings.h"

TEST(OrgSettingsStatusesPage, BuiltFromTheAnswer)
{
    const auto answer = JSONCodec::decode<MobileV1::StatusesSettings::Response>(R"({"ok":true,"orgId":"o","available":true,
        "statuses":[{"id":"d","category":"done","position":"a0","color":"green","name":"Done"},
                    {"id":"w","category":"in_progress","position":"a0"},
                    {"id":"n","category":"open","position":"a1"}],
        "counts":{"d":3},"cancelled":1,"canEdit":false})");
    const auto page = MobileV1::StatusesSettings::page(answer);
    // The answer lists d first, but page sorts: n is open and leads despite its later position a1,
    // then w, then d, which is done.
    EXPECT_EQ(ids(page.statuses), (QStringList {"n", "w", "d"}));
    // A status without colour or name decodes with both empty, so the caller has to handle their
    // absence.
    EXPECT_EQ(page.statuses[1].color, std::nullopt);
    EXPECT_EQ(page.statuses[1].name, std::nullopt);
    EXPECT_EQ(page.statuses[2].color, LabelColor::green);
    EXPECT_EQ(page.counts.value("d"), 3);
    // An unknown category is an error for the status, not something to skip or replace by a
    // default.
    EXPECT_THROW(JSONCodec::decode<MobileV1::StatusesSettings::Status>(R"({"id":"x","category":"later","position":"a0"})"),
                 JSONCodec::DecodingError);
}

#include "OrbrinCore/Settings/OrgSettingsIntegrations.h"

TEST(OrgSettingsIntegrationDetail, BuiltFromTheAnswer)
{
    // An answer with none of the optional sections; the item has the state attention and so still
    // reports connected.
    const auto bare = JSONCodec::decode<MobileV1::IntegrationPage::Response>(R"({"ok":true,"orgName":"Acme",
        "item":{"key":"notion","category":"imports","state":"attention","account":{"count":3}},"admin":true,
        "identities":[{"provider":"google"}],"googleOffered":false})");
    const auto plain = OrgSettingsIntegrations::detail(bare);
    EXPECT_EQ(plain.orgName, QStringLiteral("Acme"));
    EXPECT_TRUE(plain.item.connected());
    EXPECT_EQ(plain.item.account.count, 3);
    // True as soon as any one section is present, so a single check covers all four.
    EXPECT_FALSE(plain.notion || plain.ads || plain.agents || plain.invorra);

    // This time the agents and notion sections are present and must appear in the detail with
    // their contents.
    const auto full = JSONCodec::decode<MobileV1::IntegrationPage::Response>(R"({"ok":true,"orgName":"Acme",
        "item":{"key":"mcp","category":"ai","state":"connected","account":{"label":"full"}},"admin":true,
        "identities":[],"googleOffered":true,
        "agents":{"orgId":"o","mode":"full","canManage":true,"mcpUrl":"https://m","changes":[],"actions":[]},
        "notion":{"configured":true,"spaces":[],"canCreateSpaces":false,"jobs":[{"id":"j","status":"cancelled",
            "createdAt":"t","counts":{"docs":1,"databases":0,"rows":0,"files":0},"warnings":[]}]}})");
    const auto detail = OrgSettingsIntegrations::detail(full);
    ASSERT_TRUE(detail.agents);
    EXPECT_EQ(detail.agents->mode, QStringLiteral("full"));
    ASSERT_TRUE(detail.notion);
    EXPECT_EQ(detail.notion->jobs[0].status, QStringLiteral("cancelled"));
    EXPECT_TRUE(detail.notion->jobs[0].warnings.isEmpty());
}

TEST(OrgSettingsNotion, SourcesAndProgressFromTheAnswers)
{
    const auto source = OrgSettingsIntegrations::source(JSONCodec::decode<MobileV1::NotionSources::NotionSource>(
        R"({"id":"n","kind":"data_source","title":"Tasks","inside":4})"));
    EXPECT_EQ(source.kind, QStringLiteral("data_source"));
    // The kind passes through the mapping unchanged, which isDatabase needs because it compares
    // the exact text.
    EXPECT_TRUE(source.isDatabase());
    EXPECT_EQ(source.inside, 4);

    const auto progress = OrgSettingsIntegrations::progress(JSONCodec::decode<MobileV1::StepNotionImport::Progress>(
        R"({"status":"running","counts":{"docs":3,"databases":2,"rows":40,"files":5},"warnings":[{"kind":"k","count":2}],
            "remaining":10,"phase":"links","waitMs":500})"));
    EXPECT_EQ(progress.phase, QStringLiteral("links"));
    EXPECT_EQ(progress.status, QStringLiteral("running"));
    // The total covers the four counts, again 50; the remaining 10 is not part of it.
    EXPECT_EQ(progress.counts.total(), 50);
    EXPECT_EQ(progress.warnings, (QList<OrgSettingsNotion::Warning> {{"k", 2}}));
}
