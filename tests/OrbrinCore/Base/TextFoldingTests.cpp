/*
 * Checks that folding drops case and diacritics, also when the accent is a separate combining
 * mark, and that names compare digit runs as numbers, putting Room 2 before Room 10.
 */
#include "OrbrinCore/Base/TextFolding.h"

#include <gtest/gtest.h>

TEST(TextFolding, FoldsCaseAndDiacritics)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"Čeněk Šťastný", "cenek stastny"}, {"ŽLUŤOUČKÝ kůň", "zlutoucky kun"},
        {"", ""}, {QString::fromUtf8("e\xCC\x81"), "e"},
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(TextFolding::fold(text), folded) << text.toStdString();
}

TEST(TextFolding, ComparesNamesWithNumbersByValue)
{
    EXPECT_LT(TextFolding::compareNames("Room 2", "Room 10"), 0);
    EXPECT_LT(TextFolding::compareNames("alpha", "Beta"), 0);
    EXPECT_EQ(TextFolding::compareNames("Alpha", "alpha"), 0);
}
