/*
 * Produces order keys that sort after a given key, so a list can grow at its end without
 * renumbering. A key is validated, split into integer part and fraction, and its integer part is
 * raised by one; only when that is exhausted does the fraction grow. The digits' code order makes
 * plain string comparison agree with numeric order. Malformed keys raise Problem, which
 * keyAfterLast() catches to try the next key.
 */
#include "OrbrinCore/Identity/FractionalIndex.h"

namespace FractionalIndex {

namespace {

int digitValue(QChar c)
{
    const auto& all = digits();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == c)
            return static_cast<int>(i);
    return -1;
}

QChar digitOf(int value)
{
    return digits()[static_cast<std::size_t>(value)];
}

} // namespace

Problem::Problem(Kind kind) : OrbrinException(QStringLiteral("Invalid order key.")), m_kind(kind) { }

const std::array<QChar, 62>& digits()
{
    static const std::array<QChar, 62> table = [] {
        const char* text = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        std::array<QChar, 62> out {};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = QLatin1Char(text[i]);
        return out;
    }();
    return table;
}

const QString& smallestInteger()
{
    // 27 characters in all, the length integerLength() gives for the head 'A'.
    static const QString value = QStringLiteral("A") + QString(26, QLatin1Char('0'));
    return value;
}

// Lengths grow away from the border between 'Z' and 'a': 'a' and 'Z' give 2, 'b' and 'Y' give 3,
// 'z' and 'A' give 27. Longer integers thus sort further out on both sides.
int integerLength(QChar head)
{
    const char16_t c = head.unicode();
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 2;
    if (c >= u'A' && c <= u'Z')
        return u'Z' - c + 2;
    throw Problem();
}

void validate(const QString& key)
{
    if (key == smallestInteger())
        throw Problem();
    for (const QChar c : key)
        if (digitValue(c) < 0)
            throw Problem();
    // Must come before front(), which needs a non-empty string.
    if (key.isEmpty())
        throw Problem();
    const int length = integerLength(key.front());
    if (key.size() < length)
        throw Problem();
    // A trailing zero would leave no room between neighbours: no key sorts between "a0" and "a00".
    if (key.size() > length && key.back() == QLatin1Char('0'))
        throw Problem();
}

// Adds one from the right, carrying past each 'z': "a9" gives "aA". When all digits overflow, the
// head moves on and the length follows it: "az" gives "b00", "Yzz" gives "Z0" and "Zz" gives "a0".
std::optional<QString> incrementInteger(const QString& integer)
{
    if (integer.isEmpty())
        return std::nullopt;
    const QChar head = integer.front();
    QString digitsPart = integer.mid(1);
    for (qsizetype i = digitsPart.size() - 1; i >= 0; --i) {
        const int value = digitValue(digitsPart[i]);
        if (value == 61) {
            digitsPart[i] = QLatin1Char('0');
            continue;
        }
        digitsPart[i] = digitOf(value + 1);
        return head + digitsPart;
    }
    if (head == QLatin1Char('Z'))
        return QStringLiteral("a0");
    if (head == QLatin1Char('z'))
        return std::nullopt;
    const QChar next(static_cast<char16_t>(head.unicode() + 1));
    if (next > QLatin1Char('a'))
        digitsPart.append(QLatin1Char('0'));
    else
        digitsPart.chop(1);
    return next + digitsPart;
}

// Mirror of incrementInteger(), borrowing past each '0': "b00" gives "az", "a0" gives "Zz" and
// "Z0" gives "Yzz". The digits must already be known to be valid.
std::optional<QString> decrementInteger(const QString& integer)
{
    if (integer.isEmpty())
        return std::nullopt;
    const QChar head = integer.front();
    QString digitsPart = integer.mid(1);
    for (qsizetype i = digitsPart.size() - 1; i >= 0; --i) {
        const int value = digitValue(digitsPart[i]);
        if (value == 0) {
            digitsPart[i] = QLatin1Char('z');
            continue;
        }
        digitsPart[i] = digitOf(value - 1);
        return head + digitsPart;
    }
    if (head == QLatin1Char('a'))
        return QStringLiteral("Zz");
    if (head == QLatin1Char('A') || head.unicode() > 0x7f)
        return std::nullopt;
    const QChar previous(static_cast<char16_t>(head.unicode() - 1));
    if (previous < QLatin1Char('Z'))
        digitsPart.append(QLatin1Char('z'));
    else
        digitsPart.chop(1);
    return previous + digitsPart;
}

QString midpointAfter(const QString& fraction)
{
    QString out;
    qsizetype at = 0;
    while (true) {
        const int d = at < fraction.size() ? digitValue(fraction[at]) : 0;
        // Past the end of the fraction the digit counts as 0, so the loop ends there at the
        // latest. An empty fraction gives "V" (31), "V" gives "l" (47), and "z" has no room above
        // it and gives "zV". The last digit is at least 31, so never '0'.
        if (62 - d > 1) {
            // Nearest integer to (d + 62) / 2, a half going up.
            out.append(digitOf((d + 62 + 1) / 2));
            return out;
        }
        out.append(QLatin1Char('z'));
        ++at;
    }
}

QString keyAfter(const std::optional<QString>& key)
{
    if (!key)
        return QString::fromLatin1(firstKey);
    validate(*key);
    const int length = integerLength(key->front());
    const QString integer = key->left(length);
    // The old fraction is dropped, since a higher integer part already sorts later: "a0V" gives
    // "a1".
    if (auto next = incrementInteger(integer))
        return *next;
    return integer + midpointAfter(key->mid(length));
}

QString keyAfterLast(const QList<QString>& keysHighestFirst)
{
    for (const QString& key : keysHighestFirst) {
        // One malformed key must not block adding to the list: for "a5-" followed by "a3" the
        // result is "a4".
        try {
            return keyAfter(key);
        } catch (const Problem&) {
        }
    }
    return QString::fromLatin1(firstKey);
}

} // namespace FractionalIndex
