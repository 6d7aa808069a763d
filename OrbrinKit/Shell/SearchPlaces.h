#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinCore/Records/Space.h"

#include <QList>
#include <QString>

struct Account;

// What the search panel finds for a query: places by title, the
// organisation's spaces by name.
namespace SearchPlaces {

// Every searchable place, in the panel's order.
QList<Destination> searchable();
// Places whose title holds the query (ignoring case and accents); none for an empty query.
QList<Destination> places(const QString& query);
// The organisation's spaces whose name holds the query.
QList<Space> spaces(const QString& query, const Account& account, const QString& orgId);

} // namespace SearchPlaces
