/*
 * Checks which places the search offers for an organisation, how a query narrows them, and when
 * campaigns are open to a person. SearchPlaces::searchable builds an ordered list from the
 * organisation's navigation and modules, and SearchPlaces::places filters that list. Lists are
 * compared with their order, so a moved entry fails as surely as a missing one. Matching uses
 * Czech titles, so a renamed page can change the expected results.
 */
#include "tests/OrbrinKit/Shell/FakeShellSession.h"

#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinKit/Shell/SearchPlaces.h"

#include <gtest/gtest.h>

namespace {

using K = Destination::Kind;
using W = WorkRoute::Kind;

Destination shelf(SpacesShelf s)
{
    return Destination::spacesMore(SpacesRoute::shelf(s));
}

Destination work(W w)
{
    return Destination::work(WorkRoute::plain(w));
}

// The sub-pages every organisation gets.
QList<Destination> fixedSubPages()
{
    return {shelf(SpacesShelf::recent), shelf(SpacesShelf::favorites), shelf(SpacesShelf::shared),
            shelf(SpacesShelf::templates), shelf(SpacesShelf::archived),
            Destination::spacesMore(SpacesRoute::sharedWithMe()), Destination::personal(PersonalRoute::review),
            Destination::personal(PersonalRoute::organizations)};
}

// Offered first in every case, even without an organisation.
QList<Destination> head()
{
    return {K::home, K::inbox, K::tasks, K::calendar, K::chat, K::spaces};
}

Organization organization(OrgNavigation navigation, QStringList modules = {})
{
    Organization org;
    org.id = "org-acme";
    // A role is set by default, so in the catalogue test only the module decides about campaigns.
    org.role = OrgRole::member;
    org.modules = std::move(modules);
    org.navigation = std::move(navigation);
    return org;
}

// Every module with an app entry, the campaigns app listing a duplicate.
OrgNavigation everyModule()
{
    // Deals is named twice under crm but expected once. Time and finances, like the other app
    // entries, come after trash in the result.
    OrgNavigation n;
    n.modules = {"projects", "reports"};
    n.apps = {{"finance", {"time", "finances"}},
              {"crm", {"deals", "contacts", "deals"}},
              {"brand", {"brands", "brandAssets"}},
              {"campaigns", {"posts", "ads"}}};
    return n;
}

TEST(SearchPlaces, SearchablePlacesFollowTheCatalogue)
{
    struct Case {
        const char* name;
        std::optional<Organization> org;
        QList<Destination> expected;
    };
    const QList<Destination> sub = fixedSubPages();
    // The order is the head, plain modules, trash, app entries and favorites, then the fixed
    // sub-pages, then those that come with a module, such as the month view with time.
    const QList<Destination> all = head()
        + QList<Destination> {K::projects, K::reports, K::trash, K::time, K::finances, K::deals, K::contacts,
                              K::brands, K::brandAssets, K::campaigns, K::ads, K::favorites}
        + sub
        + QList<Destination> {work(W::timeMonth), work(W::timeEntries), work(W::timeTeam), work(W::timeRates),
                              work(W::reportsOverview), work(W::reportsSales), work(W::reportsProfit),
                              work(W::reportsSaved), work(W::reportsClient),
                              Destination::crmMore({CRMRoute::Kind::forecast, {}}),
                              Destination::crmMore({CRMRoute::Kind::retainers, {}}),
                              Destination::marketing(MarketingRoute::adAccounts()),
                              Destination::brand(BrandRoute::checks())};
    // Without the campaigns module the navigation still names posts and ads, but both places and
    // the ad accounts page must vanish. Brand checks stay.
    QList<Destination> withoutCampaigns = all;
    withoutCampaigns.removeAll(Destination(K::campaigns));
    withoutCampaigns.removeAll(Destination(K::ads));
    withoutCampaigns.removeAll(Destination::marketing(MarketingRoute::adAccounts()));
    // Trash and favorites need an organisation, though its navigation may be empty.
    const Case cases[] {
        {"no organisation", std::nullopt, head() + sub},
        {"empty navigation", organization({}), head() + QList<Destination> {K::trash, K::favorites} + sub},
        {"every module", organization(everyModule(), {"campaigns"}), all},
        {"campaigns closed", organization(everyModule()), withoutCampaigns},
    };
    Account account;
    for (const Case& c : cases) {
        // A null pointer stands for no organisation. The account has no spaces, so campaigns are
        // reached through the role alone.
        const QList<Destination> got = SearchPlaces::searchable(c.org ? &*c.org : nullptr, &account);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(SearchPlaces, QueriesFilterByTitleIgnoringCaseAndAccents)
{
    struct Case {
        const char* query;
        QList<Destination> expected;
    };
    const Organization org = organization({});
    const Account account;
    const QList<Destination> searchable = SearchPlaces::searchable(&org, &account);
    // A blank query returns the full list. Others are trimmed and compared without case or
    // accents, so SABLONY finds the templates shelf and "  prostory " the four titles that contain
    // the word.
    const Case cases[] {
        {"", searchable},
        {"   ", searchable},
        {"SABLONY", {shelf(SpacesShelf::templates)}},
        {"  prostory ", {K::spaces, shelf(SpacesShelf::recent), shelf(SpacesShelf::favorites),
                         shelf(SpacesShelf::archived)}},
        {"zzzz-nothing", {}},
    };
    // Matches keep the order of the list passed in; they are not ranked.
    for (const Case& c : cases)
        EXPECT_EQ(SearchPlaces::places(c.query, searchable), c.expected) << c.query;
}

TEST(SearchPlaces, CampaignsNeedTheModuleAndARoleOrASpace)
{
    struct Case {
        const char* name;
        bool module;
        bool role;
        bool space;
        bool expected;
    };
    // The module is required, and with it either a role or a space in the same organisation is
    // enough.
    const Case cases[] {
        {"no module", false, true, true, false},
        {"module and role", true, true, false, true},
        {"module, no role, no space", true, false, false, false},
        {"module, no role, a space", true, false, true, true},
    };
    for (const Case& c : cases) {
        Organization org = organization({}, c.module ? QStringList {"campaigns"} : QStringList {});
        // The helper gives every organisation a role, so the cases without one must remove it.
        if (!c.role)
            org.role.reset();
        Account account;
        Space other;
        // A space of another organisation is present in every case, so the third one fails if the
        // organisation of a space is not compared.
        other.orgId = "org-other";
        account.spaces = {other};
        if (c.space) {
            Space mine;
            mine.orgId = org.id;
            account.spaces.append(mine);
        }
        EXPECT_EQ(campaignsAvailable(org, account), c.expected) << c.name;
    }
}

} // namespace
