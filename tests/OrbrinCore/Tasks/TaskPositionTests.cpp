/*
 * Checks the string keys that order tasks, where a new key can be made between two neighbours
 * without renumbering the rest. A key has an integer part, whose first letter sets its length, and
 * an optional fraction in base 62 with the digits 0-9, A-Z, a-z. The tests cover between, which
 * picks a key for a gap, then the integer and fraction steps decrementInteger and midpoint, and
 * afterMove, which applies the idea to a reordered list.
 */
#include "OrbrinCore/Identity/FractionalIndex.h"
#include "OrbrinCore/Tasks/TaskPosition.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using Kind = TaskPosition::Problem::Kind;
using Outcome = std::variant<QString, Kind>;

// Turns a thrown Problem into a plain value, so keys and failures can stand in one table and be
// compared in the same way.
Outcome betweenOutcome(std::optional<QString> lower, std::optional<QString> upper)
{
    try {
        return TaskPosition::between(lower, upper);
    } catch (const TaskPosition::Problem& problem) {
        return problem.kind();
    }
}

struct BetweenCase {
    std::optional<QString> lower;
    std::optional<QString> upper;
    Outcome expected;
};

TEST(TaskPosition, BetweenTable)
{
    // The integer part cannot grow past this key, so a key after it has to extend the fraction,
    // which gives the suffix V.
    const QString largest = QStringLiteral("z") + QString(26, QLatin1Char('z'));
    const QString smallest = FractionalIndex::smallestInteger();
    // New fractions are midpoints in base 62. V is digit 31, half of 62; between 0 and V comes G
    // (16), then 8. Between V and the end, 31 and 62 give 46.5, rounded up to 47, which is l.
    // Neighbouring digits leave no room, so y and z give yV. "a10" is invalid because its fraction
    // ends in 0, although it does sort before "a2".
    const std::vector<BetweenCase> cases {
        {{}, {}, QStringLiteral("a0")},
        {QStringLiteral("a0"), {}, QStringLiteral("a1")},
        {QStringLiteral("az"), {}, QStringLiteral("b00")},
        {QStringLiteral("Zz"), {}, QStringLiteral("a0")},
        {largest, {}, largest + QStringLiteral("V")},
        {{}, QStringLiteral("a0"), QStringLiteral("Zz")},
        {{}, QStringLiteral("Zz"), QStringLiteral("Zy")},
        {{}, QStringLiteral("b00"), QStringLiteral("az")},
        {{}, smallest + QStringLiteral("1"), smallest + QStringLiteral("0V")},
        {QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a0V")},
        {QStringLiteral("a0"), QStringLiteral("a0V"), QStringLiteral("a0G")},
        {QStringLiteral("a0"), QStringLiteral("a0G"), QStringLiteral("a08")},
        {QStringLiteral("a0V"), QStringLiteral("a1"), QStringLiteral("a0l")},
        {QStringLiteral("a1"), QStringLiteral("a3"), QStringLiteral("a2")},
        {QStringLiteral("a0y"), QStringLiteral("a0z"), QStringLiteral("a0yV")},
        {QStringLiteral("a0"), QStringLiteral("a00V"), QStringLiteral("a00G")},
        {QStringLiteral("a1"), QStringLiteral("a1"), Kind::outOfOrder},
        {QStringLiteral("a2"), QStringLiteral("a1"), Kind::outOfOrder},
        {QStringLiteral("a10"), QStringLiteral("a2"), Kind::invalid},
        {QStringLiteral("x"), {}, Kind::invalid},
        {{}, QStringLiteral("a!"), Kind::invalid},
    };
    for (const BetweenCase& c : cases) {
        const Outcome got = betweenOutcome(c.lower, c.upper);
        EXPECT_EQ(got, c.expected) << c.lower.value_or(QStringLiteral("-")).toStdString() << " .. "
                                   << c.upper.value_or(QStringLiteral("-")).toStdString();
        // For rows that yield a key, the result must itself be valid and lie strictly between its
        // bounds by plain string comparison, whatever the table says.
        if (const QString* key = std::get_if<QString>(&got)) {
            EXPECT_NO_THROW(FractionalIndex::validate(*key));
            if (c.lower) {
                EXPECT_LT(*c.lower, *key);
            }
            if (c.upper) {
                EXPECT_LT(*key, *c.upper);
            }
        }
    }
}

TEST(TaskPosition, DecrementIntegerMirrorsIncrement)
{
    // Crossing from a to Z keeps the length, but below that the keys grow: Z has one digit, Y two,
    // and so on down to A with 26. So Z0 steps down to Yzz, while b00 shrinks to az.
    EXPECT_EQ(TaskPosition::decrementInteger(QStringLiteral("a0")), QStringLiteral("Zz"));
    EXPECT_EQ(TaskPosition::decrementInteger(QStringLiteral("b00")), QStringLiteral("az"));
    EXPECT_EQ(TaskPosition::decrementInteger(QStringLiteral("Z0")), QStringLiteral("Yzz"));
    EXPECT_EQ(TaskPosition::decrementInteger(QStringLiteral("B") + QString(25, QLatin1Char('0'))),
              QStringLiteral("A") + QString(26, QLatin1Char('z')));
    // Nothing lies below the smallest integer, so the result is empty; the loop that follows may
    // dereference because none of its inputs is that key.
    EXPECT_EQ(TaskPosition::decrementInteger(FractionalIndex::smallestInteger()), std::nullopt);
    for (const QString& integer : {QStringLiteral("a5"), QStringLiteral("b00"), QStringLiteral("Zz"), QStringLiteral("Yzz")})
        EXPECT_EQ(FractionalIndex::incrementInteger(*TaskPosition::decrementInteger(integer)), integer);
}

TEST(TaskPosition, AfterMovePlacesBetweenNewNeighbours)
{
    const QList<QString> positions {QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")};
    // First to last: after a2.
    EXPECT_EQ(TaskPosition::afterMove(positions, 0, 2), QStringLiteral("a3"));
    // Past the end counts as last; below zero as first.
    EXPECT_EQ(TaskPosition::afterMove(positions, 0, 9), QStringLiteral("a3"));
    // The moved item is taken out before its neighbours are chosen. Moving index 2 to the front
    // leaves a0 and a1, so the new key goes before a0.
    EXPECT_EQ(TaskPosition::afterMove(positions, 2, -4), QStringLiteral("Zz"));
    // Last between the first two.
    EXPECT_EQ(TaskPosition::afterMove(positions, 2, 1), QStringLiteral("a0V"));
    // With the first item removed, the neighbours are a1 and a1, and no key fits between equal
    // ones.
    EXPECT_THROW(TaskPosition::afterMove({QStringLiteral("a1"), QStringLiteral("a1"), QStringLiteral("a1")}, 0, 1),
                 TaskPosition::Problem);
}

TEST(TaskPosition, MidpointRejectsTrailingZeroAndDisorder)
{
    EXPECT_EQ(TaskPosition::midpoint(QString(), std::nullopt), QStringLiteral("V"));
    EXPECT_EQ(TaskPosition::midpoint(QString(), QStringLiteral("V")), QStringLiteral("G"));
    // An empty upper bound differs from an absent one: nullopt means no limit, whereas nothing can
    // sort below an empty string.
    EXPECT_THROW(TaskPosition::midpoint(QStringLiteral("a"), QString()), TaskPosition::Problem);
    try {
        // A fraction ending in 0 is refused, which the Kind check tells apart from bounds in the
        // wrong order.
        TaskPosition::midpoint(QStringLiteral("10"), std::nullopt);
        FAIL();
    } catch (const TaskPosition::Problem& problem) {
        EXPECT_EQ(problem.kind(), Kind::invalid);
    }
}

} // namespace
