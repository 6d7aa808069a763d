#include "OrbrinCore/Base/JSMath.h"

#include <QByteArray>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace JSMath {

double round(double x)
{
    if (!std::isfinite(x))
        return x;
    const double f = std::floor(x);
    return x - f >= 0.5 ? f + 1 : f;
}

std::optional<double> number(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0.0;
    const QByteArray bytes = trimmed.toUtf8();
    // strtod skips leading white space of its own; the text was trimmed by
    // Unicode rules, so any white space left in front is not a number.
    const char first = bytes.front();
    if (first == ' ' || (first >= '\t' && first <= '\r'))
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> integer(double x)
{
    if (!std::isfinite(x) || std::fabs(x) >= 1e15)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(x));
}

} // namespace JSMath
