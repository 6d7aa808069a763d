#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Records/Space.h"

#include <QList>
#include <QString>

struct Account;
struct Organization;

// Whether the campaigns area is open to the person in the organisation: the
// organisation has the module, and a person without a role there reaches it
// only through one of their spaces.
bool campaignsAvailable(const Organization& organization, const Account& account);

// What the search panel finds for a query: places by title, the
// organisation's spaces by name.
namespace SearchPlaces {

// The fixed head: home, inbox, tasks, calendar, chat, spaces.
QList<Destination> head();
// The head, then the places of the organisation's catalogue not listed yet.
QList<Destination> withCatalogue(const Organization& organization, const Account& account);
// Every searchable place, in the panel's order; without an organisation the
// catalogue and its modules' sub-pages are left out.
QList<Destination> searchable(const Organization* organization, const Account* account);
// The places whose title holds the query (ignoring case and accents); every
// place for a blank query.
QList<Destination> places(const QString& query, const QList<Destination>& searchable);
// The organisation's spaces whose name holds the query.
QList<Space> spaces(const QString& query, const Account& account, const QString& orgId);

} // namespace SearchPlaces
