/*
 * Reads typed amounts, writes numbers as text and sums priced lines by VAT rate. totals first
 * gathers the lines into one row per rate, then works out each row's VAT and adds the rows up,
 * passing through cents at every stage so that binary fractions do not pile up. The functions keep
 * no state between calls.
 */
#include "OrbrinCore/CRM/CRMPricing.h"

#include "OrbrinCore/Base/JSMath.h"
#include "OrbrinCore/Base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

double cents(double x)
{
    // A negative half moves up as well: -0.125 becomes -12.5, then -12, and so -0.12.
    return JSMath::round(x * 100) / 100;
}

} // namespace

namespace CRMPricing {

std::optional<double> number(const QString& text)
{
    QString compact = Text::withoutWhiteSpace(text);
    // "1 234,50" has become "1234,50" here and is read as 1234.5; a second comma is left in place.
    const qsizetype comma = compact.indexOf(QLatin1Char(','));
    if (comma >= 0)
        compact[comma] = QLatin1Char('.');
    const auto value = JSMath::number(compact);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

QString numberText(double value)
{
    // The bound also keeps the cast within the range of qint64.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan") : value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest digits that read back to the value, written in plain
    // notation for exponents -4 to 15 and in exponent form otherwise.
    char buffer[64];
    const auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, scientific.ptr);
    const auto e = text.find('e');
    // The exponent picks the notation: 0.0001 has -4 and stays plain, while 0.00001 is written
    // "1e-05" and 1e16 "1e+16".
    const int exponent = std::atoi(text.c_str() + e + 1);
    if (exponent < -4 || exponent >= 16) {
        std::string mantissa = text.substr(0, e);
        char sign = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        return QString::fromStdString(mantissa) + QLatin1Char('e') + QLatin1Char(sign)
             + QString::number(magnitude).rightJustified(2, QLatin1Char('0'));
    }
    const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString out = QString::fromLatin1(buffer, fixed.ptr - buffer);
    // Reached without a point by whole values from 1e15 up to 1e16, the smaller ones having
    // returned above.
    if (!out.contains(QLatin1Char('.')))
        out += QStringLiteral(".0");
    return out;
}

Totals totals(const QList<CRMLineItem>& lines)
{
    Totals out;
    for (const auto& line : lines) {
        const double amount = cents(line.qty * line.price);
        auto it = std::find_if(out.byRate.begin(), out.byRate.end(), [&](const RateTotal& r) { return r.rate == line.vat; });
        if (it == out.byRate.end()) {
            out.byRate.push_back({line.vat, 0, 0});
            it = out.byRate.end() - 1;
        }
        it->net = cents(it->net + amount);
    }
    double net = 0;
    double vat = 0;
    for (auto& rate : out.byRate) {
        // VAT is taken from the net sum of the rate and not line by line: two lines of 0.02 at 21
        // % give 0.0084, so 0.01, where each line alone would round to 0.
        rate.vat = cents(rate.rate * rate.net / 100);
        net += rate.net;
        vat += rate.vat;
    }
    out.net = cents(net);
    out.vat = cents(vat);
    // Built from the rounded figures, so that the net and VAT shown add up to the gross shown.
    out.gross = cents(out.net + out.vat);
    return out;
}

} // namespace CRMPricing
