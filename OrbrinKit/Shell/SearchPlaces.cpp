/*
 * Builds the list of places the search can offer and filters it, along with spaces, by a typed
 * query. The list grows in steps: a fixed head, then the organisation's catalogue, then sub-pages
 * of the modules found in that catalogue. Both the query and the texts are folded before they are
 * compared, and hits keep the order of the list they come from.
 */
#include "OrbrinKit/Shell/SearchPlaces.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Sidebars/MoreCatalog.h"
#include "OrbrinKit/Shell/Navigator.h"

#include <algorithm>

bool campaignsAvailable(const Organization& organization, const Account& account)
{
    if (!organization.hasModule(QStringLiteral("campaigns")))
        return false;
    // Any role is enough; without one, at least one of the account's spaces must belong to this
    // organisation.
    if (organization.role)
        return true;
    return std::any_of(account.spaces.cbegin(), account.spaces.cend(),
                       [&organization](const Space& space) { return space.orgId == organization.id; });
}

namespace SearchPlaces {

namespace {

// The query must already be folded by the caller. An empty one would match every text, so callers
// handle that case first.
bool matches(const QString& text, const QString& foldedQuery)
{
    return Text::folded(text).contains(foldedQuery);
}

} // namespace

QList<Destination> head()
{
    using K = Destination::Kind;
    return {K::home, K::inbox, K::tasks, K::calendar, K::chat, K::spaces};
}

QList<Destination> withCatalogue(const Organization& organization, const Account& account)
{
    QList<Destination> list = head();
    for (const MoreGroup& group : MoreCatalog::groups(organization, campaignsAvailable(organization, account)))
        for (MoreItem item : group.items) {
            const Destination d = destinationForMoreItem(item);
            // The catalogue can name places the head already has, such as inbox or spaces; they
            // stay once, at their place in the head.
            if (!list.contains(d))
                list.append(d);
        }
    return list;
}

QList<Destination> searchable(const Organization* organization, const Account* account)
{
    // Both pointers are needed for the catalogue; if either is null, only the head is used. The
    // head has none of the five modules checked below, so their sub-pages are then left out too.
    QList<Destination> list = organization && account ? withCatalogue(*organization, *account) : head();
    const auto listed = [&list](MoreItem item) { return list.contains(destinationForMoreItem(item)); };
    const bool time = listed(MoreItem::time);
    const bool reports = listed(MoreItem::reports);
    const bool deals = listed(MoreItem::deals);
    const bool ads = listed(MoreItem::ads);
    const bool brands = listed(MoreItem::brands);
    for (SpacesShelf shelf : {SpacesShelf::recent, SpacesShelf::favorites, SpacesShelf::shared, SpacesShelf::templates,
                              SpacesShelf::archived})
        list.append(Destination::spacesMore(SpacesRoute::shelf(shelf)));
    list.append(Destination::spacesMore(SpacesRoute::sharedWithMe()));
    list.append(Destination::personal(PersonalRoute::review));
    list.append(Destination::personal(PersonalRoute::organizations));
    using W = WorkRoute::Kind;
    if (time)
        for (W w : {W::timeMonth, W::timeEntries, W::timeTeam, W::timeRates})
            list.append(Destination::work(WorkRoute::plain(w)));
    if (reports)
        for (W w : {W::reportsOverview, W::reportsSales, W::reportsProfit, W::reportsSaved, W::reportsClient})
            list.append(Destination::work(WorkRoute::plain(w)));
    if (deals) {
        list.append(Destination::crmMore({CRMRoute::Kind::forecast, {}}));
        list.append(Destination::crmMore({CRMRoute::Kind::retainers, {}}));
    }
    if (ads)
        list.append(Destination::marketing(MarketingRoute::adAccounts()));
    if (brands)
        list.append(Destination::brand(BrandRoute::checks()));
    return list;
}

QList<Destination> places(const QString& query, const QList<Destination>& searchable)
{
    const QString folded = Text::folded(Text::trimmedOfSpaces(query));
    // A blank query keeps the whole list here, whereas spaces() finds nothing for one.
    if (folded.isEmpty())
        return searchable;
    QList<Destination> hits;
    for (const Destination& d : searchable)
        if (matches(DestinationTitles::titleResource(d), folded))
            hits.append(d);
    return hits;
}

QList<Space> spaces(const QString& query, const Account& account, const QString& orgId)
{
    const QString folded = Text::folded(Text::trimmed(query));
    if (folded.isEmpty())
        return {};
    QList<Space> hits;
    for (const Space& space : account.familySpaces(orgId))
        if (matches(space.name, folded))
            hits.append(space);
    return hits;
}

} // namespace SearchPlaces
