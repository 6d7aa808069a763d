#include "OrbrinKit/Shell/SearchPlaces.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinKit/Shell/Navigator.h"

namespace SearchPlaces {

namespace {

bool matches(const QString& text, const QString& foldedQuery)
{
    return Text::folded(text).contains(foldedQuery);
}

} // namespace

QList<Destination> searchable()
{
    using K = Destination::Kind;
    QList<Destination> list {K::home, K::inbox, K::tasks, K::calendar, K::chat, K::spaces};
    for (int i = 0; i <= static_cast<int>(MoreItem::brandAssets); ++i) {
        const Destination d = destinationForMoreItem(static_cast<MoreItem>(i));
        if (!list.contains(d))
            list.append(d);
    }
    for (SpacesShelf shelf : {SpacesShelf::recent, SpacesShelf::favorites, SpacesShelf::shared, SpacesShelf::templates,
                              SpacesShelf::archived})
        list.append(Destination::spacesMore(SpacesRoute::shelf(shelf)));
    list.append(Destination::spacesMore(SpacesRoute::sharedWithMe()));
    list.append(Destination::personal(PersonalRoute::review));
    list.append(Destination::personal(PersonalRoute::organizations));
    using W = WorkRoute::Kind;
    for (W w : {W::timeMonth, W::timeEntries, W::timeTeam, W::timeRates, W::reportsOverview, W::reportsSales,
                W::reportsProfit, W::reportsSaved, W::reportsClient})
        list.append(Destination::work(WorkRoute::plain(w)));
    list.append(Destination::crmMore({CRMRoute::Kind::forecast, {}}));
    list.append(Destination::crmMore({CRMRoute::Kind::retainers, {}}));
    list.append(Destination::marketing(MarketingRoute::adAccounts()));
    list.append(Destination::brand(BrandRoute::checks()));
    return list;
}

QList<Destination> places(const QString& query)
{
    const QString folded = Text::folded(Text::trimmed(query));
    if (folded.isEmpty())
        return {};
    QList<Destination> hits;
    for (const Destination& d : searchable())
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
