#include "OrbrinCore/API/MobileRule.h"
#include "OrbrinCore/API/MobileV1/SettingsRequestRules.h"

#include <gtest/gtest.h>

TEST(MobileRule, AcceptsByEmptinessLengthAndPattern)
{
    MobileRule rule;
    rule.minLength = 2;
    rule.maxLength = 4;
    EXPECT_FALSE(rule.accepts("a"));
    EXPECT_TRUE(rule.accepts("ab"));
    EXPECT_FALSE(rule.accepts("abcde"));
    EXPECT_FALSE(rule.accepts(""));
    rule.emptyOk = true;
    EXPECT_TRUE(rule.accepts(""));
    rule.pattern = "[0-9]";
    EXPECT_TRUE(rule.accepts("a1"));
    EXPECT_FALSE(rule.accepts("ab"));
    // Lengths count UTF-16 code units.
    EXPECT_FALSE(rule.accepts(QString::fromUtf8("1\xF0\x9F\x98\x80\xF0\x9F\x98\x80")));
    EXPECT_EQ(MobileV1::SaveGeneral::requestRules().size(), 7);
    EXPECT_EQ(MobileV1::CreateField::requestRules().value("options").maxItems, 100);
}
