/*
 * Brings typed registration numbers and VAT ids to one form, or gives none when the text does not
 * fit. isValid() builds on normalise() and adds the check digit, while normaliseVAT() tests only
 * the shape of an id.
 */
#include "OrbrinCore/CRM/CompanyNumbers.h"

#include "OrbrinCore/Base/Text.h"

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

} // namespace

namespace CompanyNumbers {

bool allASCIIDigits(QStringView text)
{
    // A digit with a combining mark is one character but not an ASCII digit:
    // the mark's code unit fails the test.
    for (QChar c : text)
        if (!isAsciiDigit(c))
            return false;
    return true;
}

std::optional<QString> normalise(const QString& text)
{
    const QString compact = Text::withoutWhiteSpace(text);
    // Emptiness needs its own test because allASCIIDigits() is true for an empty text.
    if (compact.isEmpty() || !allASCIIDigits(compact) || compact.size() > 8)
        return std::nullopt;
    return compact.rightJustified(8, QLatin1Char('0'));
}

bool isValid(const QString& text)
{
    const auto n = normalise(text);
    if (!n || *n == QLatin1String("00000000"))
        return false;
    // The first seven digits are weighted 8 down to 2. "12345679" gives 112, remainder 2, so the
    // last digit must be 11 - 2 = 9.
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += (8 - i) * ((*n)[i].unicode() - '0');
    const int r = sum % 11;
    // Remainders 0 and 1 need their own digits, since 11 - r would give 11 or 10.
    const int expected = r == 0 ? 1 : r == 1 ? 0 : 11 - r;
    return (*n)[7].unicode() - '0' == expected;
}

std::optional<QString> normaliseVAT(const QString& text)
{
    QString compact;
    for (QChar c : text)
        if (!Text::isWhiteSpace(c.unicode()) && c != QLatin1Char('.') && c != QLatin1Char('-'))
            compact.append(c);
    compact = compact.toUpper();
    if (compact.isEmpty())
        return std::nullopt;
    // The prefix goes on before the length check: "123-456.78" is eight digits here and becomes
    // "CZ12345678".
    const qsizetype count = Text::characterCount(compact);
    if (count >= 8 && count <= 10 && allASCIIDigits(compact))
        compact.prepend(QStringLiteral("CZ"));
    const qsizetype length = Text::characterCount(compact);
    // The lower bound also guarantees that the two letters read next exist.
    if (length < 4 || length > 20)
        return std::nullopt;
    // Only single ASCII scalars pass from here on, so code units are characters.
    if (!isAsciiLetter(compact[0]) || !isAsciiLetter(compact[1]))
        return std::nullopt;
    int digits = 0;
    for (qsizetype i = 2; i < compact.size(); ++i) {
        const QChar c = compact[i];
        if (isAsciiDigit(c))
            ++digits;
        else if (!isAsciiUpper(c))
            return std::nullopt;
    }
    // "ABC1" is long enough but has one digit, so it gives none.
    if (digits < 2)
        return std::nullopt;
    return compact;
}

} // namespace CompanyNumbers
