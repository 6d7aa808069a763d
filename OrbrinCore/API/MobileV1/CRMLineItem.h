#pragma once

// A priced proposal line, read from the loosely shaped line items that
// proposal answers carry as generic JSON values.

#include "OrbrinCore/JSON/JSONValue.h"

#include <QList>
#include <QString>

#include <optional>

struct CRMLineItem {
    QString name;
    double qty = 1;
    std::optional<QString> unit;
    double price = 0;
    // VAT rate in percent.
    double vat = 21;

    bool operator==(const CRMLineItem&) const = default;

    // One line per array element that is an object with a text "name", in
    // order; anything else is skipped, and a value that is not an array gives
    // no lines. "qty", "price" and "vat" take a number or a numeric text
    // (decimal comma allowed) and fall back to 1, 0 and 21.
    static QList<CRMLineItem> lines(const JSONValue& value);
};
