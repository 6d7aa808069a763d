/*
 * Turns amounts into display text with ICU's number formatter, either one amount or a list in
 * mixed currencies. format settles the currency code, builds a style around it and falls back to a
 * plain whole number followed by the code when ICU reports a failure. formatList works out the
 * order, has format write each amount and joins the texts.
 */
#include "OrbrinCore/CRM/CRMMoney.h"

#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/CRM/DealCurrency.h"

#include <unicode/currunit.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QString currencyCode(const QString& currency)
{
    // Only the length is checked, so three characters that name no currency still get through to
    // format.
    return Text::characterCount(currency) == 3 ? currency : DealCurrency::fallback();
}

QString fromICU(const icu::UnicodeString& text)
{
    // Both string types hold 16-bit units, hence the cast; the QString copies them and does not
    // depend on the ICU string afterwards.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace

namespace CRMMoney {

QString format(double value, const QString& currency, const QLocale& locale, bool compact)
{
    using namespace icu::number;
    const QString code = currencyCode(currency);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale = icu::Locale::forLanguageTag(locale.bcp47Name().toStdString(), status);
    if (U_FAILURE(status))
        return QString::number(value, 'f', 0) + QLatin1Char(' ') + code;

    // Has a status of its own because a refused currency is not fatal: the number is then
    // formatted without a unit. A failure in the shared status leads to the plain fallback text
    // instead.
    UErrorCode unitStatus = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(reinterpret_cast<const char16_t*>(code.utf16()), unitStatus);
    const bool knownUnit = U_SUCCESS(unitStatus);
    UnlocalizedNumberFormatter style = NumberFormatter::with();
    if (knownUnit)
        style = style.unit(unit);
    style = compact ? style.notation(Notation::compactShort()).precision(Precision::minMaxFraction(0, 1))
                    : style.precision(Precision::integer());
    const auto formatted = style.locale(icuLocale).formatDouble(value, status);
    const icu::UnicodeString text = formatted.toString(status);
    if (U_FAILURE(status))
        return QString::number(value, 'f', 0) + QLatin1Char(' ') + code;
    // A code ICU refuses as a currency is written after the number.
    return knownUnit ? fromICU(text) : fromICU(text) + QLatin1Char(' ') + code;
}

QString formatList(const QList<Money>& amounts, const QLocale& locale, const std::optional<QString>& firstCurrency,
                   bool compact)
{
    if (amounts.isEmpty())
        return format(0, firstCurrency.value_or(DealCurrency::fallback()), locale, compact);
    // Positions are sorted, not the amounts, so the caller's list stays untouched; the stable sort
    // keeps ties in list order.
    std::vector<qsizetype> order(static_cast<size_t>(amounts.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const Money& x = amounts[a];
        const Money& y = amounts[b];
        if (firstCurrency) {
            const bool xFirst = x.currency == *firstCurrency;
            const bool yFirst = y.currency == *firstCurrency;
            if (xFirst != yFirst)
                return xFirst;
            // Two amounts in the first currency count as equal and keep their list order whatever
            // their values. With CZK first, EUR 5, CZK 1, USD 9, CZK 3 comes out as CZK 1, CZK 3,
            // USD 9, EUR 5.
            if (xFirst)
                return false;
        }
        return x.value > y.value;
    });
    QStringList texts;
    for (const qsizetype i : order)
        texts.push_back(format(amounts[i].value, amounts[i].currency, locale, compact));
    return texts.join(QStringLiteral(" \u00b7 "));
}

} // namespace CRMMoney
