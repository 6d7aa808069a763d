/*
 * Checks the request limits held in a MobileRule: text length and pattern, numeric bounds and
 * steps, and item counts. The tests build rules by setting single limits on a default rule, where
 * an unset limit restricts nothing. Later tests cover comparison and hashing, lookup by field
 * name, and the tables that the settings requests carry.
 */
#include "OrbrinCore/API/MobileRule.h"

#include "OrbrinCore/API/MobileV1/SettingsRequestRules.h"

#include <gtest/gtest.h>

namespace {

MobileRule lengths(qint64 min, qint64 max, bool emptyOk = false)
{
    MobileRule rule;
    rule.minLength = min;
    rule.maxLength = max;
    rule.emptyOk = emptyOk;
    return rule;
}

MobileRule patternRule(const char* pattern)
{
    MobileRule rule;
    rule.pattern = QString::fromLatin1(pattern);
    return rule;
}

} // namespace

// Length is QString::size(), in UTF-16 code units, so one emoji fills a limit of two, while a
// composed and a decomposed accent count differently.
TEST(MobileRule, TextLimitsCountUtf16CodeUnits)
{
    // emptyOk overrides the minimum: empty text passes here although minLength is 1.
    EXPECT_TRUE(lengths(1, 10, true).checkText(QString()));
    EXPECT_FALSE(lengths(1, 10, false).checkText(QString()));
    const MobileRule two = lengths(2, 2);
    EXPECT_TRUE(two.checkText(QString::fromUtf8("\xF0\x9F\x98\x80"))); // U+1F600: two code units
    EXPECT_FALSE(two.checkText(QString::fromUtf8("\xC3\xA9")));        // U+00E9: one
    EXPECT_TRUE(two.checkText(QString::fromUtf8("e\xCC\x81")));        // e + U+0301: two
    const MobileRule slug = lengths(1, 120);
    EXPECT_TRUE(slug.checkText(QString(120, QLatin1Char('a'))));
    EXPECT_FALSE(slug.checkText(QString(121, QLatin1Char('a'))));
}

// A pattern may match anywhere in the text, so a rule for the whole value needs its own ^ and $.
// Without them "[0-9]" accepts "abc1".
TEST(MobileRule, PatternsAreSearchedNotMatchedWhole)
{
    EXPECT_TRUE(patternRule("[0-9]").checkText(QStringLiteral("abc1")));
    const MobileRule currency = patternRule("^[A-Z]{3}$");
    const std::pair<const char*, bool> cases[] = {{"CZK", true}, {"czk", false}, {"CZKX", false}, {" CZK", false}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(currency.checkText(QString::fromLatin1(text)), expected) << text;
    EXPECT_TRUE(patternRule("^\\d{1,2}:\\d{2}$").checkText(QStringLiteral("9:05")));
    // The lone parenthesis is an invalid regular expression; such a rule rejects the text instead
    // of letting it through.
    EXPECT_FALSE(patternRule("(").checkText(QStringLiteral("(")));
    // Length is checked before the pattern.
    MobileRule both = patternRule("x");
    // "xxx" does contain x, so it is the limit of two that rejects it.
    both.maxLength = 2;
    EXPECT_FALSE(both.checkText(QStringLiteral("xxx")));
}

TEST(MobileRule, NumberLimits)
{
    MobileRule rule;
    rule.minimum = 0;
    EXPECT_TRUE(rule.checkNumber(0));
    EXPECT_FALSE(rule.checkNumber(-0.01));
    // Resetting to a default rule drops the previous limit, so each block tests one limit alone.
    rule = {};
    rule.exclusiveMinimum = 0;
    EXPECT_FALSE(rule.checkNumber(0));
    EXPECT_TRUE(rule.checkNumber(0.01));
    rule = {};
    rule.maximum = 3;
    EXPECT_TRUE(rule.checkNumber(3));
    EXPECT_FALSE(rule.checkNumber(3.5));
    rule = {};
    // 0.01 has no exact binary form, so an exact remainder would reject 19.99. The check has to
    // tolerate rounding, yet still refuse 1.005, which is 100.5 steps.
    rule.multipleOf = 0.01;
    for (const double ok : {0.07, 19.99, 1000000.0, 12.34})
        EXPECT_TRUE(rule.checkNumber(ok)) << ok;
    for (const double bad : {0.001, 1.005})
        EXPECT_FALSE(rule.checkNumber(bad)) << bad;
    // A step of zero switches the check off, so 0.333 passes.
    rule.multipleOf = 0;
    EXPECT_TRUE(rule.checkNumber(0.333));
}

TEST(MobileRule, CountLimits)
{
    MobileRule rule;
    rule.maxItems = 20;
    EXPECT_TRUE(rule.checkCount(20));
    EXPECT_FALSE(rule.checkCount(21));
    // No minimum is set, so an empty list is within the limit.
    EXPECT_TRUE(rule.checkCount(0));
}

TEST(MobileRule, EqualityAndHash)
{
    MobileRule a;
    a.minimum = 0.0;
    MobileRule b;
    b.minimum = -0.0;
    EXPECT_EQ(a, b);
    // 0.0 and -0.0 compare equal, so their hashes must agree too, or equal rules could be missed
    // in a hash container.
    EXPECT_EQ(qHash(a), qHash(b));
    MobileRule nan;
    nan.maximum = std::nan("");
    EXPECT_FALSE(nan == nan);
    MobileRule c;
    c.minLength = 0;
    // An unset limit differs from a limit of 0, even though neither rejects a text for being
    // short.
    EXPECT_NE(MobileRule {}, c);
    const MobileRules table = MobileRuleTable::make({{"orgSlug", lengths(1, 120)}});
    ASSERT_NE(MobileRuleTable::find(table, QStringLiteral("orgSlug")), nullptr);
    EXPECT_EQ(MobileRuleTable::find(table, QStringLiteral("tab")), nullptr);
}

TEST(MobileRule, SettingsRequestRules)
{
    const MobileRules& general = MobileV1::SaveGeneral::requestRules();
    // The size is pinned, so adding or removing a rule for this request means updating the number
    // here.
    EXPECT_EQ(general.size(), 7);
    const MobileRule* legalId = MobileRuleTable::find(general, QStringLiteral("legalId"));
    ASSERT_NE(legalId, nullptr);
    // The legal id may be left empty, but once given it must satisfy the rule: eight digits pass,
    // five do not.
    EXPECT_TRUE(legalId->checkText(QString()));
    EXPECT_TRUE(legalId->checkText(QStringLiteral("12345678")));
    EXPECT_FALSE(legalId->checkText(QStringLiteral("12345")));
    const MobileRule* slug = MobileRuleTable::find(general, QStringLiteral("slug"));
    ASSERT_NE(slug, nullptr);
    EXPECT_FALSE(slug->checkText(QString()));
    const MobileRule* options = MobileRuleTable::find(MobileV1::CreateField::requestRules(), QStringLiteral("options"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->maxItems, 100);
}
