/*
 * Checks that LabelColors::forName gives a name a stable color from an eight-color palette. The
 * name is trimmed and lower-cased before hashing, so spellings that differ only in case or outer
 * whitespace share a color.
 */
#include "OrbrinCore/Tasks/LabelColor.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(LabelColorForName, PicksFromTheHashOfTheTrimmedLowerCasedName)
{
    const struct {
        const char* name;
        LabelColor color;
    } cases[] {
        // One letter: its scalar value modulo 8 walks the palette.
        {"h", LabelColor::red},
        {"a", LabelColor::orange},
        {"b", LabelColor::yellow},
        {"c", LabelColor::green},
        {"d", LabelColor::teal},
        {"e", LabelColor::blue},
        {"f", LabelColor::violet},
        {"g", LabelColor::pink},
        {"", LabelColor::red},
        {"urgent", LabelColor::orange},
        {"Urgent", LabelColor::orange},
        {"URGENT\n", LabelColor::orange},
        {"  urgent\t", LabelColor::orange},
        {"Bug", LabelColor::teal},
        {"design", LabelColor::violet},
        {"Acme", LabelColor::yellow},
        {"ŽLUŤ", LabelColor::violet},
        {"žluť", LabelColor::violet},
        // Hashed by Unicode scalar, not by UTF-16 unit (which would give green).
        {"🚀", LabelColor::red},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelColors::forName(QString::fromUtf8(c.name)), c.color) << c.name;
}

TEST(LabelColorForName, NeverGray)
{
    QSet<LabelColor> seen;
    for (int i = 0; i < 500; ++i) {
        const LabelColor color = LabelColors::forName(QStringLiteral("Client %1").arg(i));
        EXPECT_NE(color, LabelColor::gray);
        seen.insert(color);
    }
    // Gray exists in the enum but outside the palette, so 500 names should reach exactly the other
    // eight colors.
    EXPECT_EQ(seen.size(), 8);
}

} // namespace
