/*
 * Drives the organisation sidebar's model against a fake Supabase server, a temporary settings
 * file and a recording navigator. The fixture fills a workplace with spaces, and a test changes
 * that workplace first and then calls model() to build a sidebar from it. The order of spaces
 * lives both in the settings and in the sidebar_orders table, and favourites come from a separate
 * FavoritesModel that a test attaches. Writes to the server finish after the call that started
 * them, so tests turn the event loop until the fake table shows the result.
 */
#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Session/MemorySessionStorage.h"
#include "OrbrinKit/Sidebars/OrganizationSidebarModel.h"
#include "SupabaseClient/Client.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"
#include "tests/support/FakeSupabase.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::runTask;
using Row = OrganizationSidebarModel::Row;

// Keeps the list order, so one comparison checks both which spaces are there and how they are
// sorted.
QStringList idsOf(const QList<SidebarSpaceEntry>& entries)
{
    QStringList out;
    for (const auto& e : entries)
        out.append(e.id);
    return out;
}

// Collects route ids, not the titles on screen. That is why a search for "ko" can be compared with
// "tasks" and "trash".
QStringList titlesOf(const QList<Row>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out.append(r.route.id);
    return out;
}

// Turns the event loop until the condition holds or five seconds have passed, then returns the
// condition's last value, so false means a timeout. The condition is called many times and should
// only look, not change anything.
bool processUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// One user, u1, who is a plain member of organisation o1. Tests refer to the spaces by index as
// well as by id: 0 is Gamma, 1 is "alpha 10", 2 is "Alpha 2", and the last one belongs to another
// organisation.
class OrganizationSidebarModelTest : public ::testing::Test {
protected:
    OrganizationSidebarModelTest()
    {
        workplace.account.userId = QStringLiteral("u1");
        workplace.org.id = QStringLiteral("o1");
        workplace.org.role = OrgRole::member;
        // The names mix upper and lower case and contain numbers to try the sorting, and there are
        // seven because the sidebar shows five. An id is the name in lower case without spaces, so
        // "alpha 10" becomes alpha10.
        for (const char* name : {"Gamma", "alpha 10", "Alpha 2", "Beta", "Delta", "Epsilon", "Zeta"}) {
            Space space;
            space.id = QString::fromLatin1(name).toLower().remove(QLatin1Char(' '));
            space.orgId = QStringLiteral("o1");
            space.name = QString::fromLatin1(name);
            workplace.account.spaces.append(space);
        }
        // A space of o2, which must not turn up in the sidebar of o1 or in its count.
        Space elsewhere;
        elsewhere.id = QStringLiteral("other");
        elsewhere.orgId = QStringLiteral("o2");
        workplace.account.spaces.append(elsewhere);

        // The table exists but has no row, so a first sync finds no order on the server.
        fake.setTable(QStringLiteral("sidebar_orders"), {});
        workplace.backend = std::make_shared<Backend>(
            OrbrinConfig {fake.url(), QString::fromLatin1(TestSupport::FakeSupabase::anonKey), fake.url(), QStringLiteral("orbrin")},
            std::make_shared<MemorySessionStorage>(), &network, &clock);
        // Auth is brought to its ready state here, before a test sends requests of its own.
        runTask(workplace.backend->supabase().auth().ready());
        store = std::make_unique<RepositorySpaceOrderStore>(workplace.backend);
        defaults = std::make_unique<QSettings>(dir.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat);
    }

    // Every call builds a new model over the same settings and store, so what one model saves can
    // be read by the next. The workplace is passed as it stands at the moment of the call.
    std::unique_ptr<OrganizationSidebarModel> model(QList<AvailableApp> apps = {})
    {
        return std::make_unique<OrganizationSidebarModel>(workplace, std::move(apps), &navigation, defaults.get(), store.get());
    }
    // The settings key for this user and organisation. Its value is one string of ids joined by
    // commas.
    QString orderKey() const { return OrganizationSidebarModel::spaceOrderKey(QStringLiteral("u1"), QStringLiteral("o1")); }
    // Gives an empty array while no row has been written, so it can be polled before the first
    // upload arrives.
    QJsonArray serverIds() const
    {
        const QJsonArray rows = fake.table(QStringLiteral("sidebar_orders"));
        return rows.isEmpty() ? QJsonArray() : rows[0].toObject().value(QStringLiteral("ids")).toArray();
    }

    // The order of these members matters. The fake server uses the clock, the backend in workplace
    // points to network and clock, and the settings file lies in dir. Destruction runs in reverse,
    // so defaults writes its file before dir removes the folder.
    QTemporaryDir dir;
    TestSupport::ManualClock clock;
    TestSupport::FakeSupabase fake {&clock};
    QNetworkAccessManager network;
    Workplace workplace;
    std::unique_ptr<RepositorySpaceOrderStore> store;
    std::unique_ptr<QSettings> defaults;
    FakeSidebarNavigation navigation;
};

TEST_F(OrganizationSidebarModelTest, TopRowsByRoleAndAgency)
{
    EXPECT_EQ(model()->topDestinations(), (QStringList {"agent", "home", "inbox", "tasks", "calendar", "chat"}));
    // A viewer loses the agent row, and the agency flag adds reports at the end.
    workplace.org.role = OrgRole::viewer;
    workplace.org.agency = true;
    EXPECT_EQ(model()->topDestinations(), (QStringList {"home", "inbox", "tasks", "calendar", "chat", "reports"}));
    workplace.org.role = OrgRole::owner;
    // With a parent organisation set, even an owner gets no agent row. The agency flag is still on
    // from the step above.
    workplace.org.parentId = QStringLiteral("parent");
    EXPECT_FALSE(model()->topDestinations().contains(QStringLiteral("agent")));

    auto sidebar = model();
    sidebar->setBadges({5, 3, 2});
    const auto rows = sidebar->topRows();
    // Without the agent row, home is row 0, inbox 1, tasks 2 and chat 4. Inbox shows the 5 and
    // tasks the 2, while chat gets an unread mark and no number.
    EXPECT_EQ(rows[1].count, 5);
    EXPECT_EQ(rows[2].count, 2);
    EXPECT_TRUE(rows[4].unread);
    EXPECT_EQ(rows[4].count, 0);
}

TEST_F(OrganizationSidebarModelTest, AppRowStaysSelectedOnItsPages)
{
    auto sidebar = model({{SidebarApp::crm, {MoreItem::deals, MoreItem::companies}}, {SidebarApp::brand, {MoreItem::brands}}});
    // The page's own id, "deal", matches no row. What ties it to an app is its module, companies,
    // which is in the crm list.
    navigation.route = SidebarRoute {SidebarRoute::Kind::other, QStringLiteral("deal"), {}, MoreItem::companies};
    // An app has one row, and its route is the first module in the app's list. So a page under
    // companies selects deals, the row that is really there.
    EXPECT_EQ(sidebar->selection(), SidebarRoute::moduleItem(MoreItem::deals));
    EXPECT_EQ(sidebar->appRows()[0].route, SidebarRoute::moduleItem(MoreItem::deals));
    EXPECT_EQ(sidebar->appRows()[1].identifier, QStringLiteral("sidebar.app.brand"));
    navigation.route = SidebarRoute::top(QStringLiteral("calendar"));
    EXPECT_EQ(sidebar->selection(), SidebarRoute::top(QStringLiteral("calendar")));
}

TEST_F(OrganizationSidebarModelTest, SearchAndSubmit)
{
    auto sidebar = model({{SidebarApp::crm, {MoreItem::deals}}});
    const auto trash = sidebar->search(QStringLiteral("ko"));
    EXPECT_EQ(titlesOf(trash.destinations), (QStringList {"tasks", "trash"}));
    // Spaces around the text and letter case are ignored, and 2 sorts before 10 because numbers
    // compare by value.
    const auto spaces = sidebar->search(QStringLiteral(" alpha "));
    EXPECT_TRUE(spaces.destinations.isEmpty());
    EXPECT_EQ(titlesOf(spaces.spaces), (QStringList {"alpha2", "alpha10"}));
    EXPECT_TRUE(sidebar->search(QStringLiteral("zzzz")).empty());
    EXPECT_EQ(sidebar->submit(QStringLiteral("kal")), SidebarRoute::top(QStringLiteral("calendar")));
    // The name of an app opens its first module, here deals. Blank text, as in the next check,
    // opens nothing.
    EXPECT_EQ(sidebar->submit(QStringLiteral("crm")), SidebarRoute::moduleItem(MoreItem::deals));
    EXPECT_EQ(sidebar->submit(QStringLiteral("   ")), std::nullopt);
}

TEST_F(OrganizationSidebarModelTest, FiveSpacesInThePersonsOrder)
{
    auto sidebar = model();
    // Default order by name (numbers by value); the first five are shown.
    EXPECT_EQ(idsOf(sidebar->orderedSpaces()), (QStringList {"alpha2", "alpha10", "beta", "delta", "epsilon"}));
    // The count covers all seven spaces of o1, not just the five shown, and leaves out the one of
    // o2.
    EXPECT_EQ(sidebar->allSpacesRow().count, 7);
    // Zeta is a real space but seventh by name, so it is hidden, and ghost is no space at all.
    // That leaves delta and beta in front, followed by the three unlisted ones by name: alpha2,
    // alpha10, epsilon.
    defaults->setValue(orderKey(), QStringLiteral("zeta,delta,beta,ghost"));
    // The stored order arranges the five; it does not choose them.
    EXPECT_EQ(idsOf(sidebar->orderedSpaces()), (QStringList {"delta", "beta", "alpha2", "alpha10", "epsilon"}));

    EXPECT_TRUE(sidebar->moveSpace(QStringLiteral("epsilon"), QStringLiteral("delta"), SidebarDropPlace::before));
    // Hidden ids keep their place after the visible ones.
    EXPECT_EQ(defaults->value(orderKey()).toString(), QStringLiteral("epsilon,delta,beta,alpha2,alpha10,zeta,ghost"));
    // Seven is the five visible ids plus zeta and ghost, not the seven spaces: gamma was neither
    // shown nor stored, so it is not written.
    ASSERT_TRUE(processUntil([&] { return serverIds().size() == 7; }));
    EXPECT_EQ(serverIds().first().toString(), QStringLiteral("epsilon"));

    // Zeta is not among the five on screen, so it cannot be dragged and the call reports that
    // nothing moved.
    EXPECT_FALSE(sidebar->moveSpace(QStringLiteral("zeta"), QStringLiteral("delta"), SidebarDropPlace::after));
    // A shift of 1 is one step down: epsilon changes places with delta.
    sidebar->shiftSpace(QStringLiteral("epsilon"), 1);
    EXPECT_EQ(idsOf(sidebar->orderedSpaces()), (QStringList {"delta", "epsilon", "beta", "alpha2", "alpha10"}));
    // The list had seven ids after the first upload too, so the size alone would pass at once.
    // Epsilon at index 1 shows that the second upload has arrived.
    ASSERT_TRUE(processUntil([&] { return serverIds().size() == 7 && serverIds()[1].toString() == QLatin1String("epsilon"); }));
    // Let the client take the last answer.
    QElapsedTimer settle;
    settle.start();
    // The condition looks at the time alone, so events keep running for a little over 200 ms. The
    // table can hold the new order before the reply has reached the client.
    processUntil([&] { return settle.elapsed() > 200; });
}

TEST_F(OrganizationSidebarModelTest, SpaceLinksAndCreation)
{
    Organization org;
    org.id = QStringLiteral("o1");
    org.slug = QStringLiteral("acme");
    workplace.account.orgs = {org};
    workplace.account.spaces[0].slug = QStringLiteral("gamma");
    auto sidebar = model();
    // A link is the base address, the organisation's slug, "w" and the space's slug. Both slugs
    // were set above, before the model was built.
    EXPECT_EQ(sidebar->spaceLink(QStringLiteral("gamma")), fake.url().toString() + QStringLiteral("/acme/w/gamma"));
    EXPECT_EQ(sidebar->spaceLink(QStringLiteral("missing")), std::nullopt);
    EXPECT_FALSE(sidebar->canCreateSpaces());
}

TEST_F(OrganizationSidebarModelTest, SyncTakesTheServerOrderOrUploadsTheLocalOne)
{
    defaults->setValue(orderKey(), QStringLiteral("beta,alpha2"));
    auto sidebar = model();
    // The server has no row yet, so the order in the settings is uploaded unchanged.
    runTask(sidebar->syncSpaceOrder());
    EXPECT_EQ(serverIds(), (QJsonArray {QStringLiteral("beta"), QStringLiteral("alpha2")}));

    fake.setTable(QStringLiteral("sidebar_orders"),
                  {QJsonObject {{QStringLiteral("user_id"), QStringLiteral("u1")}, {QStringLiteral("org_id"), QStringLiteral("o1")},
                                {QStringLiteral("list"), QStringLiteral("spaces")}, {QStringLiteral("ids"), QJsonArray {QStringLiteral("delta")}}}});
    runTask(sidebar->syncSpaceOrder());
    // The server's list replaces the local one and is not merged with it: beta and alpha2 are gone
    // from the settings.
    EXPECT_EQ(defaults->value(orderKey()).toString(), QStringLiteral("delta"));
    EXPECT_EQ(idsOf(sidebar->orderedSpaces()).first(), QStringLiteral("delta"));

    // A failed read keeps the local order.
    fake.failNext(QStringLiteral("/rest/v1/sidebar_orders"), TestSupport::HttpResponse::json(500, R"({"message":"down"})"));
    // The error must not escape from the task, or running it would fail the test here.
    runTask(sidebar->syncSpaceOrder());
    EXPECT_EQ(defaults->value(orderKey()).toString(), QStringLiteral("delta"));
}

TEST_F(OrganizationSidebarModelTest, SyncStopsWaitingForTheServerWhenTheModelGoesAway)
{
    defaults->setValue(orderKey(), QStringLiteral("beta"));
    fake.setTable(QStringLiteral("sidebar_orders"),
                  {QJsonObject {{QStringLiteral("user_id"), QStringLiteral("u1")}, {QStringLiteral("org_id"), QStringLiteral("o1")},
                                {QStringLiteral("list"), QStringLiteral("spaces")}, {QStringLiteral("ids"), QJsonArray {QStringLiteral("delta")}}}});
    // The answer would come long after the test has given up waiting.
    fake.setDelay(QStringLiteral("/rest/v1/sidebar_orders"), std::chrono::minutes(10));
    auto sidebar = model();
    QObject context;
    bool finished = false;
    QCoro::connect(sidebar->syncSpaceOrder(), &context, [&] { finished = true; });
    // Wait until the request has reached the server, so that the model is destroyed in the middle
    // of the read and not before it.
    ASSERT_TRUE(processUntil([&] { return !fake.server().requests().isEmpty()
                                          && fake.server().requests().last().path.startsWith(QLatin1String("/rest/v1/sidebar_orders")); }));
    EXPECT_FALSE(finished);
    // Destroying the model has to end the running sync, although the server has not answered. The
    // task must then finish without touching the settings, which still say beta and not the
    // server's delta.
    sidebar.reset();
    EXPECT_TRUE(processUntil([&] { return finished; }));
    EXPECT_EQ(defaults->value(orderKey()).toString(), QStringLiteral("beta"));
}

TEST_F(OrganizationSidebarModelTest, SpaceRowsCarryTheEntrysLookAndUnreadMark)
{
    auto sidebar = model();
    SidebarSpaceEntry read;
    read.id = QStringLiteral("a");
    read.name = QStringLiteral("Alpha");
    read.color = QStringLiteral("teal");
    read.icon = QStringLiteral("rocket");
    SidebarSpaceEntry unread;
    unread.id = QStringLiteral("b");
    unread.name = QStringLiteral("Beta");
    unread.unread = true;
    // These two entries take the place of the seven from the workplace, so the rows below come
    // from them alone.
    sidebar->setSpaces({read, unread}, true);
    const auto rows = sidebar->spaceRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].color, QStringLiteral("teal"));
    EXPECT_EQ(rows[0].icon, QStringLiteral("rocket"));
    EXPECT_FALSE(rows[0].unread);
    // A missing colour stays missing, and a missing icon is an empty string. The row does not fill
    // in a default for either.
    EXPECT_EQ(rows[1].color, std::nullopt);
    EXPECT_TRUE(rows[1].icon.isEmpty());
    EXPECT_TRUE(rows[1].unread);
    // Search results draw the same rows.
    const auto found = sidebar->search(QStringLiteral("bet")).spaces;
    ASSERT_EQ(found.size(), 1);
    // The whole row is compared, so a search result that dropped the unread mark would fail here.
    EXPECT_EQ(found[0], rows[1]);
}

// Makes a favourite of a space as a whole: the empty third field is what tells it from a favourite
// item inside the space. Position is a text key, and favourites are sorted by it.
FavoriteEntry favoriteOf(const Space& space, const char* id, const char* position)
{
    return {QString::fromLatin1(id), space, std::nullopt, QString::fromLatin1(position)};
}

TEST_F(OrganizationSidebarModelTest, SearchFindsFavouritesAndReturnOpensThemLast)
{
    Space gamma = workplace.account.spaces[0];
    auto sidebar = model();
    FavoritesModel favorites(workplace);
    sidebar->setFavorites(&favorites);
    const FavoriteEntry brief {QStringLiteral("f1"), gamma,
                               SpaceItem {QStringLiteral("42"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}}, {}};
    // Its name also matches "brie", but no space in the workplace has the id "gone", so the search
    // must leave it out.
    Space archived = gamma;
    archived.id = QStringLiteral("gone");
    archived.name = QStringLiteral("Briefs archive");
    favorites.setEntries({brief, favoriteOf(gamma, "f2", "a1"), favoriteOf(archived, "f3", "a2")});

    const auto byItem = sidebar->search(QStringLiteral("brie"));
    ASSERT_EQ(byItem.favorites.size(), 1);
    EXPECT_EQ(byItem.favorites[0].id, QStringLiteral("f1"));
    EXPECT_FALSE(byItem.empty());
    // No destination or space matches this text, so Return falls through to the favourite and
    // opens its item, not the space around it.
    EXPECT_EQ(sidebar->submit(QStringLiteral("brie")), SidebarRoute::item(QStringLiteral("42")));

    // A space favourite matches by the space's name; the space itself is opened first.
    const auto bySpace = sidebar->search(QStringLiteral("gamm"));
    EXPECT_EQ(bySpace.spaces.size(), 1);
    // The favourite f1 lies in Gamma too, but an item is matched by its own title, so f2 is the
    // one result.
    ASSERT_EQ(bySpace.favorites.size(), 1);
    EXPECT_EQ(bySpace.favorites[0].id, QStringLiteral("f2"));
    EXPECT_EQ(sidebar->submit(QStringLiteral("gamm")), SidebarRoute::space(gamma.id));
}

TEST_F(OrganizationSidebarModelTest, FavouritesShowOnlyActiveSpacesOfTheOrganisation)
{
    auto sidebar = model();
    // The list is empty both before a favourites model is attached and while the attached one has
    // no entries.
    EXPECT_TRUE(sidebar->visibleFavorites().isEmpty());
    FavoritesModel favorites(workplace);
    sidebar->setFavorites(&favorites);
    EXPECT_TRUE(sidebar->visibleFavorites().isEmpty());

    Space archived = workplace.account.spaces[1];
    archived.archived = true;
    workplace.account.spaces[1] = archived;
    // The model is rebuilt to see the archived flag, and the new one needs its favourites attached
    // again.
    sidebar = model();
    sidebar->setFavorites(&favorites);
    Space gone;
    gone.id = QStringLiteral("gone");
    // One favourite for each case: f1 and f5 are active spaces of o1, f2 is archived, f3 belongs
    // to o2 and f4 is a space the account does not have.
    favorites.setEntries({favoriteOf(workplace.account.spaces[0], "f1", "a0"), favoriteOf(archived, "f2", "a1"),
                          favoriteOf(workplace.account.spaces.last(), "f3", "a2"), favoriteOf(gone, "f4", "a3"),
                          favoriteOf(workplace.account.spaces[2], "f5", "a4")});
    QStringList shown;
    for (const auto& f : sidebar->visibleFavorites())
        shown.append(f.id);
    EXPECT_EQ(shown, (QStringList {"f1", "f5"}));
    // Hidden favourites are filtered out for display only and stay in the favourites model.
    EXPECT_EQ(favorites.entries().size(), 5);
}

TEST_F(OrganizationSidebarModelTest, FavouriteRowsTitlesIconsAndMenu)
{
    Space web = workplace.account.spaces[0];
    web.name = QStringLiteral("Web");
    web.color = QStringLiteral("teal");
    web.icon = QStringLiteral("globe");
    workplace.account.spaces[0] = web;
    auto sidebar = model();

    FavoriteEntry item {QStringLiteral("f1"), web, SpaceItem {QStringLiteral("42"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}}, {}};
    // The ids of the visible favourites in order. A row finds its own place in this list to decide
    // which moves its menu offers: f1 is in the middle and can go both ways.
    const QStringList three {"f0", "f1", "f2"};
    const auto itemRow = sidebar->favoriteRow(item, three);
    EXPECT_EQ(itemRow.title, QStringLiteral("Brief"));
    // An item's tooltip adds the name of its space, while a space's own tooltip is just its name.
    EXPECT_EQ(itemRow.tooltip, QStringLiteral("Brief · Web"));
    EXPECT_EQ(itemRow.route, SidebarRoute::item(QStringLiteral("42")));
    EXPECT_EQ(itemRow.tint, QStringLiteral("InkMuted"));
    EXPECT_FALSE(itemRow.filled);
    EXPECT_FALSE(itemRow.spaceIcon);
    EXPECT_TRUE(itemRow.moveItems && itemRow.canMoveUp && itemRow.canMoveDown);

    const auto spaceRow = sidebar->favoriteRow(favoriteOf(web, "f0", "a0"), three);
    EXPECT_EQ(spaceRow.title, QStringLiteral("Web"));
    EXPECT_EQ(spaceRow.tooltip, QStringLiteral("Web"));
    EXPECT_EQ(spaceRow.route, SidebarRoute::space(web.id));
    EXPECT_EQ(spaceRow.icon, QStringLiteral("globe"));
    EXPECT_TRUE(spaceRow.filled && spaceRow.spaceIcon);
    EXPECT_EQ(spaceRow.tint, QStringLiteral("teal"));
    EXPECT_FALSE(spaceRow.canMoveUp);
    EXPECT_TRUE(spaceRow.canMoveDown);
    EXPECT_TRUE(spaceRow.canCopyLink);

    EXPECT_FALSE(sidebar->favoriteRow(favoriteOf(web, "f2", "a2"), three).canMoveDown);
    const auto single = sidebar->favoriteRow(favoriteOf(web, "f0", "a0"), {"f0"});
    // With nothing to change places with, the menu has no move entries. The same goes for a list
    // that does not contain the favourite.
    EXPECT_FALSE(single.moveItems);
    EXPECT_FALSE(sidebar->favoriteRow(favoriteOf(web, "f0", "a0"), {}).moveItems);

    Space odd = web;
    odd.color = QStringLiteral("mauve");
    // A colour name the sidebar does not know and no colour at all both end up as gray.
    EXPECT_EQ(sidebar->favoriteRow(favoriteOf(odd, "f0", "a0"), {}).tint, QStringLiteral("gray"));
    odd.color.reset();
    EXPECT_EQ(sidebar->favoriteRow(favoriteOf(odd, "f0", "a0"), {}).tint, QStringLiteral("gray"));
    Space revoked = web;
    revoked.id = QStringLiteral("revoked");
    // Only the id differs from web, and no space in the account has it, so there is no link to
    // offer.
    EXPECT_FALSE(sidebar->favoriteRow(favoriteOf(revoked, "f0", "a0"), {}).canCopyLink);
}

TEST_F(OrganizationSidebarModelTest, FavouriteLinksUseTheSpacesOrganisation)
{
    Organization org;
    org.id = QStringLiteral("o1");
    org.slug = QStringLiteral("acme");
    Organization child;
    child.id = QStringLiteral("o3");
    child.parentId = QStringLiteral("o1");
    child.slug = QStringLiteral("kid");
    workplace.org = org;
    workplace.account.orgs = {org, child};
    Space web;
    web.id = QStringLiteral("web");
    web.orgId = QStringLiteral("o3");
    web.slug = QStringLiteral("web");
    workplace.account.spaces.append(web);
    auto sidebar = model();
    const QString base = fake.url().toString();
    FavoriteEntry item {QStringLiteral("f1"), web, SpaceItem {QStringLiteral("42"), QStringLiteral("Brief"), QStringLiteral("doc"), {}, {}}, {}};
    // The space belongs to o3, so the link starts with that organisation's slug, kid, although the
    // sidebar shows o1. An item adds "i" and its id after the space.
    EXPECT_EQ(sidebar->favoriteLink(item), base + QStringLiteral("/kid/w/web/i/42"));
    EXPECT_EQ(sidebar->favoriteLink(favoriteOf(web, "f2", "a0")), base + QStringLiteral("/kid/w/web"));

    workplace.account.orgs = {org};
    sidebar = model();
    // The account no longer lists o3, so the link falls back to the slug of the current
    // organisation, acme.
    EXPECT_EQ(sidebar->favoriteLink(item), base + QStringLiteral("/acme/w/web/i/42"));
}

TEST_F(OrganizationSidebarModelTest, FavouriteDropsMoveOnlyVisibleFavourites)
{
    auto sidebar = model();
    FavoritesModel favorites(workplace);
    sidebar->setFavorites(&favorites);
    const auto& spaces = workplace.account.spaces;
    QJsonArray rows;
    // The size is read before the row is added, so the positions come out as a0, a1 and a2, the
    // same as in the entries set below.
    for (const char* id : {"f1", "f2", "f3"})
        rows.append(QJsonObject {{"id", id}, {"position", QStringLiteral("a%1").arg(rows.size())}});
    fake.setTable(QStringLiteral("favorites"), rows);
    favorites.setEntries({favoriteOf(spaces[0], "f1", "a0"), favoriteOf(spaces[1], "f2", "a1"), favoriteOf(spaces[2], "f3", "a2")});
    const auto target = favorites.entries()[0];
    // Gamma is the id of a space, not of a favourite, so the drop is refused. So is the next one,
    // since a favourite cannot be dropped into another.
    EXPECT_FALSE(sidebar->moveFavorite(QStringLiteral("gamma"), target, SidebarDropPlace::before));
    EXPECT_FALSE(sidebar->moveFavorite(QStringLiteral("f3"), target, SidebarDropPlace::into));
    EXPECT_TRUE(sidebar->moveFavorite(QStringLiteral("f3"), target, SidebarDropPlace::before));
    // Row 2 of the table is f3. The move is saved once its position is no longer a2.
    ASSERT_TRUE(processUntil([&] {
        return fake.table(QStringLiteral("favorites"))[2].toObject().value("position") != QJsonValue("a2");
    }));
    QStringList order;
    for (const auto& f : favorites.entries())
        order.append(f.id);
    EXPECT_EQ(order, (QStringList {"f3", "f1", "f2"}));
    // The moved favourite gets a key that sorts before a0, so f1 and f2 need no new ones.
    EXPECT_LT(favorites.entries()[0].position, QStringLiteral("a0"));
}

TEST_F(OrganizationSidebarModelTest, FavouritesFoldingIsRemembered)
{
    EXPECT_FALSE(model()->favoritesFolded());
    // Each call here makes a model and drops it at the end of the statement, so the fold has to
    // outlive the model that set it.
    model()->setFavoritesFolded(true);
    EXPECT_TRUE(model()->favoritesFolded());
}

} // namespace
