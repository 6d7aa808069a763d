/*
 * Checks how a route is turned into a sidebar place and how the frame follows the navigator from
 * place to place. Place::resolve works from the route, the space reported by the open page and the
 * available apps; a place then supplies its search prompt and its depth. The frame compares the
 * depths of the old and new place to choose the direction of the change, and resets the search
 * text when the place differs. Frame tests set the first route before building the frame, then
 * move the navigation and read the frame straight away, so it has to follow within the call.
 */
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinKit/Sidebars/SidebarFrameModel.h"
#include "tests/OrbrinKit/Sidebars/FakeSidebarNavigation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Place = SidebarPlace;
using Route = SidebarRoute;

// contacts is in neither list, so a route to it finds no app and falls back to the organisation,
// while deals and companies lead to crm.
const QList<AvailableApp> apps {
    {SidebarApp::crm, {MoreItem::deals, MoreItem::companies}},
    {SidebarApp::brand, {MoreItem::brands}},
};

TEST(SidebarPlace, ResolvesRoutes)
{
    // pageSpace is the space that the open item's page reports; it is empty while the page has
    // reported none.
    struct Case {
        Route route;
        std::optional<QString> pageSpace;
        Place expected;
    };
    // The kind says nothing about an app here; the deals entry carried by the route is what leads
    // to crm.
    Route deal {Route::Kind::other, QStringLiteral("deal"), {}, MoreItem::deals};
    Route contacts = Route::moduleItem(MoreItem::contacts);
    // The kind goes before the module entry: a spacesLibrary route holding projects gives the
    // spaces list, and a brand route holding brands gives that one brand, not the list of brands.
    // An item has no space of its own and goes by the reported one.
    const Case cases[] {
        {Route::space(QStringLiteral("s1")), {}, Place::space(QStringLiteral("s1"))},
        {Route::spaceSection(QStringLiteral("s2"), QStringLiteral("calendar")), {}, Place::space(QStringLiteral("s2"))},
        {{Route::Kind::spacesLibrary, QStringLiteral("projects"), {}, MoreItem::projects}, {}, Place::spaces()},
        {Route::item(QStringLiteral("i")), QStringLiteral("s3"), Place::space(QStringLiteral("s3"))},
        {Route::item(QStringLiteral("i")), {}, Place::organization()},
        {{Route::Kind::brand, QStringLiteral("b1"), {}, MoreItem::brands}, {}, Place::brand(QStringLiteral("b1"))},
        {deal, {}, Place::appPlace(SidebarApp::crm)},
        {Route::moduleItem(MoreItem::brands), {}, Place::brands()},
        {contacts, {}, Place::organization()},
        {Route::top(QStringLiteral("reports")), {}, Place::organization()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Place::resolve(c.route, c.pageSpace, apps), c.expected) << c.route.id.toStdString();
}

TEST(SidebarPlace, BrandPagesNeedTheBrandApp)
{
    const QList<AvailableApp> crmOnly {{SidebarApp::crm, {MoreItem::deals}}};
    // The same route is resolved with and without the brand app; without it the list of brands is
    // no place to go, and the organisation is shown instead.
    EXPECT_EQ(Place::resolve(Route::brandChecks(), {}, apps), Place::brands());
    EXPECT_EQ(Place::resolve(Route::brandChecks(), {}, crmOnly), Place::organization());
    EXPECT_EQ(Place::resolve(Route::moduleItem(MoreItem::brands), {}, crmOnly), Place::organization());
    // One brand's pages show its sidebar whatever the apps.
    EXPECT_EQ(Place::resolve(Route::brand(QStringLiteral("b1"), QStringLiteral("export")), {}, crmOnly),
              Place::brand(QStringLiteral("b1")));
}

TEST(SidebarPlace, PromptsAndDepths)
{
    struct Case {
        Place place;
        QString prompt;
        int depth;
    };
    // Depth 0 is the organisation, 1 a list or an app, 2 a single space or brand. The frame's
    // direction rests on these numbers. Places are built directly here, so finance needs no entry
    // in the list of apps.
    const Case cases[] {
        {Place::organization(), L10n::Shell::search(), 0},
        {Place::spaces(), L10n::SpacesApp::searchSpaces(), 1},
        {Place::space(QStringLiteral("s")), L10n::SpacesApp::searchSpace(), 2},
        {Place::appPlace(SidebarApp::finance), L10n::App::Mac::hledatStranky(), 1},
        {Place::brands(), L10n::App::Mac::hledatZnacky(), 1},
        {Place::brand(QStringLiteral("b")), L10n::App::Mac::hledatZnacky(), 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.place.searchPrompt(), c.prompt) << c.prompt.toStdString();
        EXPECT_EQ(c.place.depth(), c.depth) << c.prompt.toStdString();
    }
}

TEST(SidebarFrameModel, EqualDepthPushesFromTheTrailingEdge)
{
    FakeSidebarNavigation navigation;
    // The frame reads the route when it is built, so the starting place must be set first.
    navigation.route = Route::space(QStringLiteral("s1"));
    SidebarFrameModel frame(&navigation, apps);
    navigation.go(Route::moduleItem(MoreItem::brands));
    EXPECT_EQ(frame.place(), Place::brands());
    // From a space at depth 2 to the brands at depth 1 is a step back.
    EXPECT_FALSE(frame.deeper());
    navigation.go(Route::moduleItem(MoreItem::deals));
    EXPECT_EQ(frame.place(), Place::appPlace(SidebarApp::crm));
    // Brands and crm both have depth 1; a tie counts as going deeper, so the flag turns from false
    // to true.
    EXPECT_TRUE(frame.deeper());
}

TEST(SidebarPlace, AvailableAppsFollowTheCatalogue)
{
    Organization org;
    // "nothing" is no known entry, so crm ends up with no entries and is dropped from the list,
    // while finance keeps both of its own in the given order.
    org.navigation.apps = {{QStringLiteral("crm"), {QStringLiteral("nothing")}},
                           {QStringLiteral("finance"), {QStringLiteral("finances"), QStringLiteral("time")}}};
    EXPECT_EQ(AvailableApp::list(org, false), (QList<AvailableApp> {{SidebarApp::finance, {MoreItem::finances, MoreItem::time}}}));
    // With the flag set, campaigns is added after the catalogue's apps although the organisation
    // does not name it.
    const auto open = AvailableApp::list(org, true);
    ASSERT_EQ(open.size(), 2);
    EXPECT_EQ(open[1], (AvailableApp {SidebarApp::campaigns, {MoreItem::campaigns}}));
}

TEST(SidebarPlace, SearchMatchingIgnoresCaseAndDiacritics)
{
    EXPECT_TRUE(sidebarMatches(QStringLiteral("Obchody"), QStringLiteral("obch")));
    EXPECT_TRUE(sidebarMatches(QStringLiteral("Koš"), QStringLiteral("ko")));
    // Both sides are folded: the text loses its marks and the query its capitals before they are
    // compared.
    EXPECT_TRUE(sidebarMatches(QStringLiteral("Kalendář"), QStringLiteral("KALENDAR")));
    // The letters c, h, t occur in "Chat" in that order but not side by side; a match needs an
    // unbroken piece of the text.
    EXPECT_FALSE(sidebarMatches(QStringLiteral("Chat"), QStringLiteral("cht")));
    // Line breaks are stripped as well as spaces. The second field is the number of submits.
    EXPECT_EQ((SidebarSearch {QStringLiteral("  obch \n"), 0}).trimmed(), QStringLiteral("obch"));
}

TEST(SidebarFrameModel, FollowsTheNavigatorWithDirection)
{
    FakeSidebarNavigation navigation;
    navigation.route = Route::space(QStringLiteral("s1"));
    SidebarFrameModel frame(&navigation, apps);
    // The first sync is not animated and keeps the direction.
    EXPECT_EQ(frame.place(), Place::space(QStringLiteral("s1")));
    // Nothing was shown before, so there is no depth to compare with and the flag keeps its
    // starting value.
    EXPECT_TRUE(frame.deeper());

    // The spy is attached after the frame is built, so the first sync is not among the signals
    // counted below.
    QSignalSpy places(&frame, &SidebarFrameModel::placeChanged);
    frame.setQuery(QStringLiteral("abc"));
    frame.submit();
    // From depth 2 to depth 0, which turns the direction round.
    navigation.go(Route::top(QStringLiteral("home")));
    EXPECT_EQ(frame.place(), Place::organization());
    EXPECT_FALSE(frame.deeper());
    ASSERT_EQ(places.size(), 1);
    // The signal's argument tells whether the change is animated; it is true for a change after
    // the first sync.
    EXPECT_TRUE(places[0][0].toBool());
    // A change of place clears the query and keeps the submits.
    EXPECT_EQ(frame.search(), (SidebarSearch {QString(), 1}));

    navigation.go(Route::moduleItem(MoreItem::companies));
    EXPECT_EQ(frame.place(), Place::appPlace(SidebarApp::crm));
    EXPECT_TRUE(frame.deeper());
    // shownApp gives the entry from the list of apps that belongs to the place, so its pages can
    // be listed.
    EXPECT_EQ(frame.shownApp()->app, SidebarApp::crm);
    // Same place: nothing happens.
    navigation.go(Route::moduleItem(MoreItem::deals));
    // The two signals are those for home and for companies. deals belongs to crm too, so the
    // resolved place is equal and no third one is sent.
    EXPECT_EQ(places.size(), 2);
}

TEST(SidebarFrameModel, ItemKeepsTheSpaceUntilItsPageReportsOne)
{
    FakeSidebarNavigation navigation;
    navigation.route = Route::space(QStringLiteral("s1"));
    SidebarFrameModel frame(&navigation, apps);
    // Resolving this route alone would give the organisation, as the table of routes above shows.
    // The frame stays in the current space instead, so the sidebar does not jump away while the
    // item's page is still loading.
    navigation.go(Route::item(QStringLiteral("doc")));
    EXPECT_EQ(frame.place(), Place::space(QStringLiteral("s1")));
    // The reported space replaces the kept one, even when the item turns out to live elsewhere.
    navigation.setPageSpace(QStringLiteral("s2"));
    EXPECT_EQ(frame.place(), Place::space(QStringLiteral("s2")));

    // From the organisation an item without page space stays in the organisation.
    navigation.go(Route::top(QStringLiteral("home")));
    // There is no space to keep after home, and the "s2" reported for the earlier page no longer
    // counts.
    navigation.go(Route::item(QStringLiteral("doc")));
    EXPECT_EQ(frame.place(), Place::organization());
}

} // namespace
