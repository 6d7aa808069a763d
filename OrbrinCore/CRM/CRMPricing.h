#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

// One priced line of a proposal.
struct CRMLineItem {
    QString name;
    double qty = 0;
    std::optional<QString> unit;
    // Unit price.
    double price = 0;
    // VAT in percent.
    double vat = 0;

    bool operator==(const CRMLineItem&) const = default;

    // One line per array element that is an object with a text "name", in
    // order; anything else is skipped, and a value that is not an array gives
    // no lines. "qty", "price" and "vat" take a number or a numeric text
    // (decimal comma allowed) and fall back to 1, 0 and 21.
    static QList<CRMLineItem> lines(const JSONValue& value);
};

inline size_t qHash(const CRMLineItem& l, size_t seed = 0)
{
    return Hashing::values(seed, l.name, l.qty, l.unit, l.price, l.vat);
}

// Typed amounts and the totals of priced lines. Every rounding to cents
// rounds halves towards plus infinity.
namespace CRMPricing {

struct RateTotal {
    double rate = 0;
    double net = 0;
    double vat = 0;
    bool operator==(const RateTotal&) const = default;
};

struct Totals {
    double net = 0;
    double vat = 0;
    double gross = 0;
    // One row per VAT percent, in the order the rates first occur.
    QList<RateTotal> byRate;
    bool operator==(const Totals&) const = default;
};

// White space removed, the first "," read as ".", an empty text 0; none for
// an unreadable or non-finite number.
std::optional<double> number(const QString& text);
// A whole number below 1e15 without a fraction, anything else in the
// shortest decimal form.
QString numberText(double value);
Totals totals(const QList<CRMLineItem>& lines);

} // namespace CRMPricing
