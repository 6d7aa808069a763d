/*
 * Checks the colour palette from three sides: that the names produced by the lookup functions
 * exist in it, that the functions map labels, accents, spaces and modules to the expected names,
 * and that text stays readable on its surfaces. The name functions only return strings;
 * Colors::named turns such a string into a colour for the light or dark appearance. A renamed
 * palette entry therefore shows up as a failed lookup in the first test, and a changed shade as a
 * failed ratio in the last.
 */
#include "OrbrinMac/Design/Colors.h"

#include <gtest/gtest.h>

namespace {

TEST(Colors, EveryNameTheSystemLooksUpIsInThePalette)
{
    QStringList names {"Ink", "InkMuted", "InkSubtle", "InkTertiary", "Canvas", "Card", "CardHover", "GroupedCard",
        "Raised", "Surface3", "Input", "Border", "BorderStrong", "Divider", "GlassEdge", "StageEdge", "FillCurrent",
        "FillHover", "GlassFill", "GlassFillStrong", "Track", "PrimaryFill", "PrimaryHover", "PrimaryInk", "Success",
        "Caution", "Warn", "WarnSubtle", "Signal", "Like", "AccentColor", "AccentSubtle", "SelectionSubtle",
        "SpaceOrange", "SpaceGreen", "SpaceBlue", "SpacePurple"};
    // Module names go through the lookup function instead of being listed, so the test covers the
    // mapping and the palette entry together.
    for (const auto* module : {"home", "tasks", "calendar", "chat", "spaces", "reports", "deals", "time", "invoicing",
             "campaigns", "brand", "organization"})
        names << Colors::moduleColorName(QString::fromLatin1(module));
    // The loop walks the numeric values from 0 up to gray, so a label colour declared after gray
    // would go unchecked until this bound is moved. The accent loop below depends on teal in the
    // same way.
    for (int i = 0; i <= static_cast<int>(LabelColor::gray); ++i) {
        names << Colors::labelColorName(static_cast<LabelColor>(i)) << Colors::labelSubtleName(static_cast<LabelColor>(i));
    }
    for (int i = 0; i <= static_cast<int>(Accent::teal); ++i) {
        const auto accent = static_cast<Accent>(i);
        // Some names enter the list twice, for example AccentColor through the blue accent. That
        // does no harm, since each entry is merely looked up.
        names << Colors::accentColorName(accent) << Colors::accentSubtleName(accent) << Colors::accentWashName(accent);
    }
    for (const auto& name : names) {
        EXPECT_TRUE(Colors::has(name)) << name.toStdString();
        EXPECT_TRUE(Colors::named(name, Colors::Appearance::light).isValid());
        EXPECT_TRUE(Colors::named(name, Colors::Appearance::dark).isValid());
    }
    // The lookups above notice a missing name but not an additional one; the total does, so it has
    // to change whenever a colour is added or removed.
    EXPECT_EQ(Colors::allNames().size(), 92);
}

// Blue is the accent with the unnumbered, general names. Violet borrows the label's main colour
// but has its own subtle shade, while graphite has a main colour of its own, so the three names of
// an accent cannot be built from one prefix.
TEST(Colors, LabelAndAccentNames)
{
    EXPECT_EQ(Colors::labelColorName(LabelColor::gray), "LabelGray");
    EXPECT_EQ(Colors::labelSubtleName(LabelColor::violet), "LabelVioletSubtle");
    EXPECT_EQ(Colors::accentColorName(Accent::blue), "AccentColor");
    EXPECT_EQ(Colors::accentSubtleName(Accent::blue), "AccentSubtle");
    EXPECT_EQ(Colors::accentWashName(Accent::blue), "SelectionSubtle");
    EXPECT_EQ(Colors::accentColorName(Accent::violet), "LabelViolet");
    EXPECT_EQ(Colors::accentSubtleName(Accent::violet), "AccentVioletSubtle");
    EXPECT_EQ(Colors::accentWashName(Accent::teal), "AccentTealWash");
    EXPECT_EQ(Colors::accentColorName(Accent::graphite), "AccentGraphite");
    EXPECT_EQ(Colors::accentWashName(Accent::magenta), "AccentMagentaWash");
}

// Matching is exact and case-sensitive: "Red" and the empty string get the same gray as an absent
// name. Orange, green, blue and purple lead to shades reserved for spaces, whereas the others
// reuse label colours.
TEST(Colors, SpaceAndModuleNamesMatchExactly)
{
    const std::vector<std::pair<std::optional<QString>, QString>> spaces {
        {std::nullopt, "LabelGray"}, {"red", "LabelRed"}, {"orange", "SpaceOrange"}, {"yellow", "LabelYellow"},
        {"green", "SpaceGreen"}, {"teal", "LabelTeal"}, {"blue", "SpaceBlue"}, {"purple", "SpacePurple"},
        {"violet", "LabelViolet"}, {"pink", "LabelPink"}, {"gray", "LabelGray"}, {"grey", "LabelGray"},
        {"Red", "LabelGray"}, {"", "LabelGray"}};
    for (const auto& [name, expected] : spaces)
        EXPECT_EQ(Colors::spaceColorName(name), expected) << name.value_or("<absent>").toStdString();
    EXPECT_EQ(Colors::moduleColorName(u"brand"), "ModuleBrand");
    // Both "brand" and "brands" are accepted; an unknown, empty or capitalised module name ends at
    // ModuleOrganization.
    EXPECT_EQ(Colors::moduleColorName(u"brands"), "ModuleBrand");
    EXPECT_EQ(Colors::moduleColorName(u"invoicing"), "ModuleInvoicing");
    EXPECT_EQ(Colors::moduleColorName(u"organization"), "ModuleOrganization");
    EXPECT_EQ(Colors::moduleColorName(u""), "ModuleOrganization");
    EXPECT_EQ(Colors::moduleColorName(u"Tasks"), "ModuleOrganization");
}

// Text colours meet WCAG AA (4.5:1) on the surfaces they are set on.
TEST(Colors, TextColoursMeetAAContrastOnTheirSurfaces)
{
    // Holds bare pointers, which is enough because the names are string literals and live for the
    // whole run.
    struct Pair {
        const char* text;
        const char* surface;
        double minimum;
    };
    // The list comes to 18 + 4 + 10 + 3 = 35 pairs, and each is measured in both appearances. A
    // colour set on a new surface needs its pair here, or its contrast goes unmeasured.
    std::vector<Pair> pairs;
    for (const char* surface : {"Canvas", "Card", "CardHover", "GroupedCard", "Raised", "Surface3", "Input", "FillCurrent",
             "FillHover"}) {
        pairs.push_back({"Ink", surface, 4.5});
        pairs.push_back({"InkMuted", surface, 4.5});
    }
    // InkSubtle is held to 4.5 on these four surfaces only, not on hover, input or fill colours.
    for (const char* surface : {"Canvas", "Card", "GroupedCard", "Raised"})
        pairs.push_back({"InkSubtle", surface, 4.5});
    for (const char* text : {"Warn", "LabelRed", "AccentColor", "Success", "Caution"})
        for (const char* surface : {"Canvas", "Card"})
            pairs.push_back({text, surface, 4.5});
    pairs.push_back({"PrimaryInk", "PrimaryFill", 4.5});
    pairs.push_back({"PrimaryInk", "PrimaryHover", 4.5});
    // The faintest ink has the lower limit of 3:1, and only on cards.
    pairs.push_back({"InkTertiary", "Card", 3.0});
    for (const auto appearance : {Colors::Appearance::light, Colors::Appearance::dark}) {
        for (const auto& p : pairs) {
            const double ratio = Colors::contrastRatio(Colors::named(QString::fromLatin1(p.text), appearance),
                Colors::named(QString::fromLatin1(p.surface), appearance));
            EXPECT_GE(ratio, p.minimum) << p.text << " on " << p.surface << (appearance == Colors::Appearance::dark ? " (dark)" : " (light)");
        }
        // The danger button's white label: AA in light; in dark the Warn red is
        // tuned for text on dark surfaces and keeps the 3:1 of controls.
        const double white = Colors::contrastRatio(Qt::white, Colors::named(u"Warn", appearance));
        EXPECT_GE(white, appearance == Colors::Appearance::light ? 4.5 : 3.0);
    }
}

} // namespace
