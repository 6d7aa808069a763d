#pragma once

#include "OrbrinCore/CRM/Money.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// Amounts as the CRM pages show them, in the locale's currency format.
namespace CRMMoney {

// Whole currency units (halves to even), or the locale's short compact form
// with at most one fraction digit. A currency that is not exactly three
// characters long is shown as CZK.
QString format(double value, const QString& currency, const QLocale& locale, bool compact = false);
// One text per amount joined by " · ": amounts in the first currency first
// (when one is given), then larger before smaller, then in list order.
QString formatList(const QList<Money>& amounts, const QLocale& locale,
                   const std::optional<QString>& firstCurrency = std::nullopt, bool compact = false);

} // namespace CRMMoney
