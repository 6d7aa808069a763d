/*
 * Computes order keys that fall between two neighbours. `afterMove` finds the neighbours of the
 * target slot and calls `between`, which passes them to `betweenValid`. That function tries whole
 * integer parts first, as they give short keys, and falls back to `midpoint` on the fractions. Key
 * errors from FractionalIndex come out of `between` as this namespace's Problem.
 */
#include "OrbrinCore/Tasks/TaskPosition.h"

#include "OrbrinCore/Identity/FractionalIndex.h"

#include <algorithm>
#include <cmath>

namespace TaskPosition {

namespace {

using Kind = Problem::Kind;

// The index of the digit in the FractionalIndex alphabet, or -1 when it is not part of it.
int digitValue(QChar c)
{
    const auto& all = FractionalIndex::digits();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == c)
            return static_cast<int>(i);
    return -1;
}

struct Split {
    QString integer;
    QString fraction;
};

// Throws FractionalIndex::Problem for a key shorter than its integer part.
Split split(const QString& key)
{
    // The first character alone tells how long the integer part is, so the key must not be empty;
    // callers validate it beforehand.
    const int length = FractionalIndex::integerLength(key.front());
    if (key.size() < length)
        throw FractionalIndex::Problem();
    return {key.left(length), key.mid(length)};
}

QString betweenValid(const std::optional<QString>& lower, const std::optional<QString>& upper)
{
    if (!lower && !upper)
        return QString::fromLatin1(FractionalIndex::firstKey);
    if (!lower) {
        FractionalIndex::validate(*upper);
        const Split up = split(*upper);
        // No integer lies below the smallest one, so the new key keeps it and takes a fraction
        // below the upper one.
        if (up.integer == FractionalIndex::smallestInteger())
            return up.integer + midpoint(QString(), up.fraction);
        // A bare integer part is a prefix of any key with a fraction and so sorts before it.
        if (up.integer < *upper)
            return up.integer;
        if (auto below = decrementInteger(up.integer))
            return *below;
        throw Problem(Kind::invalid);
    }
    if (!upper)
        return FractionalIndex::keyAfter(*lower);
    FractionalIndex::validate(*lower);
    FractionalIndex::validate(*upper);
    // Equal keys fail too, since nothing fits between them.
    if (!(*lower < *upper))
        throw Problem(Kind::outOfOrder);
    const Split low = split(*lower);
    const Split up = split(*upper);
    if (low.integer == up.integer)
        return low.integer + midpoint(low.fraction, up.fraction);
    const auto next = FractionalIndex::incrementInteger(low.integer);
    if (!next)
        throw Problem(Kind::invalid);
    // The next integer is free only if it sorts before the upper key. Otherwise the new key stays
    // in the lower integer, above its fraction.
    if (*next < *upper)
        return *next;
    return low.integer + midpoint(low.fraction, std::nullopt);
}

} // namespace

Problem::Problem(Kind kind)
    : OrbrinException(kind == Kind::invalid ? QStringLiteral("Invalid position.")
                                            : QStringLiteral("Positions out of order.")),
      m_kind(kind)
{
}

QString between(const std::optional<QString>& lower, const std::optional<QString>& upper)
{
    try {
        return betweenValid(lower, upper);
    } catch (const FractionalIndex::Problem&) {
        // Only the key errors are translated; a Problem thrown further down passes through with
        // its own kind.
        throw Problem(Kind::invalid);
    }
}

QString afterMove(const QList<QString>& positions, qsizetype from, qsizetype to)
{
    QList<QString> rest = positions;
    rest.removeAt(from);
    // A negative target means the front, and one past the end means the back. Moving index 0 of
    // [p0, p1, p2] to 1 leaves [p1, p2] and asks for a key between p1 and p2.
    const qsizetype t = std::max<qsizetype>(to, 0);
    const qsizetype m = std::min(t, rest.size());
    std::optional<QString> previous;
    if (m > 0)
        previous = rest[m - 1];
    std::optional<QString> next;
    if (t < rest.size())
        next = rest[m];
    return between(previous, next);
}

QString midpoint(const QString& a, const std::optional<QString>& b)
{
    if (b && !(a < *b))
        throw Problem(Kind::outOfOrder);
    // A trailing zero adds no value to a fraction: no digit string sorts between "1" and "10".
    if (a.endsWith(QLatin1Char('0')) || (b && b->endsWith(QLatin1Char('0'))))
        throw Problem(Kind::invalid);
    if (b) {
        qsizetype n = 0;
        while (n < b->size()) {
            // `a` counts as padded with zeros, so "1" and "101" share the prefix "10"; the search
            // goes on with "" and "1".
            const QChar ca = n < a.size() ? a[n] : QLatin1Char('0');
            if (ca != (*b)[n])
                break;
            ++n;
        }
        if (n > 0)
            return b->left(n) + midpoint(a.mid(std::min(n, a.size())), b->mid(n));
    }
    const int dA = a.isEmpty() ? 0 : digitValue(a.front());
    // An open end counts as 62, one above the highest index this can return, 61.
    const int dB = (!b || b->isEmpty()) ? 62 : digitValue(b->front());
    if (dB - dA > 1) {
        // A gap of at least 2 leaves a digit strictly inside: 1 and 4 give 2.5, rounded to 3.
        const auto value = static_cast<std::size_t>(std::lround((dA + dB) * 0.5));
        return QString(FractionalIndex::digits()[value]);
    }
    // With neighbouring first digits, the first digit of `b` alone is above `a` and, as a prefix,
    // below `b`.
    if (b && b->size() > 1)
        return b->left(1);
    // No digit is free here, so keep that of `a` and go above its remainder, with no upper limit
    // any more.
    return QString(FractionalIndex::digits()[static_cast<std::size_t>(dA)]) + midpoint(a.mid(1), std::nullopt);
}

std::optional<QString> decrementInteger(const QString& integer)
{
    return FractionalIndex::decrementInteger(integer);
}

} // namespace TaskPosition
