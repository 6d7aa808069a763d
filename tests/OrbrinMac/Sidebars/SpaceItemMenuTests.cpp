/*
 * Exercises the context menus, the drop handling and the add menu of a space's sidebar against a
 * local HTTP server. The fixture fixes rights and items in memory, and build() then loads a model
 * and puts the view on it, so it has to run before a test touches either. Tests trigger menu
 * actions or emit signals and follow the effect in the requests the server recorded, in the route
 * and tabs of the fake navigation, and in the change counter shared by the process. Effects that
 * need a reply are awaited by pumping the event loop.
 */
#include "tests/OrbrinKit/Sidebars/MemorySpaceSources.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Create.h"
#include "OrbrinCore/Localisation/L10n/SpaceModules.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10n/TaskDatabase.h"
#include "OrbrinMac/Design/UndoBanner.h"
#include "OrbrinMac/Items/ItemOpsSheets.h"
#include "OrbrinMac/Items/NameSheet.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "tests/OrbrinCore/SignedInBackend.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/RunTask.h"
#include "tests/support/TestHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::HttpRequest;
using TestSupport::HttpResponse;
using TestSupport::runTask;
using Item = ContentTree::Item;

const QString folderId = QStringLiteral("7b2e0000-0000-4000-8000-000000000001");
const QString docId = QStringLiteral("7b2e0000-0000-4000-8000-000000000002");
const QString listId = QStringLiteral("7b2e0000-0000-4000-8000-000000000003");

using TestSupport::MemoryPages;
using TestSupport::MemoryPlacement;

ContentTree::Item item(const QString& id, const char* kind, const char* title, std::optional<QString> parent = std::nullopt)
{
    return TestSupport::contentItem(id, kind, title, std::move(parent));
}

// Polls done() between short rounds of event handling, so replies and queued calls can arrive on
// this thread. After 20 seconds it gives up, but asks done() once more, so a condition that came
// true in the last round still counts.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer cap(std::chrono::seconds(20));
    while (!done() && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The entries of a menu: texts, "-" for dividers, submenus as "title>".
QStringList entries(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions()) {
        // Separators are tested first because a section heading is a separator too: one with text
        // becomes "#title", a bare one "-". Left to the last branch, a bare divider would add an
        // empty string.
        if (action->isSeparator())
            out.append(action->text().isEmpty() ? QStringLiteral("-") : QStringLiteral("#") + action->text());
        else if (action->menu())
            out.append(action->text() + QLatin1Char('>'));
        else
            out.append(action->text());
    }
    return out;
}

// Matches the exact text among the menu's own actions; entries of a submenu are found only through
// submenu->menu(). Returns nullptr without a match, so a caller that triggers directly relies on
// the entry being there.
QAction* find(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

class SpaceItemMenuTest : public ::testing::Test {
protected:
    SpaceItemMenuTest()
    {
        Space space;
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o1");
        space.name = QStringLiteral("Studio");
        space.slug = QStringLiteral("web");
        workplace.account.spaces = {space};
        workplace.org.slug = QStringLiteral("north");
        workplace.backend = TestSupport::signedInBackend(server, &network);
        pages.page.shell.canEdit = true;
        pages.page.shell.canCreateItems = true;
        pages.page.overview.items = {item(folderId, "folder", "Folder"), item(docId, "doc", "Doc"),
                                     item(listId, "list", "List", folderId)};
        // One answer serves all requests. A creation reads its id as "x", which is why the folder
        // test ends on the route of item x.
        server.setHandler([](const HttpRequest&) { return HttpResponse::json(200, R"({"ok":true,"id":"x"})"); });
        navigation.route = SidebarRoute::space(QStringLiteral("s1"));
    }

    void build()
    {
        model = std::make_unique<SpaceSidebarModel>(workplace, QStringLiteral("s1"), &navigation, nullptr, &pages,
                                                    &placement, &changes);
        // The rights and items in pages are taken over by this load. A test that changes
        // pages.page afterwards has to load again or call build() again before it looks at a menu.
        runTask(model->load());
        frame = std::make_unique<SidebarFrameModel>(&navigation, QList<AvailableApp> {});
        view = std::make_unique<SpaceSidebarView>(model.get(), frame.get(), &navigation);
        view->resize(272, 700);
        view->show();
        QCoreApplication::processEvents();
    }

    qint64 bumps() const { return changes.version() - base; }
    qsizetype requestsTo(const char* endpoint) const
    {
        qsizetype n = 0;
        for (const HttpRequest& r : server.requests())
            n += r.path == QStringLiteral("/api/mobile/v1/") + QString::fromLatin1(endpoint) ? 1 : 0;
        return n;
    }

    // The model, frame and view declared below are given references or pointers to these members.
    // Being declared later, they are destroyed first, the view before the frame and the model.
    TestSupport::TestHttpServer server;
    QNetworkAccessManager network;
    Workplace workplace;
    MemoryPages pages;
    MemoryPlacement placement;
    FakeSidebarNavigation navigation;
    WorkChanges& changes = WorkChanges::shared();
    // Taken when the fixture is constructed. The shared counter outlives a test, so bumps()
    // subtracts this start value: a counter at 7 that moves to 8 reads as 1.
    const qint64 base = WorkChanges::shared().version();
    std::unique_ptr<SpaceSidebarModel> model;
    std::unique_ptr<SidebarFrameModel> frame;
    std::unique_ptr<SpaceSidebarView> view;
};

TEST_F(SpaceItemMenuTest, EntriesFollowKindRightsAndPlace)
{
    namespace Mac = L10n::App::Mac;
    namespace Menu = L10n::SpaceModules::ItemMenu;
    const QString open = Mac::otevritVNovemPanelu();
    const QString copy = L10n::SpacesApp::Menu::copy();
    const QString up = Mac::Shell::moveUp();
    const QString down = Mac::Shell::moveDown();
    struct Case {
        const char* name;
        bool canEdit;
        bool canCreate;
        QString id;
        bool inTree;
        QStringList expected;
    };
    // Up and down need the item's place in the tree, so the doc has them there and loses them in
    // the search results: 10 entries against 8, dividers included. A list has no duplicate entry.
    // The folder's submenu depends on the right to create, while its duplicate entry stays without
    // it. Without edit rights just open and copy remain, with no divider after them.
    const Case cases[] {
        {"doc in the tree", true, true, docId, true,
         {open, copy, QStringLiteral("-"), Menu::rename(), Menu::move(), up, down, Menu::duplicate(), QStringLiteral("-"),
          Menu::trash()}},
        {"doc in the search results", true, true, docId, false,
         {open, copy, QStringLiteral("-"), Menu::rename(), Menu::move(), Menu::duplicate(), QStringLiteral("-"),
          Menu::trash()}},
        {"list", true, true, listId, true,
         {open, copy, QStringLiteral("-"), Menu::rename(), Menu::move(), up, down, QStringLiteral("-"), Menu::trash()}},
        {"folder", true, true, folderId, true,
         {open, copy, QStringLiteral("-"), Mac::noveVeSlozce() + QLatin1Char('>'), QStringLiteral("-"), Menu::rename(),
          Menu::move(), up, down, Menu::duplicate(), QStringLiteral("-"), Menu::trash()}},
        {"folder without the right to create", true, false, folderId, true,
         {open, copy, QStringLiteral("-"), Menu::rename(), Menu::move(), up, down, Menu::duplicate(), QStringLiteral("-"),
          Menu::trash()}},
        {"without edit rights", false, true, docId, true, {open, copy}},
    };
    for (const Case& c : cases) {
        pages.page.shell.canEdit = c.canEdit;
        pages.page.shell.canCreateItems = c.canCreate;
        build();
        const auto menu = view->itemMenu(c.id, c.inTree);
        EXPECT_EQ(entries(*menu), c.expected) << c.name;
    }
}

TEST_F(SpaceItemMenuTest, FavouriteEntryFollowsTheCallbacks)
{
    build();
    QStringList toggled;
    bool favourite = true;
    // Both callbacks capture the locals by reference, so flipping favourite below changes what the
    // next menu is told.
    view->setFavorites({[&](const QString& space, const QString& id) { return favourite && space == QStringLiteral("s1") && id == docId; },
                        [&](const QString& space, const QString& id) { toggled.append(space + QLatin1Char('/') + id); }});
    auto menu = view->itemMenu(docId, true);
    ASSERT_GE(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[2]->text(), L10n::App::Mac::Shell::unfavorite());
    menu->actions()[2]->trigger();
    EXPECT_EQ(toggled, QStringList {QStringLiteral("s1/") + docId});
    favourite = false;
    // The text is chosen when a menu is built, so a second menu is needed to see the other
    // wording.
    menu = view->itemMenu(docId, true);
    EXPECT_EQ(menu->actions()[2]->text(), L10n::App::Mac::Shell::favorite());

    // Without edit rights the menu ends after the favourite entry.
    pages.page.shell.canEdit = false;
    // Reloads the model of the same view; build() would make a new view, which has no favourite
    // callbacks set.
    runTask(model->load());
    menu = view->itemMenu(docId, true);
    EXPECT_EQ(menu->actions().size(), 3);
}

TEST_F(SpaceItemMenuTest, OpenTabAndCopyLink)
{
    build();
    const auto menu = view->itemMenu(docId, true);
    find(*menu, L10n::App::Mac::otevritVNovemPanelu())->trigger();
    EXPECT_EQ(navigation.opened, QList<SidebarRoute> {SidebarRoute::item(docId)});
    find(*menu, L10n::SpacesApp::Menu::copy())->trigger();
    // The expected path is built from the organisation slug "north" and the space slug "web" of
    // the fixture. Only the end is compared, so the host stays open.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("/north/w/web/i/") + docId));
}

TEST_F(SpaceItemMenuTest, NewInFolderSubmenuCreatesInsideTheFolderAndOpensIt)
{
    build();
    const auto menu = view->itemMenu(folderId, true);
    QAction* submenu = find(*menu, L10n::App::Mac::noveVeSlozce());
    ASSERT_NE(submenu, nullptr);
    ASSERT_NE(submenu->menu(), nullptr);
    const QStringList inside = entries(*submenu->menu());
    namespace Rows = L10n::SpacesApp::Add::Rows;
    EXPECT_EQ(inside, (QStringList {QStringLiteral("#") + L10n::Create::newIn(QStringLiteral("Folder")), Rows::doc(),
                                    Rows::note(), Rows::template_(),
                                    QStringLiteral("#") + L10n::SpacesApp::Add::Groups::organize(),
                                    Rows::database() + QLatin1Char('>'), Rows::folder()}));
    find(*submenu->menu(), Rows::doc())->trigger();
    ASSERT_TRUE(waitUntil([&] { return bumps() == 1; }));
    const QJsonObject sent = server.lastRequest().json().object();
    EXPECT_EQ(sent.value(QStringLiteral("parentId")).toString(), folderId);
    EXPECT_EQ(sent.value(QStringLiteral("kind")).toString(), QStringLiteral("doc"));
    // Opening the new item is awaited on its own, since the test assumes no order between the bump
    // and the navigation.
    ASSERT_TRUE(waitUntil([&] { return navigation.route == SidebarRoute::item(QStringLiteral("x")); }));

    // The folder entry asks for a name first.
    find(*submenu->menu(), Rows::folder())->trigger();
    ASSERT_TRUE(model->ops()->naming());
    EXPECT_EQ(model->ops()->naming()->parentId, folderId);
    ASSERT_NE(view->sheets()->folderSheet(), nullptr);
}

TEST_F(SpaceItemMenuTest, TrashShowsTheUndoBannerAndUndoRestores)
{
    // The doc to be trashed is the one on screen, so trashing it must also lead away from it, back
    // to the space.
    navigation.route = SidebarRoute::item(docId);
    build();
    auto menu = view->itemMenu(docId, true);
    QAction* trash = find(*menu, L10n::SpaceModules::ItemMenu::trash());
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->property("destructive").toBool());
    trash->trigger();
    ASSERT_TRUE(waitUntil([&] { return view->undoBanner() != nullptr; }));
    EXPECT_EQ(requestsTo("spaces/items/archive"), 1);
    EXPECT_EQ(navigation.route, SidebarRoute::space(QStringLiteral("s1")));
    EXPECT_TRUE(view->undoBanner()->isVisible());
    // The signal stands in for the click on the banner. The banner goes at once, before the
    // restore request is waited for.
    emit view->undoBanner()->undo();
    EXPECT_EQ(view->undoBanner(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return requestsTo("spaces/items/restore") == 1; }));
    // One bump comes from the archiving and one from the restoring, which makes 2.
    ASSERT_TRUE(waitUntil([&] { return bumps() == 2; }));
}

TEST_F(SpaceItemMenuTest, RenameOpensTheNameSheetAndSendsTheName)
{
    build();
    const auto menu = view->itemMenu(docId, true);
    find(*menu, L10n::SpaceModules::ItemMenu::rename())->trigger();
    auto* sheet = qobject_cast<NameSheet*>(view->sheets()->renameSheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Doc"));
    // The outer spaces are dropped on saving: "  Renamed " goes out as "Renamed".
    sheet->field()->setText(QStringLiteral("  Renamed "));
    sheet->save();
    ASSERT_TRUE(waitUntil([&] { return requestsTo("spaces/items/rename") == 1; }));
    EXPECT_EQ(server.lastRequest().json().object().value(QStringLiteral("title")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(model->ops()->renaming(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return bumps() == 1; }));
}

TEST_F(SpaceItemMenuTest, DropOnTheMiddleOfAFolderRowMovesTheItemIntoIt)
{
    build();
    SidebarRow* folder = view->row(QStringLiteral("sidebar.item.") + folderId);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(folder->reorderable());
    QMimeData mime;
    // A drag carries its item as text, the prefix sidebar:item: followed by the id.
    mime.setText(QStringLiteral("sidebar:item:") + docId);
    // Half the drop height is the middle of the row, which means into the folder. The height
    // depends on the density, so it is asked for instead of written as a number.
    EXPECT_TRUE(folder->handleDrop(mime, sidebarDropHeight(InterfaceDensity::comfortable) / 2.0));
    ASSERT_TRUE(waitUntil([&] { return requestsTo("spaces/items/move") == 1; }));
    const QJsonObject sent = server.lastRequest().json().object();
    EXPECT_EQ(sent.value(QStringLiteral("ids")).toArray(), QJsonArray {docId});
    EXPECT_EQ(sent.value(QStringLiteral("parentId")).toString(), folderId);
    ASSERT_TRUE(waitUntil([&] { return bumps() == 1; }));
}

TEST_F(SpaceItemMenuTest, RowsOpenTheItemMenu)
{
    build();
    SidebarRow* doc = view->row(QStringLiteral("sidebar.item.") + docId);
    ASSERT_NE(doc, nullptr);
    QStringList shown;
    // Queued before the signal, because showing the menu blocks until it closes. The zero timer
    // fires inside that wait, notes the entries and closes the popup; set up afterwards it would
    // never run.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = entries(*menu);
            menu->close();
        }
    });
    emit doc->menuRequested(doc->mapToGlobal(QPoint(4, 4)));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), L10n::App::Mac::otevritVNovemPanelu());
    EXPECT_TRUE(shown.contains(L10n::SpaceModules::ItemMenu::trash()));
}

TEST_F(SpaceItemMenuTest, AddMenuOnlyWithTheRightToCreate)
{
    build();
    EXPECT_NE(view->addMenu(), nullptr);
    pages.page.shell.canCreateItems = false;
    // The view is built again so that it sees the withdrawn right; the result is then nullptr, not
    // an empty menu.
    build();
    EXPECT_EQ(view->addMenu(), nullptr);
}

} // namespace
