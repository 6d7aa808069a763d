#include "tests/OrbrinKit/Sidebars/MemorySpaceSources.h"
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/SettingsShell.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinCore/Localisation/L10n/Projects.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "OrbrinMac/Sidebars/AccountBar.h"
#include "OrbrinKit/AppSettings/SettingsRequest.h"
#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "SupabaseClient/Client.h"
#include "tests/support/FakeSupabase.h"
#include "tests/OrbrinKit/Spaces/FakeSpacesBackend.h"
#include "tests/support/RunTask.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QAction>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Item = ContentTree::Item;

using TestSupport::MemoryPages;
using TestSupport::MemoryPlacement;

// Without a parent the item stands at the top level of the tree; with one it appears only when
// that folder is expanded.
ContentTree::Item item(const QString& id, const char* kind, const char* title, std::optional<QString> parent = std::nullopt)
{
    return TestSupport::contentItem(id, kind, title, std::move(parent));
}

// Keeps a single order in memory, whatever the other arguments of load and save say. Neither
// coroutine awaits anything, so both finish without the event loop.
class MemoryOrders final : public SpaceOrderStore {
public:
    // Empty until the first save, which lets load tell "nothing stored" from a stored empty list.
    std::optional<QStringList> stored;
    QCoro::Task<std::optional<QStringList>> load(QString, QString, Supabase::CancelToken) override
    {
        std::optional<QStringList> copy = stored;
        co_return copy;
    }
    QCoro::Task<> save(QStringList ids, QString, QString, Supabase::CancelToken) override
    {
        stored = ids;
        co_return;
    }
};

// Runs the event loop in slices of up to 10 ms until the condition holds or 5 seconds have passed.
// The condition is asked once more for the result, so a change in the very last slice still
// counts. It is called many times and must therefore have no side effects.
bool processUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Several passes, because handling one event can post another that only a later pass delivers. It
// does not wait for anything to arrive, so a reply from a server needs processUntil or qWaitFor
// instead.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Holds everything the context points at, so it must outlive each view made from it; the tests
// keep their views in local variables, which are destroyed before the fixture.
class SidebarViewTest : public ::testing::Test {
protected:
    SidebarViewTest()
    {
        Space space;
        space.id = QStringLiteral("s1");
        space.orgId = QStringLiteral("o1");
        space.name = QStringLiteral("Studio");
        context.workplace.account.userId = QStringLiteral("u1");
        context.workplace.account.spaces = {space};
        context.workplace.org.id = QStringLiteral("o1");
        context.workplace.org.name = QStringLiteral("Acme");
        // The order of the pages matters: the first one, deals, is what the app's row opens.
        context.workplace.org.navigation.apps = {{QStringLiteral("crm"), {QStringLiteral("deals"), QStringLiteral("companies")}}};
        context.navigation = &navigation;
        context.changes = &changes;
        context.pages = &pages;
        context.placement = &placement;
        context.orders = &orders;
        pages.page.shell.canEdit = true;
        // Three entries at the top level and Inner inside Folder, so Inner's row tells whether
        // Folder is expanded.
        pages.page.overview.items = {item("folder", "folder", "Folder"), item("a", "doc", "Alpha"), item("b", "doc", "Beta"),
                                     item("inner", "doc", "Inner", QStringLiteral("folder"))};
        // Position keys sort as plain text, where capitals come before small letters: "Zz", "a0",
        // "a1" gives Folder, Alpha, Beta.
        placement.keys = {{QStringLiteral("folder"), QStringLiteral("Zz")}, {QStringLiteral("a"), QStringLiteral("a0")},
                          {QStringLiteral("b"), QStringLiteral("a1")}};
    }

    // Each call opens the same settings file in the fixture's directory, so a second view finds
    // what the first one stored. Replacing defaults destroys the previous settings object, to
    // which the earlier context pointed; an earlier view must be gone before this is called again.
    std::unique_ptr<SidebarView> sidebar()
    {
        defaults = std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        context.defaults = defaults.get();
        auto view = std::make_unique<SidebarView>(context);
        view->resize(SidebarView::fixedWidth, 800);
        view->show();
        settle();
        return view;
    }

    QTemporaryDir dir;
    // The hosted backend of the tests that give the workplace one.
    TestSupport::FakeSupabase fake;
    QNetworkAccessManager network;
    std::unique_ptr<QSettings> defaults;
    FakeSidebarNavigation navigation;
    WorkChanges& changes = WorkChanges::shared();
    // The change counter is shared by the whole process and keeps its value between tests, so a
    // test compares the distance from this starting point and not the number itself.
    const qint64 baseVersion = WorkChanges::shared().version();
    MemoryPages pages;
    MemoryPlacement placement;
    MemoryOrders orders;
    SidebarContext context;
};

TEST_F(SidebarViewTest, OrganisationRowsNavigateAndShowSelection)
{
    auto view = sidebar();
    // The width equals SidebarView::fixedWidth, written out as a number here so that a changed
    // constant is noticed.
    EXPECT_EQ(view->width(), 272);
    ASSERT_NE(view->placeView(), nullptr);
    EXPECT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.organization"));
    SidebarRow* calendar = view->placeView()->row(QStringLiteral("sidebar.calendar"));
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(calendar, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::top(QStringLiteral("calendar")));
    // The row is fetched afresh, since the pointer from before the click may belong to a place
    // view that has been replaced.
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.calendar"))->isSelected());
    EXPECT_FALSE(view->placeView()->row(QStringLiteral("sidebar.home"))->isSelected());
    ASSERT_NE(view->placeView()->row(QStringLiteral("sidebar.space.s1")), nullptr);
    // The account holds one space, s1, and the row shows that number.
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.spaces"))->countText(), QStringLiteral("1"));

    // The CRM app row opens the app's first page; the frame then shows the app sidebar.
    QTest::mouseClick(view->placeView()->row(QStringLiteral("sidebar.app.crm")), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::moduleItem(MoreItem::deals));
    EXPECT_EQ(view->frame()->place(), SidebarPlace::appPlace(SidebarApp::crm));
    EXPECT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.app"));
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.crm.deals"))->isSelected());
}

TEST_F(SidebarViewTest, OrganisationRowsShowTheBadgesAndTheAssistantsColour)
{
    // Declared before the view, so it is destroyed after it; the context keeps only a pointer to
    // it.
    BadgesModel badges;
    badges.setInbox(5);
    badges.setChat(3);
    context.badges = &badges;
    context.workplace.org.role = OrgRole::member;
    auto view = sidebar();
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.inbox"))->countText(), QStringLiteral("5"));
    SidebarRow* chat = view->placeView()->row(QStringLiteral("sidebar.chat"));
    // The two badges show differently: the inbox prints its number 5, while unread chat messages
    // give a dot and a spoken description, with no 3 to be seen.
    EXPECT_TRUE(chat->markShown());
    EXPECT_TRUE(chat->countText().isEmpty());
    EXPECT_EQ(chat->accessibleDescription(), L10n::App::Mac::neprecteneZpravy());
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.agent"))->options().iconColor, Colors::named(u"LabelViolet"));
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.home"))->options().iconColor, std::nullopt);

    // Changed while the view is open, without any navigation, so the rows have to follow the model
    // by themselves.
    badges.setChat(0);
    settle();
    chat = view->placeView()->row(QStringLiteral("sidebar.chat"));
    EXPECT_FALSE(chat->markShown());
    EXPECT_TRUE(chat->accessibleDescription().isEmpty());
}

TEST_F(SidebarViewTest, SearchFieldFiltersAndReturnOpensTheFirstMatch)
{
    auto view = sidebar();
    QLineEdit* edit = view->searchField()->edit();
    // The text is matched against the localised titles: "kal" is not part of the row's id,
    // "sidebar.calendar", and still finds it.
    QTest::keyClicks(edit, QStringLiteral("kal"));
    settle();
    EXPECT_EQ(view->frame()->search().query, QStringLiteral("kal"));
    EXPECT_EQ(view->placeView()->rows().size(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::top(QStringLiteral("calendar")));
    EXPECT_TRUE(edit->text().isEmpty());
    // Return raises the submit counter once, and the field was emptied as part of opening the
    // match.
    EXPECT_EQ(view->frame()->search().submits, 1);

    QTest::keyClicks(edit, QStringLiteral("zzz"));
    settle();
    // No row at all is left, so a query without a match does not fall back to the full list.
    EXPECT_TRUE(view->placeView()->rows().isEmpty());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(SidebarViewTest, SpaceSidebarTreeExpandsAcrossRelaunchAndReordersByDrop)
{
    {
        // This view lives in its own block because it has to be destroyed before sidebar() opens
        // the settings again below.
        auto view = sidebar();
        navigation.go(SidebarRoute::space(QStringLiteral("s1")));
        settle();
        ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.space"));
        EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.space.overview"))->isSelected());
        SidebarRow* folder = view->placeView()->row(QStringLiteral("sidebar.item.folder"));
        ASSERT_NE(folder, nullptr);
        // A collapsed folder has no row for its child, not even a hidden one, so the lookup gives
        // null.
        EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.item.inner")), nullptr);
        ASSERT_NE(folder->expandButton(), nullptr);
        folder->expandButton()->click();
        settle();
        EXPECT_NE(view->placeView()->row(QStringLiteral("sidebar.item.inner")), nullptr);
    }
    // A new window reads the expanded folder back.
    auto view = sidebar();
    settle();
    // The route is kept by the fixture's navigation, so the second view opens in space s1 without
    // being sent there.
    ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.space"));
    EXPECT_NE(view->placeView()->row(QStringLiteral("sidebar.item.inner")), nullptr);

    // Dragging Beta onto the top half of Alpha puts it before Alpha.
    SidebarRow* alpha = view->placeView()->row(QStringLiteral("sidebar.item.a"));
    ASSERT_TRUE(alpha->reorderable());
    QMimeData mime;
    mime.setText(QStringLiteral("sidebar:item:b"));
    // A height of 4 is far above the middle of the row, and Alpha is a document, so the drop means
    // before.
    EXPECT_TRUE(alpha->handleDrop(mime, 4));
    settle();
    // One key below Alpha's; the folder's key stands apart.
    EXPECT_EQ(placement.writes, QList<QString> {QStringLiteral("b=Zz")});
    QStringList order;
    for (SidebarRow* row : view->placeView()->rows())
        order.append(row->objectName());
    EXPECT_LT(order.indexOf(QStringLiteral("sidebar.item.b")), order.indexOf(QStringLiteral("sidebar.item.a")));
    // The single placement write moves the shared counter exactly once, which is how other views
    // learn of it.
    EXPECT_EQ((changes.version() - baseVersion), 1);
}

TEST_F(SidebarViewTest, SpaceSearchAndBackRow)
{
    // The route is set directly, before a view exists, so the sidebar has to open in the right
    // place and not be led there.
    navigation.route = SidebarRoute::space(QStringLiteral("s1"));
    auto view = sidebar();
    QTest::keyClicks(view->searchField()->edit(), QStringLiteral("bet"));
    settle();
    // "bet" fits only Beta; the section rows of the space are filtered away along with the other
    // items.
    ASSERT_EQ(view->placeView()->rows().size(), 1);
    QTest::keyClick(view->searchField()->edit(), Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::item(QStringLiteral("b")));
    // The item keeps the space sidebar; its row is selected.
    ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.space"));
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.item.b"))->isSelected());
    auto* back = view->placeView()->findChild<SidebarBackRow*>();
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    // Only the kind is compared: the back row leads from the space to the library, not to the page
    // visited before.
    EXPECT_EQ(navigation.route.kind, SidebarRoute::Kind::spacesLibrary);
}

TEST_F(SidebarViewTest, AppSidebarMarksTheCurrentPageFiltersAndGoesHome)
{
    // A deal page belongs to the CRM app's "deals".
    navigation.route = {SidebarRoute::Kind::other, QStringLiteral("crm"), {}, MoreItem::deals};
    auto view = sidebar();
    ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.app"));
    EXPECT_EQ(view->placeView()->accessibleName(), sidebarAppName(SidebarApp::crm));
    EXPECT_EQ(view->searchField()->edit()->placeholderText(), L10n::App::Mac::hledatStranky());
    // Asks the current place view at every call, so it stays valid when navigation replaces the
    // view in between.
    const auto row = [&](const char* id) { return view->placeView()->row(QString::fromLatin1(id)); };
    ASSERT_NE(row("sidebar.crm.deals"), nullptr);
    EXPECT_TRUE(row("sidebar.crm.deals")->isSelected());
    // trendingUp has no filled variant; building2 has one.
    EXPECT_FALSE(row("sidebar.crm.deals")->iconAsset().endsWith(QLatin1String(".fill")));
    // Moving inside the same app must shift the selection from one row to the other.
    navigation.go(SidebarRoute::moduleItem(MoreItem::companies));
    settle();
    EXPECT_FALSE(row("sidebar.crm.deals")->isSelected());
    EXPECT_TRUE(row("sidebar.crm.companies")->isSelected());
    EXPECT_TRUE(row("sidebar.crm.companies")->iconAsset().endsWith(QLatin1String(".fill")));

    // Trimmed, case-insensitive search; Return opens the first match and empties the query.
    QLineEdit* edit = view->searchField()->edit();
    QTest::keyClicks(edit, QStringLiteral("  OBCH "));
    settle();
    ASSERT_EQ(view->placeView()->rows().size(), 1);
    EXPECT_EQ(view->placeView()->rows()[0]->objectName(), QStringLiteral("sidebar.crm.deals"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::moduleItem(MoreItem::deals));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(view->frame()->search(), (SidebarSearch {QString(), 1}));

    // No match: the no-match line, and Return does nothing.
    const qsizetype gone = navigation.gone.size();
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(view->placeView()->rows().isEmpty());
    EXPECT_NE(view->placeView()->findChild<QLabel*>(QStringLiteral("sidebar.empty")), nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.gone.size(), gone);
    // The counter stands for Returns pressed, not for pages opened, so it goes from 1 to 2 here
    // while the query stays.
    EXPECT_EQ(view->frame()->search(), (SidebarSearch {QStringLiteral("zzz"), 2}));
    QTest::keyClick(edit, Qt::Key_Escape);
    settle();

    // The back row, titled with the organisation, goes home.
    auto* back = view->placeView()->findChild<SidebarBackRow*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), L10n::App::Mac::zpetNaOrganizaci());
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::top(QStringLiteral("home")));
    EXPECT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.organization"));
    // The field is the same but its hint belongs to the place, so leaving the app brings the
    // general hint back.
    EXPECT_EQ(view->searchField()->edit()->placeholderText(), L10n::Shell::search());
}

TEST_F(SidebarViewTest, CompactDensityFromTheDefaults)
{
    {
        // The block ends the life of this settings object, which writes the value to the file
        // before sidebar() opens it.
        QSettings stored(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
        stored.setValue(QStringLiteral("orbrin.density"), QStringLiteral("compact"));
    }
    navigation.route = SidebarRoute::moduleItem(MoreItem::deals);
    auto view = sidebar();
    EXPECT_EQ(view->placeView()->density(), InterfaceDensity::compact);
    SidebarRow* deals = view->placeView()->row(QStringLiteral("sidebar.crm.deals"));
    ASSERT_NE(deals, nullptr);
    // The compact height for rows outside any folder; the back row below uses the same 30.
    EXPECT_EQ(deals->minimumHeight(), 30);
    auto* back = view->placeView()->findChild<SidebarBackRow*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->minimumHeight(), 30);
    // A later place reads it too.
    navigation.go(SidebarRoute::top(QStringLiteral("home")));
    settle();
    EXPECT_EQ(view->placeView()->density(), InterfaceDensity::compact);
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.home"))->minimumHeight(), 30);
}

TEST_F(SidebarViewTest, AChangeRefreshesTheFavouritesBeforeTheSpaces)
{
    TestSupport::FakeSpacesBackend api;
    context.workplace.backend = api.backend;
    // A new random id for each run, so that nothing kept per user can carry over from another
    // test.
    context.workplace.account.userId = QUuid::createUuid().toString();
    FavoritesModel favorites(context.workplace);
    context.favorites = &favorites;
    auto view = sidebar();
    // Both first loads have to be finished here, or their requests would be counted among those
    // that follow the bump.
    ASSERT_TRUE(processUntil([&] { return favorites.loaded() && view->spacesLibrary()->loaded(); }));
    const qsizetype seen = api.server.requests().size();
    changes.bump();
    ASSERT_TRUE(processUntil([&] {
        // One request from opening the view and one from the bump; the second marks the end of the
        // refresh.
        return api.count(QStringLiteral("/api/mobile/v1/spaces/app")) == 2;
    }));
    QStringList order;
    // Looks only at requests made after the bump. Favourites count only when they are read, so a
    // write to the same path would not disturb the order.
    for (const auto& r : api.server.requests().mid(seen))
        if (r.method == "GET" && r.path == QLatin1String("/rest/v1/favorites"))
            order.append(QStringLiteral("favorites"));
        else if (r.path == QLatin1String("/api/mobile/v1/spaces/app"))
            order.append(QStringLiteral("spaces"));
    ASSERT_FALSE(order.isEmpty());
    // Checking just the two ends allows repeated reads: favourites, favourites, spaces would pass,
    // while spaces coming first would not.
    EXPECT_EQ(order.front(), QStringLiteral("favorites"));
    EXPECT_EQ(order.back(), QStringLiteral("spaces"));
}

TEST_F(SidebarViewTest, SpaceSwitcherFaceAndSectionMarks)
{
    // Set before the view opens, because the space's page is read from this source when the place
    // is shown.
    pages.page.shell.counts.chatUnread = true;
    pages.page.shell.space.client = QStringLiteral("Acme");
    navigation.route = SidebarRoute::space(QStringLiteral("s1"));
    auto view = sidebar();
    SidebarListView* place = view->placeView();
    ASSERT_EQ(place->objectName(), QStringLiteral("sidebar.place.space"));
    EXPECT_EQ(place->accessibleName(), QStringLiteral("Studio"));
    auto* switcher = place->findChild<QToolButton*>(QStringLiteral("sidebar.spaceSwitcher"));
    ASSERT_NE(switcher, nullptr);
    auto* name = switcher->findChild<QLabel*>(QStringLiteral("name"));
    auto* subtitle = switcher->findChild<QLabel*>(QStringLiteral("subtitle"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Studio"));
    // The localised word for client, a middle dot and the client's name from the page.
    EXPECT_EQ(subtitle->text(), L10n::Projects::client() + QStringLiteral(" \u00B7 Acme"));
    EXPECT_EQ(place->row(QStringLiteral("sidebar.space.chat"))->accessibleDescription(), L10n::SpacesApp::unread());
    // The unread state belongs to the chat section alone and must not spread to its neighbours.
    EXPECT_TRUE(place->row(QStringLiteral("sidebar.space.tasks"))->accessibleDescription().isEmpty());

    // The menu's last entry leads to the spaces library.
    auto* menu = place->findChild<WebMenu*>(QStringLiteral("sidebar.spaceSwitcher.menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->label(), switcher);
    QTest::mouseClick(switcher, Qt::LeftButton);
    // The panel exists only while the menu is open, so this also proves that the click opened it.
    ASSERT_NE(menu->presenter()->panel(), nullptr);
    auto* all = menu->presenter()->panel()->surface()->column()->findChild<WebMenuRow*>(
        QStringLiteral("sidebar.spaceSwitcher.allSpaces"));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), L10n::Nav::allSpaces());
    QTest::mouseClick(all, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::spacesLibrary());
}

// The rows of an open switcher menu, in order: object names, "divider" for a rule.
QStringList menuRows(WebMenuColumn* column)
{
    QStringList names;
    QVBoxLayout* layout = column->layoutColumn();
    // Layout entries without a widget, such as spacers, are skipped and do not show up in the
    // list.
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* widget = layout->itemAt(i)->widget())
            names.append(qobject_cast<WebMenuRow*>(widget) ? widget->objectName() : QStringLiteral("divider"));
    return names;
}

TEST_F(SidebarViewTest, SpaceSwitcherMenuListsTheSpacesAndKeepsTheSection)
{
    // Each added space covers one rule: s2 is ordinary, s3 is archived, and s4 has a colour name
    // outside the label colours.
    auto addSpace = [&](const char* id, const char* name, std::optional<QString> color, bool archived) {
        Space space;
        space.id = QString::fromLatin1(id);
        space.orgId = QStringLiteral("o1");
        space.name = QString::fromLatin1(name);
        space.color = std::move(color);
        space.icon = QStringLiteral("rocket");
        space.archived = archived;
        context.workplace.account.spaces.append(space);
    };
    addSpace("s2", "Atelier", QStringLiteral("blue"), false);
    addSpace("s3", "Old", QStringLiteral("red"), true);
    addSpace("s4", "Loft", QStringLiteral("chartreuse"), false);
    // Starting in the files section and not on the overview makes it visible whether a switch
    // carries the section along.
    navigation.route = SidebarRoute::spaceSection(QStringLiteral("s1"), QStringLiteral("files"));
    auto view = sidebar();
    // Navigating rebuilds the place and with it the switcher.
    QPointer<WebMenu> menu = view->placeView()->findChild<WebMenu*>(QStringLiteral("sidebar.spaceSwitcher.menu"));
    ASSERT_NE(menu, nullptr);
    // Works on whatever menu the pointer holds at the time of the call, so the pointer has to be
    // renewed after a navigation before this is used again.
    auto open = [&]() -> WebMenuColumn* {
        QTest::mouseClick(menu->label(), Qt::LeftButton);
        WebMenuPanel* panel = menu->presenter()->panel();
        return panel ? panel->surface()->column() : nullptr;
    };
    WebMenuColumn* column = open();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(menu->presenter()->panel()->surface()->width(), 288);
    // Archived spaces are left out; the library entry comes last, after a rule.
    EXPECT_EQ(menuRows(column), (QStringList {"sidebar.spaceSwitcher.s1", "sidebar.spaceSwitcher.s2", "sidebar.spaceSwitcher.s4",
                                              "divider", "sidebar.spaceSwitcher.allSpaces"}));
    auto* current = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.spaceSwitcher.s1"));
    auto* atelier = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.spaceSwitcher.s2"));
    auto* loft = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.spaceSwitcher.s4"));
    ASSERT_TRUE(current && atelier && loft);
    EXPECT_TRUE(current->isCheckedRow());
    EXPECT_FALSE(atelier->isCheckedRow());
    EXPECT_FALSE(loft->isCheckedRow());
    // The space has no client here, so its entry has no second line at all, not an empty one.
    EXPECT_EQ(current->subtitleLabel(), nullptr);
    EXPECT_EQ(atelier->titleLabel()->text(), QStringLiteral("Atelier"));
    // Tiles in the space's label colour; none for a colour that is not one.
    auto* atelierTile = atelier->findChild<SpaceTile*>();
    auto* loftTile = loft->findChild<SpaceTile*>();
    ASSERT_TRUE(atelierTile && loftTile);
    EXPECT_EQ(atelierTile->color(), LabelColor::blue);
    EXPECT_EQ(atelierTile->icon(), QStringLiteral("rocket"));
    EXPECT_EQ(loftTile->color(), std::nullopt);

    // Another space opens in the same section.
    const qsizetype gone = navigation.gone.size();
    QTest::mouseClick(atelier, Qt::LeftButton);
    settle();
    // The navigation may already have deleted the menu together with its place; the QPointer is
    // then null, and both outcomes count as closed.
    EXPECT_TRUE(!menu || !menu->isOpen());
    // Exactly one move is recorded; a second one would mean that the click was handled twice.
    ASSERT_EQ(navigation.gone.size(), gone + 1);
    EXPECT_EQ(navigation.gone.back(), SidebarRoute::spaceSection(QStringLiteral("s2"), QStringLiteral("files")));

    // In the new space's switcher that space is checked; choosing it goes nowhere.
    menu = view->placeView()->findChild<WebMenu*>(QStringLiteral("sidebar.spaceSwitcher.menu"));
    ASSERT_NE(menu, nullptr);
    column = open();
    ASSERT_NE(column, nullptr);
    current = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.spaceSwitcher.s2"));
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isCheckedRow());
    EXPECT_FALSE(column->findChild<WebMenuButton*>(QStringLiteral("sidebar.spaceSwitcher.s1"))->isCheckedRow());
    QTest::mouseClick(current, Qt::LeftButton);
    settle();
    // Choosing the current space causes no navigation, so the menu must survive this time, unlike
    // after the switch above.
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(navigation.gone.size(), gone + 1);
    EXPECT_EQ(navigation.route, SidebarRoute::spaceSection(QStringLiteral("s2"), QStringLiteral("files")));
}

// Stands in for the session and records what the menus ask for. Choosing an organisation only adds
// to the list and leaves current as it was, so a test sees the request without the app actually
// changing over.
class RecordingSession final : public SidebarSession {
public:
    std::optional<QString> current = QStringLiteral("o1");
    QStringList chosen;
    std::optional<QString> currentOrgId() const override { return current; }
    void chooseOrganization(const Organization& organization) override { chosen.append(organization.id); }
    int signOuts = 0;
    void signOut() override { ++signOuts; }
};

TEST_F(SidebarViewTest, SwitcherChangesOrganisation)
{
    RecordingSession session;
    Organization other;
    other.id = QStringLiteral("o2");
    other.name = QStringLiteral("Other");
    // The account must list both organisations; the one the workplace is in is the one that gets
    // the check mark.
    context.workplace.account.orgs = {context.workplace.org, other};
    context.session = &session;
    auto view = sidebar();
    ASSERT_NE(view->switcher(), nullptr);
    EXPECT_EQ(view->switcher()->face()->text(), QStringLiteral("Acme"));
    QTest::mouseClick(view->switcher()->face(), Qt::LeftButton);
    WebMenuPanel* panel = view->switcher()->menu()->presenter()->panel();
    ASSERT_NE(panel, nullptr);
    WebMenuColumn* column = panel->surface()->column();
    auto* current = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.organization.o1"));
    auto* target = column->findChild<WebMenuButton*>(QStringLiteral("sidebar.organization.o2"));
    ASSERT_TRUE(current && target);
    EXPECT_TRUE(current->isCheckedRow());
    EXPECT_FALSE(target->isCheckedRow());
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_FALSE(view->switcher()->menu()->isOpen());
    EXPECT_EQ(session.chosen, QStringList {QStringLiteral("o2")});
    // The choice reaches two receivers: the session is told which organisation, and the navigation
    // is told once that a switch happened.
    EXPECT_EQ(navigation.switches, 1);
}

TEST_F(SidebarViewTest, SwitcherSettingsPaneAsksForTheSettingsWindow)
{
    // Declared before the view for the same reason as other models: the context holds a bare
    // pointer to it.
    RecordingSession session;
    context.session = &session;
    auto view = sidebar();
    int settingsOpened = 0;
    QObject::connect(view.get(), &SidebarView::openSettingsRequested, [&] { ++settingsOpened; });
    QTest::mouseClick(view->switcher()->face(), Qt::LeftButton);
    WebMenuPanel* panel = view->switcher()->menu()->presenter()->panel();
    ASSERT_NE(panel, nullptr);
    auto* security = panel->surface()->column()->findChild<WebMenuRow*>(QStringLiteral("sidebar.organizationMenu.security"));
    ASSERT_NE(security, nullptr);
    QTest::mouseClick(security, Qt::LeftButton);
    // The wanted tab is left in the shared request, while the view's signal asks for the window;
    // both are needed to land on the right pane.
    EXPECT_EQ(SettingsRequest::shared().history().current(), SettingsTab::security);
    EXPECT_EQ(settingsOpened, 1);
}

// Opens the account menu by a click on its face and gives its column.
WebMenuColumn* openAccountMenu(AccountBar* bar)
{
    // The result is null when the click opened nothing, so callers assert on it before using the
    // column.
    QTest::mouseClick(bar->face(), Qt::LeftButton);
    WebMenuPanel* panel = bar->menu()->presenter()->panel();
    return panel ? panel->surface()->column() : nullptr;
}

// The account menu's entries in order: a row by its object name and text,
// a caption by its text, anything else as a divider.
QStringList accountEntries(WebMenuColumn* column)
{
    QStringList out;
    QLayout* layout = column->layoutColumn();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        // Rows are recognised first, then labels. Whatever else sits in the column comes out as a
        // divider, so an unexpected widget shows up as a surplus entry in the comparison.
        if (auto* row = qobject_cast<WebMenuRow*>(widget))
            out.append(row->objectName() + QStringLiteral(" ") + row->text());
        else if (auto* label = qobject_cast<QLabel*>(widget))
            out.append(QStringLiteral("caption ") + label->text());
        else
            out.append(QStringLiteral("divider"));
    }
    return out;
}

TEST_F(SidebarViewTest, AccountMenuOpensSettingsPanesAndSignsOut)
{
    RecordingSession session;
    context.session = &session;
    context.workplace.account.email = QStringLiteral("jana@example.com");
    auto view = sidebar();
    auto* bar = view->findChild<AccountBar*>();
    ASSERT_NE(bar, nullptr);
    // Without a full name the e-mail names the person, and is the caption too.
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("sidebar.account.name"))->text(), QStringLiteral("jana@example.com"));
    EXPECT_EQ(bar->face()->accessibleName(), QStringLiteral("jana@example.com"));
    int settingsOpened = 0;
    // Starts as true, so the check further down fails both when the menu was still open and when
    // the signal never came.
    bool openWhileOpening = true;
    QObject::connect(view.get(), &SidebarView::openSettingsRequested, [&] {
        ++settingsOpened;
        // Reads the menu's state at the moment of the signal; after the click it would be closed
        // in either order.
        openWhileOpening = bar->menu()->isOpen();
    });
    WebMenuColumn* column = openAccountMenu(bar);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(bar->menu()->isOpen());
    EXPECT_EQ(accountEntries(column),
              (QStringList {QStringLiteral("caption jana@example.com"),
                            QStringLiteral("sidebar.account.profile ") + L10n::SettingsShell::Pages::profile(),
                            QStringLiteral("sidebar.account.appearance ") + L10n::App::Mac::vzhled(),
                            QStringLiteral("sidebar.account.notifications ") + L10n::App::Mac::oznameni(),
                            QStringLiteral("sidebar.account.security ") + L10n::App::Mac::prihlaseniAZabezpeceni(),
                            QStringLiteral("divider"), QStringLiteral("sidebar.account.signOut ") + L10n::Auth::signOut()}));
    for (const char* name : {"profile", "appearance", "notifications", "security", "signOut"}) {
        auto* row = column->findChild<WebMenuRow*>(QStringLiteral("sidebar.account.") + QLatin1String(name));
        ASSERT_NE(row, nullptr) << name;
        EXPECT_TRUE(row->isEnabled()) << name;
        EXPECT_NE(row->findChild<OrbrinIconView*>(), nullptr) << name;
    }

    // Choosing a pane closes the menu before the settings window is asked for.
    QTest::mouseClick(column->findChild<WebMenuRow*>(QStringLiteral("sidebar.account.security")), Qt::LeftButton);
    EXPECT_FALSE(bar->menu()->isOpen());
    EXPECT_FALSE(openWhileOpening);
    EXPECT_EQ(SettingsRequest::shared().history().current(), SettingsTab::security);
    EXPECT_EQ(settingsOpened, 1);
    // A pane row and the sign-out row share one menu, so this guards against the wrong action
    // running.
    EXPECT_EQ(session.signOuts, 0);
    // The separate settings button asks for the window by itself, with the menu closed, which
    // makes it the second request.
    bar->settingsButton()->click();
    EXPECT_EQ(settingsOpened, 2);
}

TEST_F(SidebarViewTest, EveryAccountMenuRowRunsItsAction)
{
    RecordingSession session;
    context.workplace.account.email = QStringLiteral("jana@example.com");
    // A case without a tab is the sign-out row; the checks at the end of the loop branch on that.
    const struct {
        const char* row;
        std::optional<SettingsTab> tab;
    } cases[] {
        {"profile", SettingsTab::profile},
        {"appearance", SettingsTab::appearance},
        {"notifications", SettingsTab::notifications},
        {"security", SettingsTab::security},
        {"signOut", std::nullopt},
    };
    for (const auto& c : cases) {
        // Start every case from another pane, so that a missed open shows.
        SettingsRequest::shared().history().open(SettingsTab::general);
        // A new bar for every case gives a closed menu and a fresh signal count. The session is
        // shared by all cases, which is why sign-outs are compared with the number before the
        // click.
        AccountBar bar(context.workplace, &session);
        bar.resize(SidebarView::fixedWidth, bar.height());
        bar.show();
        int settingsOpened = 0;
        QObject::connect(&bar, &AccountBar::openSettingsRequested, [&] { ++settingsOpened; });
        const int signOutsBefore = session.signOuts;
        WebMenuColumn* column = openAccountMenu(&bar);
        ASSERT_NE(column, nullptr) << c.row;
        auto* row = column->findChild<WebMenuRow*>(QStringLiteral("sidebar.account.") + QLatin1String(c.row));
        ASSERT_NE(row, nullptr) << c.row;
        QTest::mouseClick(row, Qt::LeftButton);
        EXPECT_FALSE(bar.menu()->isOpen()) << c.row;
        if (c.tab) {
            EXPECT_EQ(SettingsRequest::shared().history().current(), *c.tab) << c.row;
            EXPECT_EQ(settingsOpened, 1) << c.row;
            EXPECT_EQ(session.signOuts, signOutsBefore) << c.row;
        } else {
            // Signing out must not open the settings as well, just as a pane must not sign out.
            EXPECT_EQ(settingsOpened, 0) << c.row;
            EXPECT_EQ(session.signOuts, signOutsBefore + 1) << c.row;
        }
    }
}

TEST_F(SidebarViewTest, AccountBarWithoutNameOrEmail)
{
    auto view = sidebar();
    auto* bar = view->findChild<AccountBar*>();
    ASSERT_NE(bar, nullptr);
    // With neither a name nor an e-mail a dash fills the place, both on the face and for assistive
    // technology.
    EXPECT_EQ(bar->face()->accessibleName(), QStringLiteral("—"));
    EXPECT_EQ(bar->findChild<QLabel*>(QStringLiteral("sidebar.account.name"))->text(), QStringLiteral("—"));
    WebMenuColumn* column = openAccountMenu(bar);
    ASSERT_NE(column, nullptr);
    // No caption: the menu starts with the profile pane.
    const QStringList entries = accountEntries(column);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), QStringLiteral("sidebar.account.profile ") + L10n::SettingsShell::Pages::profile());
    // Four panes, one divider and the sign-out row; a caption would make it seven.
    EXPECT_EQ(entries.size(), 6);
    EXPECT_EQ(column->findChild<QLabel*>(QStringLiteral("sidebar.account.email")), nullptr);
}

TEST_F(SidebarViewTest, MembersButtonAsksAgainForTheMembersSection)
{
    auto view = sidebar();
    int opened = 0;
    QObject::connect(view.get(), &SidebarView::openOrgSettingsRequested, [&] { ++opened; });
    auto* members = view->findChild<AccountBar*>()->membersButton();
    OrgSettingsRequest& request = OrgSettingsRequest::shared();
    // The request object is shared across tests, so only the difference in its version means
    // something.
    const qint64 before = request.version();
    members->click();
    // The second click asks for the pane that is already set. The version still has to move,
    // because otherwise nobody could tell that the request was made again.
    members->click();
    EXPECT_EQ(request.pane(), OrgSettingsSection::members);
    EXPECT_EQ(request.version(), before + 2);
    EXPECT_EQ(opened, 2);
}

TEST_F(SidebarViewTest, FavouritesGroupShowsTheFavouritesLoadedFromTheBackend)
{
    // A real backend talking to the fake server, so that the favourites pass through actual
    // requests and parsing.
    context.workplace.backend = std::make_shared<Backend>(
        OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
        std::make_shared<MemorySessionStorage>(), &network);
    // Waits until the auth client is ready, before the models and the view begin to load.
    TestSupport::runTask(context.workplace.backend->supabase().auth().ready());
    // A copy of Studio under the id "old", marked archived, to which one of the favourites below
    // belongs.
    Space archived = context.workplace.account.spaces[0];
    archived.id = QStringLiteral("old");
    archived.archived = true;
    context.workplace.account.spaces.append(archived);
    // Lets the fake server join a favourite to its item; the title "Brief" and the kind are stored
    // only in the items table.
    fake.setForeignKey(QStringLiteral("favorites"), QStringLiteral("item_id"), QStringLiteral("items"));
    fake.setTable(QStringLiteral("items"), {QJsonObject {{"id", "42"}, {"title", "Brief"}, {"kind", "doc"}}});
    fake.setTable(QStringLiteral("favorites"), {});
    FavoritesModel favorites(context.workplace);
    context.favorites = &favorites;

    // Nothing starred: no group at all.
    auto view = sidebar();
    // The model counts as loaded even when it is empty, so the missing group below is a result and
    // not just an early look.
    ASSERT_TRUE(processUntil([&] { return favorites.loaded(); }));
    EXPECT_EQ(view->placeView()->findChild<SidebarGroup*>(QStringLiteral("sidebar.group.favorites")), nullptr);

    // A write elsewhere moves the counter and the frame reloads the favourites.
    fake.setTable(QStringLiteral("favorites"),
                  {QJsonObject {{"id", "f1"}, {"user_id", "u1"}, {"workspace_id", "s1"}, {"item_id", "42"}, {"position", "a0"}},
                   QJsonObject {{"id", "f2"}, {"user_id", "u1"}, {"workspace_id", "old"}, {"item_id", QJsonValue()}, {"position", "a1"}}});
    changes.bump();
    // The model keeps both entries: f1 points at item 42 in Studio, while f2 has no item and
    // stands for the archived space itself.
    ASSERT_TRUE(processUntil([&] { return favorites.entries().size() == 2; }));
    settle();
    EXPECT_NE(view->placeView()->findChild<SidebarGroup*>(QStringLiteral("sidebar.group.favorites")), nullptr);
    SidebarRow* row = view->placeView()->row(QStringLiteral("sidebar.favorite.f1"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->options().title, QStringLiteral("Brief"));
    // The tooltip adds the name of the space, found through the favourite's workspace id s1.
    EXPECT_EQ(row->toolTip(), QStringLiteral("Brief · Studio"));
    // The favourite of an archived space stays stored but is not shown.
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.favorite.f2")), nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::item(QStringLiteral("42")));

    // A space row's payload is refused by a favourite row.
    auto* mime = new QMimeData;
    mime->setText(SidebarDragPayload {SidebarDragPayload::List::space, QStringLiteral("s1")}.string());
    // Refused because the payload names another list; the height does not matter here.
    EXPECT_FALSE(view->placeView()->row(QStringLiteral("sidebar.favorite.f1"))->handleDrop(*mime, 0.1));
    delete mime;

    // The item's own icon, muted and never filled.
    row = view->placeView()->row(QStringLiteral("sidebar.favorite.f1"));
    EXPECT_EQ(row->iconAsset(), OrbrinIcon::chosenAsset(OrbrinIcon::Name::fileText, false));
    EXPECT_EQ(row->options().iconColor, Colors::named(u"InkMuted"));

    // Open first; a single favourite has no move items.
    auto* organization = qobject_cast<OrganizationSidebarView*>(view->placeView());
    ASSERT_NE(organization, nullptr);
    const auto entry = favorites.entries().front();
    const auto menu = organization->favoriteMenu(entry, {QStringLiteral("f1")});
    QStringList names;
    QHash<QString, QAction*> actions;
    for (QAction* action : menu->actions()) {
        // Takes the third part of the name, counted from zero: "sidebar.favoriteMenu.open" gives
        // "open".
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName().section(QLatin1Char('.'), 2));
        // All separators share the key "-" and overwrite one another, which does no harm, as only
        // real actions are looked up.
        actions.insert(names.back(), action);
    }
    EXPECT_EQ(names, (QStringList {"open", "openInNewTab", "copyLink", "-", "unfavorite"}));
    // The route already points at item 42 from the click above, so it is moved away first;
    // otherwise the check would pass without the action doing anything.
    navigation.go(SidebarRoute::top(QStringLiteral("home")));
    actions[QStringLiteral("open")]->trigger();
    EXPECT_EQ(navigation.route, SidebarRoute::item(QStringLiteral("42")));
    // With three ids the move entries appear. f1 is the first of them, so it can only go down.
    const auto three = organization->favoriteMenu(entry, {QStringLiteral("f1"), QStringLiteral("x"), QStringLiteral("y")});
    QStringList enabled;
    for (QAction* action : three->actions())
        if (action->objectName().startsWith(QLatin1String("sidebar.favoriteMenu.move")))
            enabled.append(action->objectName().section(QLatin1Char('.'), 2) + (action->isEnabled() ? "+" : "-"));
    EXPECT_EQ(enabled, (QStringList {"moveUp-", "moveDown+"}));

    // Search shows the favourite in its own group, not draggable; Return opens it.
    navigation.go(SidebarRoute::top(QStringLiteral("home")));
    settle();
    QLineEdit* edit = view->searchField()->edit();
    QTest::keyClicks(edit, QStringLiteral("brie"));
    settle();
    EXPECT_NE(view->placeView()->findChild<SidebarGroup*>(QStringLiteral("sidebar.group.favorites")), nullptr);
    SidebarRow* found = view->placeView()->row(QStringLiteral("sidebar.favorite.f1"));
    ASSERT_NE(found, nullptr);
    // The filtered list shows only a part of the favourites, so reordering is switched off there.
    EXPECT_FALSE(found->reorderable());
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::item(QStringLiteral("42")));
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(SidebarViewTest, SpaceRowsDrawTheSpaceTile)
{
    TestSupport::FakeSpacesBackend api;
    SpacesCard studio;
    studio.id = QStringLiteral("s1");
    studio.name = QStringLiteral("Studio");
    studio.color = QStringLiteral("teal");
    studio.icon = QStringLiteral("rocket");
    // Copying the previous card and changing a few fields keeps the cases apart: Odd has an
    // unknown colour and no icon, Plain has no colour at all. Both are expected to give a tile
    // without a colour.
    SpacesCard odd = studio;
    odd.id = QStringLiteral("s2");
    odd.name = QStringLiteral("Odd");
    odd.color = QStringLiteral("mauve");
    odd.icon.reset();
    odd.unread = true;
    SpacesCard plain = odd;
    plain.id = QStringLiteral("s3");
    plain.name = QStringLiteral("Plain");
    plain.color.reset();
    plain.unread = false;
    api.library.spaces = {studio, odd, plain};
    context.workplace.backend = api.backend;
    context.workplace.account.userId = QUuid::createUuid().toString();
    auto view = sidebar();
    // The account itself knows only s1, so a row for s3 proves that the cards from the backend
    // have arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->placeView()->row(QStringLiteral("sidebar.space.s3")) != nullptr; }));

    struct Case {
        const char* id;
        std::optional<LabelColor> color;
        std::optional<QString> icon;
        bool unread;
    };
    const Case cases[] {{"s1", LabelColor::teal, QStringLiteral("rocket"), false},
                        {"s2", std::nullopt, std::nullopt, true},
                        {"s3", std::nullopt, std::nullopt, false}};
    // Run once per place, so the same expectations hold for both sidebars. An ASSERT inside leaves
    // only this lambda, and the trace names the place and the space that failed.
    const auto check = [&](const char* where) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(where) + " " + c.id);
            SidebarRow* row = view->placeView()->row(QStringLiteral("sidebar.space.") + QLatin1String(c.id));
            ASSERT_NE(row, nullptr);
            const auto* tile = row->findChild<SpaceTile*>();
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->color(), c.color);
            EXPECT_EQ(tile->icon(), c.icon);
            EXPECT_EQ(tile->side(), 24);
            EXPECT_EQ(tile->radius(), 8);
            EXPECT_EQ(row->markShown(), c.unread);
            // An unread space explains its dot in the tooltip; any other space shows its title
            // there.
            EXPECT_EQ(row->toolTip(), c.unread ? L10n::SpacesApp::unread() : row->options().title);
        }
    };
    check("organisation");
    navigation.go(SidebarRoute::spacesLibrary());
    settle();
    // Waits for the place, its last row and the unread mark together, since the check that follows
    // reads all of them without waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return view->placeView()->objectName() == QLatin1String("sidebar.place.spaces")
            && view->placeView()->row(QStringLiteral("sidebar.space.s3")) != nullptr
            && view->placeView()->row(QStringLiteral("sidebar.space.s2"))->markShown();
    }));
    check("spaces");
}

TEST_F(SidebarViewTest, SpacesSidebarShowsShelvesAndGroupsOnceLoaded)
{
    TestSupport::FakeSpacesBackend library;
    SpacesCard card;
    card.id = QStringLiteral("s1");
    card.name = QStringLiteral("Studio");
    card.unread = true;
    // The copy is unread too, but its archive date moves it to the archived shelf, so each of the
    // two counts below is 1 and not 2.
    SpacesCard old = card;
    old.id = QStringLiteral("old");
    old.archivedAt = QStringLiteral("2026-01-01");
    library.library.spaces = {card, old};
    // Allows the row for a new space, which is checked further down.
    library.library.canCreate = true;
    context.workplace.backend = library.backend;
    context.workplace.account.userId = QUuid::createUuid().toString();
    auto view = sidebar();
    navigation.go(SidebarRoute::spacesLibrary());
    settle();
    // The place's own library model shows counts once its load has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The row is looked up at every poll and tested for null, because loading can replace the
        // rows between two polls.
        SidebarRow* all = view->placeView()->row(QStringLiteral("sidebar.spaces.spaces"));
        return all && all->countText() == QLatin1String("1");
    }));
    ASSERT_EQ(view->placeView()->objectName(), QStringLiteral("sidebar.place.spaces"));
    EXPECT_TRUE(view->placeView()->row(QStringLiteral("sidebar.spaces.spaces"))->isSelected());
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.spaces.spaces"))->countText(), QStringLiteral("1"));
    SidebarRow* space = view->placeView()->row(QStringLiteral("sidebar.space.s1"));
    ASSERT_NE(space, nullptr);
    EXPECT_TRUE(space->markShown());
    EXPECT_NE(view->placeView()->row(QStringLiteral("sidebar.spaces.new")), nullptr);
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.spaces.shelf.archived"))->countText(), QStringLiteral("1"));

    QLineEdit* edit = view->searchField()->edit();
    QTest::keyClicks(edit, QStringLiteral("stud"));
    settle();
    // "stud" leaves the space alone in the list; the shelves and the row for a new space are
    // filtered out.
    EXPECT_EQ(view->placeView()->rows().size(), 1);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(navigation.route, SidebarRoute::space(QStringLiteral("s1")));
}

TEST_F(SidebarViewTest, OrganisationSpacesComeFromTheLibraryWithTheFullMenu)
{
    TestSupport::FakeSpacesBackend api;
    SpacesCard studio;
    studio.id = QStringLiteral("s1");
    studio.name = QStringLiteral("Studio");
    studio.orgSlug = QStringLiteral("acme");
    studio.slug = QStringLiteral("studio");
    studio.manage = true;
    SpacesCard zed = studio;
    zed.id = QStringLiteral("s2");
    zed.name = QStringLiteral("Zed");
    zed.manage = false;
    api.library.spaces = {studio, zed};
    api.library.canCreate = true;
    context.workplace.backend = api.backend;
    context.workplace.account.userId = QUuid::createUuid().toString();
    auto view = sidebar();
    // Once loaded, the cards (not the account's one space) make the group.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->placeView()->row(QStringLiteral("sidebar.space.s2")) != nullptr; }));
    SpacesLibraryModel* library = view->spacesLibrary();
    ASSERT_NE(library, nullptr);

    QList<int> shifts;
    QMenu menu;
    // Fills a plain menu without showing it. A move is reported to the callback as an offset, so
    // the menu itself does not reorder anything.
    populateSpaceMenu(menu, QStringLiteral("s1"), &navigation, library, [&](int offset) { shifts.append(offset); });
    QStringList names;
    QHash<QString, QAction*> actions;
    for (QAction* action : menu.actions()) {
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName().section(QLatin1Char('.'), 2));
        actions.insert(names.back(), action);
    }
    EXPECT_EQ(names, (QStringList {"open", "openInNewTab", "-", "toggleFavorite", "copyLink", "-", "newTask", "settings",
                                   "-", "moveUp", "moveDown"}));

    actions[QStringLiteral("toggleFavorite")]->trigger();
    // No event has run since the trigger, so the model changes its state at once and the request
    // follows, as the wait below confirms.
    EXPECT_TRUE(library->space(QStringLiteral("s1"))->favorite);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (const auto& r : api.requests(QStringLiteral("/rest/v1/favorites")))
            if (r.method == "POST")
                return true;
        return false;
    }));
    actions[QStringLiteral("newTask")]->trigger();
    EXPECT_EQ(navigation.newTasks, QStringList {QStringLiteral("s1")});
    actions[QStringLiteral("settings")]->trigger();
    EXPECT_EQ(navigation.route, SidebarRoute::spaceSection(QStringLiteral("s1"), QStringLiteral("settings")));
    actions[QStringLiteral("moveDown")]->trigger();
    // One step down is the offset 1.
    EXPECT_EQ(shifts, QList<int> {1});
    actions[QStringLiteral("copyLink")]->trigger();
    // The link ends with the card's two slugs, "acme" for the organisation and "studio" for the
    // space. Only the ending is compared, since the front part depends on the configuration.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("/acme/w/studio")));

    // Another page's change reloads the shared library.
    const qsizetype loads = api.count(QStringLiteral("/api/mobile/v1/spaces/app"));
    changes.bump();
    EXPECT_TRUE(QTest::qWaitFor([&] { return api.count(QStringLiteral("/api/mobile/v1/spaces/app")) == loads + 1; }));
}

TEST_F(SidebarViewTest, SpaceSidebarLoadsItsPageWithoutAPageSource)
{
    TestSupport::FakeSpacesBackend api;
    api.page.shell.counts.files = 2;
    api.page.overview.items = {item("a", "doc", "Alpha")};
    context.workplace.backend = api.backend;
    context.workplace.account.userId = QUuid::createUuid().toString();
    context.workplace.account.spaces[0].slug = QStringLiteral("studio");
    // Without a page source the view has to fetch the space's page from the backend by itself.
    context.pages = nullptr;
    auto view = sidebar();
    navigation.go(SidebarRoute::space(QStringLiteral("s1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->placeView()->row(QStringLiteral("sidebar.item.a")) != nullptr; }));
    // The count comes from the page's shell, so it shows that the whole page was taken over and
    // not just its items.
    EXPECT_EQ(view->placeView()->row(QStringLiteral("sidebar.space.files"))->countText(), QStringLiteral("2"));
    ASSERT_NE(view->spaceModel()->spaceModel(), nullptr);
    EXPECT_TRUE(view->spaceModel()->spaceModel()->loaded());

    // A moved counter reloads the page once.
    changes.bump();
    // Two requests in all: the one that opened the space and the reload.
    EXPECT_TRUE(QTest::qWaitFor([&] { return api.count(QStringLiteral("/api/mobile/v1/spaces/space")) == 2; }));
    // Opening the space records a visit; the reload must not record another.
    EXPECT_EQ(api.count(QStringLiteral("/rest/v1/rpc/touch_space_visit")), 1);
}

} // namespace
