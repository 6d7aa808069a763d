/*
 * Reads line items from a JSON array, filling gaps instead of failing. A value that is not an
 * array gives an empty list, and an element that is not an object or has no text as its name is
 * skipped.
 */
#include "OrbrinCore/CRM/CRMPricing.h"

#include "OrbrinCore/Base/JSMath.h"

#include <cmath>

namespace {

// A number, or a text that reads whole as a finite number once every decimal
// comma is a point. Blank or padded texts are not numbers.
std::optional<double> numeric(const std::optional<JSONValue>& value)
{
    if (!value)
        return std::nullopt;
    // A JSON number is taken as it is; the checks below apply to texts.
    if (auto number = value->numberValue())
        return number;
    auto text = value->stringValue();
    if (!text || text->isEmpty() || text->trimmed() != *text)
        return std::nullopt;
    // "1,5" is read as 1.5.
    text->replace(QLatin1Char(','), QLatin1Char('.'));
    const auto number = JSMath::number(*text);
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

} // namespace

QList<CRMLineItem> CRMLineItem::lines(const JSONValue& value)
{
    QList<CRMLineItem> out;
    const auto array = value.arrayValue();
    if (!array)
        return out;
    for (const JSONValue& element : *array) {
        if (!element.objectValue())
            continue;
        const auto nameValue = element[QStringLiteral("name")];
        const auto name = nameValue ? nameValue->stringValue() : std::nullopt;
        // An empty name still passes; only an absent one or one that is not text drops the line.
        if (!name)
            continue;
        CRMLineItem line;
        line.name = *name;
        // The defaults 1, 0 and 21 replace only absent or unreadable values; a stated 0 stays 0.
        line.qty = numeric(element[QStringLiteral("qty")]).value_or(1);
        if (const auto unit = element[QStringLiteral("unit")])
            line.unit = unit->stringValue();
        line.price = numeric(element[QStringLiteral("price")]).value_or(0);
        line.vat = numeric(element[QStringLiteral("vat")]).value_or(21);
        out.push_back(std::move(line));
    }
    return out;
}
