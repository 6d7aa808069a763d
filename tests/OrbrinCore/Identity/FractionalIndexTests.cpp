/*
 * Checks text keys that keep items in order by plain string comparison. A key's first letter fixes
 * the length of its integer part, and the rest is a fraction. keyAfter refuses a malformed key,
 * then steps the integer up or, when that cannot grow, extends the fraction as midpointAfter does.
 * keyAfterLast applies this to a whole list.
 */
#include "OrbrinCore/Identity/FractionalIndex.h"

#include <gtest/gtest.h>

namespace {

const QString largest = QStringLiteral("z") + QString(26, QLatin1Char('z'));
const QString lowestPlusOne = QStringLiteral("A") + QString(25, QLatin1Char('0')) + QStringLiteral("1");

} // namespace

TEST(FractionalIndex, KeyAfterFollowsTheIntegerSequence)
{
    // Digits run 0-9, A-Z, a-z, the order of their character codes. When the digits are all z, the
    // head letter moves on and the length may change: az to b00, Yzz to Z0. A fraction is dropped,
    // since the next integer already sorts higher.
    const std::vector<std::pair<QString, QString>> cases = {
        {"a0", "a1"}, {"a9", "aA"}, {"aZ", "aa"}, {"az", "b00"}, {"b00", "b01"}, {"bzz", "c000"},
        {"Y00", "Y01"}, {"Yzz", "Z0"}, {"Z0", "Z1"}, {"Zz", "a0"},
        {lowestPlusOne, QStringLiteral("A") + QString(25, QLatin1Char('0')) + QStringLiteral("2")},
        {"a0V", "a1"}, {"a0z", "a1"},
        {largest, largest + "V"}, {largest + "V", largest + "l"}, {largest + "z", largest + "zV"},
    };
    for (const auto& [key, expected] : cases) {
        const QString next = FractionalIndex::keyAfter(key);
        EXPECT_EQ(next, expected) << key.toStdString();
        EXPECT_LT(key, next) << key.toStdString();
        EXPECT_NO_THROW(FractionalIndex::validate(next)) << next.toStdString();
    }
    EXPECT_EQ(FractionalIndex::keyAfter(std::nullopt), QStringLiteral("a0"));
}

TEST(FractionalIndex, RejectsMalformedKeys)
{
    // A fraction may not end in 0, which rules out a00, a10 and a1V0; a and x are shorter than
    // their head letter demands.
    const QList<QString> invalid = {"", "a", "a00", "a10", "a1V0", "a0 ", "0a", FractionalIndex::smallestInteger(),
                                    QString::fromUtf8("a\xC3\xA9"), "x"};
    for (const QString& key : invalid) {
        EXPECT_THROW(FractionalIndex::validate(key), FractionalIndex::Problem) << key.toStdString();
        EXPECT_THROW(FractionalIndex::keyAfter(key), FractionalIndex::Problem) << key.toStdString();
    }
    EXPECT_NO_THROW(FractionalIndex::validate(lowestPlusOne));
    EXPECT_NO_THROW(FractionalIndex::validate(QStringLiteral("a0V")));
}

TEST(FractionalIndex, IntegerLengthAndIncrementEdges)
{
    EXPECT_EQ(FractionalIndex::integerLength(QLatin1Char('a')), 2);
    EXPECT_EQ(FractionalIndex::integerLength(QLatin1Char('z')), 27);
    EXPECT_EQ(FractionalIndex::integerLength(QLatin1Char('Z')), 2);
    EXPECT_EQ(FractionalIndex::integerLength(QLatin1Char('A')), 27);
    EXPECT_THROW(FractionalIndex::integerLength(QLatin1Char('5')), FractionalIndex::Problem);
    EXPECT_THROW(FractionalIndex::integerLength(QChar(0x00E9)), FractionalIndex::Problem);
    EXPECT_EQ(FractionalIndex::incrementInteger(QString()), std::nullopt);
    EXPECT_EQ(FractionalIndex::incrementInteger(largest), std::nullopt);
}

TEST(FractionalIndex, MidpointAfterAFraction)
{
    // Of the 62 digits V is number 31, the middle. After V comes (31 + 62) / 2 = 46.5, rounded up
    // to 47, which is l. Nothing fits above z, so it stays and V is appended.
    const std::vector<std::pair<QString, QString>> cases = {
        {"", "V"}, {"0", "V"}, {"1", "W"}, {"V", "l"}, {"y", "z"}, {"z", "zV"}, {"zz1", "zzW"}};
    for (const auto& [fraction, expected] : cases)
        EXPECT_EQ(FractionalIndex::midpointAfter(fraction), expected) << fraction.toStdString();
}

TEST(FractionalIndex, KeyAfterLastSkipsInvalidKeys)
{
    EXPECT_EQ(FractionalIndex::keyAfterLast({}), QStringLiteral("a0"));
    EXPECT_EQ(FractionalIndex::keyAfterLast({"", "0a", "a00"}), QStringLiteral("a0"));
    EXPECT_EQ(FractionalIndex::keyAfterLast({"x", "a5"}), QStringLiteral("a6"));
    // zz is skipped because a z head calls for 27 characters. In the next case b0z wins over the
    // later a5: the greatest valid key counts, not the list position.
    EXPECT_EQ(FractionalIndex::keyAfterLast({"zz", "a5"}), QStringLiteral("a6"));
    EXPECT_EQ(FractionalIndex::keyAfterLast({"b0z", "a5"}), QStringLiteral("b10"));
}
