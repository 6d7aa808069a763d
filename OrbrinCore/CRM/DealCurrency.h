#pragma once

#include "OrbrinCore/CRM/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

struct Deal;

// The currencies a deal is entered in, and the two operations every summary
// over mixed currencies uses. Amounts in different currencies are never
// converted or added together.
namespace DealCurrency {

// "CZK", "EUR", "USD".
const QStringList& codes();
// The fallback currency.
inline QString fallback() { return QStringLiteral("CZK"); }

// The most frequent code, the first seen among equally frequent ones;
// "CZK" for an empty list.
QString dominant(const QStringList& codes);
QString dominant(const QList<Deal>& deals);
// One sum per currency, in the order the currencies first occur.
QList<Money> totals(const QList<Money>& amounts);

} // namespace DealCurrency
