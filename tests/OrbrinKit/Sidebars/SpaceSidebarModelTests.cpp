/*
 * Checks a space's sidebar model: its sections and selection, the content tree, search, and the
 * order keys behind dragging and menu moves. Pages come from memory, while order keys are read
 * from and written to a fake items table through a backend. New keys show in the model before the
 * write is finished; a successful write raises the shared change counter, which makes the model
 * load again, and a failed one puts the old keys back. Tests therefore load the model first and,
 * after writing, let the key loads that follow finish. Two tests leave that backend out to control
 * exactly when a load ends.
 */
#include "tests/OrbrinKit/Sidebars/MemorySpaceSources.h"
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinCore/Localisation/L10n/Chat.h"
#include "OrbrinCore/Localisation/L10n/FileReview.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/Projects.h"
#include "OrbrinKit/Sidebars/RepositoryItemPlacement.h"
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;
using Item = ContentTree::Item;

using TestSupport::MemoryPages;
using TestSupport::MemoryPlacement;

ContentTree::Item item(const QString& id, const char* kind, const char* title, std::optional<QString> parent = std::nullopt)
{
    return TestSupport::contentItem(id, kind, title, std::move(parent));
}

// The backend's order keys, counting the key loads still under way.
class TrackedPlacement final : public ItemPlacement {
public:
    explicit TrackedPlacement(std::shared_ptr<Backend> backend) : m_inner(std::move(backend)) { }
    int running = 0;
    QCoro::Task<QHash<QString, QString>> positions(QStringList ids) override
    {
        // A QCoro task starts running when it is called, so the load is counted before the caller
        // gets the task back.
        ++running;
        // The counter must go down on both ways out, or drain would wait its full time and fail.
        // The error is passed on so that the model still sees it.
        try {
            // Held in a local so that the counter is lowered before the caller receives the keys.
            QHash<QString, QString> keys = co_await m_inner.positions(std::move(ids));
            --running;
            co_return keys;
        } catch (...) {
            --running;
            throw;
        }
    }
    QCoro::Task<> place(QString id, std::optional<QString> parentId, QString key, QString updatedBy) override
    {
        // Writes are handed straight through and not counted; drain does not wait for them.
        return m_inner.place(std::move(id), std::move(parentId), std::move(key), std::move(updatedBy));
    }

private:
    RepositoryItemPlacement m_inner;
};

// Order keys whose answers arrive when the test opens each call's gate.
class GatedPlacement final : public ItemPlacement {
public:
    // Answers are matched to calls by their order: the first call gets entry 0, whenever its gate
    // is opened.
    QList<QHash<QString, QString>> answers;
    // Each buffer serves only for its readyRead signal. The pointers keep the buffers at fixed
    // addresses while the vector grows, since an earlier call may still be waiting on one.
    std::vector<std::unique_ptr<QBuffer>> gates;
    QCoro::Task<QHash<QString, QString>> positions(QStringList) override
    {
        // The number of gates before adding one is this call's index.
        const qsizetype call = static_cast<qsizetype>(gates.size());
        gates.push_back(std::make_unique<QBuffer>());
        QBuffer* gate = gates.back().get();
        // The call stays suspended here until open emits the signal for this index.
        co_await qCoro(gate, &QIODevice::readyRead);
        // A call beyond the prepared answers gets an empty hash.
        QHash<QString, QString> answer = answers.value(call);
        co_return answer;
    }
    QCoro::Task<> place(QString, std::optional<QString>, QString, QString) override { co_return; }
    // The call must have been made already: at throws when there is no such gate.
    void open(qsizetype call) { emit gates.at(static_cast<size_t>(call))->readyRead(); }
};

class SpaceSidebarModelTest : public ::testing::Test {
protected:
    SpaceSidebarModelTest()
    {
        Space space;
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o1");
        space.name = QStringLiteral("Agency");
        space.slug = QStringLiteral("agency");
        Organization org;
        org.id = QStringLiteral("o1");
        org.slug = QStringLiteral("acme");
        workplace.account.orgs = {org};
        workplace.account.userId = QStringLiteral("u1");
        workplace.account.spaces = {space};
        workplace.org.id = QStringLiteral("o1");

        // The counts on the page feed the section rows: tasks shows 4 and chat is marked unread.
        pages.page.shell.canEdit = true;
        pages.page.shell.counts.tasks = 4;
        pages.page.shell.counts.chatUnread = true;
        // "leaf" lies in "deep", which lies in "folder", so revealing the leaf has two ancestors
        // to open. Note that "deep" is a document with a child, and that "untitled" has an empty
        // title.
        pages.page.overview.items = {
            item("folder", "folder", "Projects"), item("plan", "doc", "Plan"), item("brief", "doc", "Brief"),
            item("deep", "doc", "Deep", QStringLiteral("folder")), item("leaf", "doc", "Leaf", QStringLiteral("deep")),
            item("untitled", "doc", ""),
        };
        // The table has a row for each item with a null position, so tests start without order
        // keys but have rows to update.
        QJsonArray rows;
        for (const Item& i : pages.page.overview.items)
            rows.append(QJsonObject {{QStringLiteral("id"), i.id}, {QStringLiteral("position"), QJsonValue()}});
        fake.setTable(QStringLiteral("items"), rows);
        workplace.backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        runTask(workplace.backend->supabase().auth().ready());
        // Built after the backend it reads through, and before the model that gets a pointer to
        // it.
        placement = std::make_unique<TrackedPlacement>(workplace.backend);
        navigation.route = SidebarRoute::space(QStringLiteral("s1"));
    }

    // Each call opens the same file through a new object, which lets one test act as two runs of
    // the app. The folder is temporary, so nothing is left for other tests.
    std::unique_ptr<QSettings> settings()
    {
        return std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    }
    // Without settings the model works but stores no expansion.
    std::unique_ptr<SpaceSidebarModel> model(QSettings* defaults)
    {
        return std::make_unique<SpaceSidebarModel>(workplace, QStringLiteral("s1"), &navigation, defaults, &pages,
                                                    placement.get(), &changes);
    }
    // Lets the key loads that a moved change counter started finish.
    void drain()
    {
        QElapsedTimer timer;
        timer.start();
        // The time limit turns a stuck load into a failed check below instead of an endless loop.
        while (placement->running > 0 && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(placement->running, 0);
    }
    // Gives ids, not titles, each with one ">" for a level of depth: a leaf two levels down reads
    // ">>leaf". Order, depth and visibility can so be compared in one list.
    static QStringList titles(const QList<SpaceSidebarModel::TreeRow>& rows)
    {
        QStringList out;
        for (const auto& row : rows)
            out.append(QString(row.depth, QLatin1Char('>')) + row.item.id);
        return out;
    }

    QTemporaryDir dir;
    // The clock comes before the server because the server is given its address when it is built.
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    Workplace workplace;
    MemoryPages pages;
    std::unique_ptr<TrackedPlacement> placement;
    FakeSidebarNavigation navigation;
    WorkChanges& changes = WorkChanges::shared();
    const qint64 baseVersion = WorkChanges::shared().version();
};

TEST_F(SpaceSidebarModelTest, SectionsAndSelectionFollowTheNavigator)
{
    auto defaults = settings();
    auto sidebar = model(defaults.get());
    // The sections are there before the page is loaded; only their counts are missing.
    EXPECT_EQ(sidebar->sectionRows()[1].count, 0);
    runTask(sidebar->load());
    const auto rows = sidebar->sectionRows();
    ASSERT_EQ(rows.size(), 6);  // not staff: no settings or trash
    EXPECT_EQ(rows[1].count, 4);
    EXPECT_TRUE(rows[3].unread);
    EXPECT_EQ(sidebar->selection(), SidebarRoute::space(QStringLiteral("s1")));

    // The route names another space, yet the selection names "s1": the section is taken from the
    // route and the space from the model, so the row stays selectable in this sidebar.
    navigation.go(SidebarRoute {SidebarRoute::Kind::spaceSection, QStringLiteral("other"), QStringLiteral("calendar"), {}});
    EXPECT_EQ(sidebar->selection(), SidebarRoute::spaceSection(QStringLiteral("s1"), QStringLiteral("calendar")));
    navigation.go(SidebarRoute::item(QStringLiteral("plan")));
    // An open item belongs to the content section, while the selection points to the item's own
    // row.
    EXPECT_EQ(sidebar->currentSection(), QStringLiteral("content"));
    EXPECT_EQ(sidebar->selection(), SidebarRoute::item(QStringLiteral("plan")));
    navigation.go(SidebarRoute::top(QStringLiteral("home")));
    // A page outside the space selects nothing here.
    EXPECT_EQ(sidebar->selection(), std::nullopt);
}

TEST_F(SpaceSidebarModelTest, SwitcherKeepsTheOpenSection)
{
    Space other;
    other.id = QStringLiteral("s2");
    other.orgId = QStringLiteral("o1");
    Space archived = other;
    archived.id = QStringLiteral("old");
    archived.archived = true;
    workplace.account.spaces << other << archived;
    auto sidebar = model(nullptr);
    // "s1" and "s2"; the archived space is left out.
    EXPECT_EQ(sidebar->switchableSpaces().size(), 2);
    // The space already shown gives no target.
    EXPECT_EQ(sidebar->switchTarget(QStringLiteral("s1")), std::nullopt);
    EXPECT_EQ(sidebar->switchTarget(QStringLiteral("s2")), SidebarRoute::space(QStringLiteral("s2")));
    navigation.go(SidebarRoute::spaceSection(QStringLiteral("s1"), QStringLiteral("files")));
    EXPECT_EQ(sidebar->switchTarget(QStringLiteral("s2")), SidebarRoute::spaceSection(QStringLiteral("s2"), QStringLiteral("files")));
    navigation.go(SidebarRoute::item(QStringLiteral("plan")));
    // The item does not belong to the other space, so the switch leads to the content section and
    // not to an item page.
    EXPECT_EQ(sidebar->switchTarget(QStringLiteral("s2")), SidebarRoute::spaceSection(QStringLiteral("s2"), QStringLiteral("content")));
}

TEST_F(SpaceSidebarModelTest, UnknownSpaceHasNoSections)
{
    workplace.account.spaces.clear();
    auto sidebar = model(nullptr);
    EXPECT_FALSE(sidebar->space());
    EXPECT_TRUE(sidebar->sectionRows().isEmpty());
    runTask(sidebar->load());
    // An unknown space must not ask for a page at all, even when load is called.
    EXPECT_EQ(pages.loads, 0);
}

TEST_F(SpaceSidebarModelTest, ExpansionSurvivesARelaunchAndRevealDoesNotWrite)
{
    {
        // The block is one run of the app. At its end the model and the settings object are
        // destroyed, and QSettings writes pending changes when it is destroyed.
        auto defaults = settings();
        auto sidebar = model(defaults.get());
        runTask(sidebar->load());
        // Folders come first, and nested items stay hidden until their parent is opened.
        EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", "untitled", "brief", "plan"}));
        sidebar->setOpen(QStringLiteral("folder"), true);
        // Opening the folder shows "deep" but not "leaf", since "deep" is still closed.
        EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", ">deep", "untitled", "brief", "plan"}));
    }
    {
        auto defaults = settings();
        // The ids of opened rows are stored under a key that belongs to the space.
        EXPECT_EQ(defaults->value(SpaceSidebarModel::treeKey(QStringLiteral("s1"))).toStringList(), QStringList {"folder"});
        auto sidebar = model(defaults.get());
        runTask(sidebar->load());
        ASSERT_TRUE(sidebar->loaded()) << (sidebar->error() ? sidebar->error()->message().toStdString() : "");
        EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", ">deep", "untitled", "brief", "plan"}));
        // Opening a nested item reveals its ancestors without storing them.
        sidebar->setOpen(QStringLiteral("folder"), false);
        navigation.go(SidebarRoute::item(QStringLiteral("leaf")));
        EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", ">deep", ">>leaf", "untitled", "brief", "plan"}));
        EXPECT_TRUE(sidebar->treeRows()[2].selected);
    }
    auto defaults = settings();
    EXPECT_TRUE(defaults->value(SpaceSidebarModel::treeKey(QStringLiteral("s1"))).toStringList().isEmpty());
}

TEST_F(SpaceSidebarModelTest, SearchAndSubmit)
{
    auto sidebar = model(nullptr);
    runTask(sidebar->load());
    // A blank query gives no result list at all, which differs from an empty list for a query
    // without matches.
    EXPECT_EQ(sidebar->searchResults(QStringLiteral("  \n")), std::nullopt);
    // The item's own title is empty, so it is found by the placeholder shown in its place. The
    // query is cut from the translated text to hold in any language.
    const auto untitled = sidebar->searchResults(L10n::Nav::untitled().left(3));
    ASSERT_TRUE(untitled);
    ASSERT_FALSE(untitled->isEmpty());
    EXPECT_EQ(untitled->front().item.id, QStringLiteral("untitled"));
    // Submitting opens a match directly, and capitals do not matter; without a match there is
    // nowhere to go.
    EXPECT_EQ(sidebar->submit(QStringLiteral("PLA")), SidebarRoute::item(QStringLiteral("plan")));
    EXPECT_EQ(sidebar->submit(QStringLiteral("zzz")), std::nullopt);

    for (int i = 0; i < 40; ++i)
        pages.page.overview.items.append(item("x", "doc", "Match"));
    runTask(sidebar->load());
    // Forty items match, and the list is cut at 30. The page is loaded again first because the
    // model keeps the items from its last load.
    EXPECT_EQ(sidebar->searchResults(QStringLiteral("match"))->size(), 30);
}

TEST_F(SpaceSidebarModelTest, DropWritesOneKeyBetweenNeighbours)
{
    QJsonArray rows = fake.table(QStringLiteral("items"));
    // Keys are compared as plain text, where capitals sort before small letters: "Zz" < "a0" <
    // "a1" < "a2". The two nested items keep none.
    const QHash<QString, QString> keys {{"folder", "Zz"}, {"plan", "a0"}, {"brief", "a1"}, {"untitled", "a2"}};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        const QString id = row.value(QStringLiteral("id")).toString();
        if (keys.contains(id))
            row.insert(QStringLiteral("position"), keys.value(id));
        rows[i] = row;
    }
    fake.setTable(QStringLiteral("items"), rows);
    auto sidebar = model(nullptr);
    runTask(sidebar->load());
    EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", "plan", "brief", "untitled"}));

    // Dropping the last document before the first one: one key below "a0"; the
    // folder's key does not count, folders stand apart.
    ASSERT_TRUE(sidebar->drop(QStringLiteral("untitled"), QStringLiteral("plan"), SidebarDropPlace::before));
    // The key is in the model as soon as drop returns, before the server has answered.
    EXPECT_EQ(sidebar->positions().value(QStringLiteral("untitled")), QStringLiteral("Zz"));
    EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", "untitled", "plan", "brief"}));
    // Arguments are the moved item, its parent and the new order of siblings. "brief" now lies
    // between "Zz" and "a0", so it gets "ZzV", a longer key that sorts between them. Its
    // neighbours keep theirs, as the check on "plan" shows.
    runTask(sidebar->saveOrder({QStringLiteral("brief"), std::nullopt, {"untitled", "brief", "plan"}}));
    EXPECT_EQ(sidebar->positions().value(QStringLiteral("brief")), QStringLiteral("ZzV"));
    EXPECT_EQ(sidebar->positions().value(QStringLiteral("plan")), QStringLiteral("a0"));

    QHash<QString, QJsonObject> stored;
    for (const QJsonValue& value : fake.table(QStringLiteral("items")))
        stored.insert(value[QStringLiteral("id")].toString(), value.toObject());
    // The write also names the signed-in user as the one who changed the row.
    EXPECT_EQ(stored.value(QStringLiteral("brief")).value(QStringLiteral("updated_by")).toString(), QStringLiteral("u1"));
    // A lower bound, because the write started by drop is not awaited and its change may or may
    // not be counted yet.
    EXPECT_GE((changes.version() - baseVersion), 1);
    // Onto itself, into a document, or without rights: refused.
    EXPECT_FALSE(sidebar->drop(QStringLiteral("plan"), QStringLiteral("plan"), SidebarDropPlace::after));
    EXPECT_FALSE(sidebar->drop(QStringLiteral("plan"), QStringLiteral("brief"), SidebarDropPlace::into));
    // The changes above made the model load its keys again; those loads must end before the
    // objects they use are destroyed.
    drain();
}

TEST_F(SpaceSidebarModelTest, LinksAndMenuMoves)
{
    auto sidebar = model(nullptr);
    runTask(sidebar->load());
    // The link is built from slugs for the organisation and the space, but from the id for the
    // item.
    EXPECT_EQ(sidebar->itemLink(QStringLiteral("plan")), fake.url().toString() + QStringLiteral("/acme/w/agency/i/plan"));
    // Moving the last document up swaps it with its neighbour; the first one cannot go up.
    sidebar->shift(QStringLiteral("plan"), -1);
    EXPECT_EQ(titles(sidebar->treeRows()), (QStringList {"folder", "untitled", "plan", "brief"}));
    // Neighbours without keys: every document is numbered afresh, and stored;
    // the folder keeps having none.
    EXPECT_EQ(sidebar->positions().value(QStringLiteral("untitled")), QStringLiteral("a0"));
    EXPECT_EQ(sidebar->positions().value(QStringLiteral("brief")), QStringLiteral("a2"));
    EXPECT_FALSE(sidebar->positions().contains(QStringLiteral("folder")));
    // Counts rows whose position is text; rows without a key hold null.
    auto stored = [&] {
        int keyed = 0;
        for (const QJsonValue& row : fake.table(QStringLiteral("items")))
            keyed += row[QStringLiteral("position")].isString() ? 1 : 0;
        return keyed;
    };
    QElapsedTimer timer;
    timer.start();
    // shift returns no task to wait for, so the test polls until the three rows are stored and the
    // change is counted.
    while ((stored() < 3 || (changes.version() - baseVersion) < 1) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Of the six rows the three top-level documents get keys; the folder and the nested items stay
    // without.
    EXPECT_EQ(stored(), 3);
    // Three rows are written, but they count as one change.
    EXPECT_EQ((changes.version() - baseVersion), 1);
    const auto before = sidebar->positions();
    // The folder is the only one at its level and documents are ordered apart from it, so there is
    // no neighbour to swap with.
    sidebar->shift(QStringLiteral("folder"), -1);
    EXPECT_EQ(sidebar->positions(), before);
    drain();
}

TEST_F(SpaceSidebarModelTest, FailedWriteRestoresTheKeys)
{
    auto sidebar = model(nullptr);
    runTask(sidebar->load());
    // No keys yet: the new sibling order is renumbered.
    fake.failNext(QStringLiteral("/rest/v1/items"), TestSupport::HttpResponse::json(500, R"({"message":"boom"})"));
    runTask(sidebar->saveOrder({QStringLiteral("plan"), std::nullopt, {"plan", "brief", "untitled"}}));
    // The new keys were shown while the write was under way; after the failure the model is back
    // to having none.
    EXPECT_TRUE(sidebar->positions().isEmpty());
    // The error belongs to the item operations. The sidebar's own error stays empty, because the
    // loaded page is still good.
    EXPECT_TRUE(sidebar->ops()->error().has_value());
    EXPECT_FALSE(sidebar->error().has_value());
    // A failed write must not make other views load again.
    EXPECT_EQ((changes.version() - baseVersion), 0);
}

TEST_F(SpaceSidebarModelTest, SwitcherSubtitleNamesTheKindAndTheClient)
{
    auto sidebar = model(nullptr);
    // Before the page: the space's kind alone.
    EXPECT_EQ(sidebar->switcherSubtitle(), L10n::Projects::client());
    pages.page.shell.space.client = QStringLiteral("Acme");
    runTask(sidebar->load());
    // The client's name comes with the page, so the addition appears after loading.
    EXPECT_EQ(sidebar->switcherSubtitle(), L10n::Projects::client() + QStringLiteral(" \u00B7 Acme"));
    // A project on the page changes the kind shown, even with empty fields; the client's name
    // stays.
    pages.page.shell.space.project = SpacesProject {};
    runTask(sidebar->load());
    EXPECT_EQ(sidebar->switcherSubtitle(), L10n::Chat::project() + QStringLiteral(" \u00B7 Acme"));

    workplace.account.spaces[0].kind = SpaceKind::internal;
    auto internal = model(nullptr);
    EXPECT_EQ(internal->switcherSubtitle(), L10n::FileReview::internal());
}

TEST_F(SpaceSidebarModelTest, AMovedChangeCounterReloadsThePageAndRevealsTheOpenItem)
{
    // Without keys to fetch, the reload finishes within the bump.
    SpaceSidebarModel sidebar(workplace, QStringLiteral("s1"), &navigation, nullptr, &pages, nullptr, &changes);
    // The page first lacks the open item, so there is no row whose ancestors could be opened.
    pages.page.overview.items.removeAll(item("leaf", "doc", "Leaf", QStringLiteral("deep")));
    navigation.route = SidebarRoute::item(QStringLiteral("leaf"));
    // The route was set directly, so the signal is sent by hand to tell the model.
    emit navigation.changed();
    runTask(sidebar.load());
    EXPECT_EQ(pages.loads, 1);
    EXPECT_TRUE(sidebar.openIds().isEmpty());

    // The open item arrives with the next load, after something was written.
    pages.page.overview.items.append(item("leaf", "doc", "Leaf", QStringLiteral("deep")));
    changes.bump();
    // No waiting is needed: the bump has already loaded the page when it returns.
    EXPECT_EQ(pages.loads, 2);
    ASSERT_TRUE(sidebar.findItem(QStringLiteral("leaf")));
    // The ancestors are opened, not the leaf itself.
    EXPECT_EQ(sidebar.openIds(), (QSet<QString> {"deep", "folder"}));
    EXPECT_EQ(titles(sidebar.treeRows()).filter(QStringLiteral("leaf")), (QStringList {">>leaf"}));
}

TEST_F(SpaceSidebarModelTest, AnOlderKeyLoadArrivingLateIsDropped)
{
    GatedPlacement gated;
    // The first call is answered with the older key "a5", the second with the newer "a0".
    gated.answers = {{{"plan", "a5"}}, {{"plan", "a0"}}};
    SpaceSidebarModel sidebar(workplace, QStringLiteral("s1"), &navigation, nullptr, &pages, &gated, &changes);
    bool loaded = false;
    bool reloaded = false;
    // The page arrives at once; its key load waits at the first gate.
    QCoro::connect(sidebar.load(), &sidebar, [&] { loaded = true; });
    // The page counts as loaded while its order keys are still on their way, so the tree need not
    // wait for them.
    ASSERT_TRUE(sidebar.loaded());
    QCoro::connect(sidebar.loadPositions(), &sidebar, [&] { reloaded = true; });
    // Both key loads are now waiting, each at its own gate, so the test decides which one answers
    // first.
    ASSERT_EQ(gated.gates.size(), 2u);

    // The newer load answers first and its keys are taken.
    gated.open(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(sidebar.positions().value(QStringLiteral("plan")), QStringLiteral("a0"));
    // The first load answers last, with older keys: they are dropped.
    gated.open(0);
    QCoreApplication::processEvents();
    // The first load still runs to its end; only its keys are left out.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(sidebar.positions().value(QStringLiteral("plan")), QStringLiteral("a0"));
}

} // namespace
