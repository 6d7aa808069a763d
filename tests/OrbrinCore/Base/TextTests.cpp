/*
 * Covers Unicode-aware text helpers and the hashing of compound values. Trimming, counting,
 * splitting and folding work on what a reader sees and not on UTF-16 units. The hashing test
 * checks that values which compare equal hash equally, and that differences in content or list
 * order show in the hash.
 */
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Text.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(Text, TrimsTheUnicodeWhiteSpaceSet)
{
    const QString edges = QStringLiteral("\t\n\v\f\r \u0085\u00a0\u1680\u2000\u200a\u2028\u2029\u202f\u205f\u3000");
    EXPECT_EQ(Text::trimmed(edges + QStringLiteral("a b") + edges), QStringLiteral("a b"));
    // Zero-width space and the byte-order mark are no white space.
    EXPECT_EQ(Text::trimmed(QStringLiteral("\u200bx\ufeff")), QStringLiteral("\u200bx\ufeff"));
    // This variant removes tabs and spaces, including the no-break space, but stops at a line
    // break: the last space goes and the newline stays.
    EXPECT_EQ(Text::trimmedOfSpaces(QStringLiteral("\t \u00a0x\n ")), QStringLiteral("x\n"));
    EXPECT_EQ(Text::withoutWhiteSpace(QStringLiteral(" 1\u00a02\n3 ")), QStringLiteral("123"));
    // A run of white space counts as one separator, and white space at the ends adds no empty
    // words.
    EXPECT_EQ(Text::words(QStringLiteral("  a\t\tb\u00a0c\n")), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST(Text, CountsUserPerceivedCharacters)
{
    struct Case {
        QString text;
        qsizetype count;
    };
    // A carriage return with its line feed is one character, as is an accented letter built from
    // two code points. Three emoji joined by U+200D count as one, and two regional indicators form
    // a single flag, so the flag with "!" makes 2.
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {QStringLiteral("a\r\nb"), 3},
        {QStringLiteral("e\u0301"), 1},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},
        {QStringLiteral("\U0001F1E8\U0001F1FF!"), 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::characterCount(c.text), c.count) << c.text.toStdString();
    EXPECT_EQ(Text::firstCharacters(QStringLiteral("e\u0301xy"), 2), QStringLiteral("e\u0301x"));
    EXPECT_EQ(Text::lastCharacters(QStringLiteral("ab\U0001F600"), 1), QStringLiteral("\U0001F600"));
    // Only a lone "\n" splits. The pair "\r\n" is a different character and stays inside its line,
    // and a final newline leaves an empty last line.
    EXPECT_EQ(Text::lines(QStringLiteral("a\r\nb\nc\n")),
              (QStringList {QStringLiteral("a\r\nb"), QStringLiteral("c"), QString()}));
}

TEST(Text, FoldedSearchAndNameOrder)
{
    EXPECT_TRUE(Text::containsFolded(QStringLiteral("\u0160roub\u00e1rna"), QStringLiteral("SROUB")));
    // Folding can lengthen text, since one sharp s becomes two letters; positions in folded text
    // therefore do not map straight back to the original.
    EXPECT_TRUE(Text::containsFolded(QStringLiteral("Stra\u00dfe"), QStringLiteral("strasse")));
    EXPECT_FALSE(Text::containsFolded(QString(), QStringLiteral("a")));
    EXPECT_LT(Text::localizedStandardCompare(u"Item 9", u"item 10"), 0);
    // A result of 0 does not mean that the strings are identical, only that they sort alike.
    EXPECT_EQ(Text::localizedStandardCompare(u"abc", u"ABC"), 0);
    EXPECT_GT(Text::localizedStandardCompare(u"b", u"A"), 0);
}

TEST(Text, FoldsCaseAndDiacritics)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("\u010Ce\u0148ek \u0160\u0165astn\u00fd"), QStringLiteral("cenek stastny")},
        {QStringLiteral("\u017DLU\u0164OU\u010CK\u00dd k\u016F\u0148"), QStringLiteral("zlutoucky kun")},
        {QString(), QString()},
        {QString::fromUtf8("e\xCC\x81"), QStringLiteral("e")},
        {QString::fromUtf8("a\xF0\x9D\x85\xA5"), QStringLiteral("a")}, // U+1D165, a combining mark outside the BMP
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(Text::folded(text), folded) << text.toStdString();
}

TEST(Hashing, OptionalsAndSets)
{
    EXPECT_NE(Hashing::values(0, std::optional<int> {}), Hashing::values(0, std::optional<int> {0}));
    const QSet<QString> a {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    QSet<QString> b;
    // Inserts in the opposite order to the first set, because a set's hash must not depend on how
    // it was filled, whereas a list's hash below must depend on order.
    for (const char* s : {"z", "y", "x"})
        b.insert(QString::fromLatin1(s));
    EXPECT_EQ(Hashing::values(1, a), Hashing::values(1, b));
    EXPECT_NE(Hashing::values(1, QList<int> {1, 2}), Hashing::values(1, QList<int> {2, 1}));
    EXPECT_EQ(Hashing::values(0, 0.0), Hashing::values(0, -0.0));
    using Totals = QMap<QString, double>;
    const Totals totals {{QStringLiteral("CZK"), 1.0}, {QStringLiteral("EUR"), 2.0}};
    EXPECT_EQ(Hashing::values(0, totals), Hashing::values(0, Totals(totals)));
    // Both maps hold the same keys and the same values, so only the pairing of key and value can
    // tell them apart.
    EXPECT_NE(Hashing::values(0, totals), Hashing::values(0, Totals {{QStringLiteral("CZK"), 2.0}, {QStringLiteral("EUR"), 1.0}}));
    EXPECT_NE(Hashing::values(0, Totals {}), Hashing::values(0, Totals {{QString(), 0.0}}));
}
