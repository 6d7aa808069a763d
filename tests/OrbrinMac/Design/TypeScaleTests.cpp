/*
 * Checks how the stored text size changes fonts. Each test writes the setting through the
 * fixture's setTextSize and then asks for a factor or a font, in that order, because the result
 * reflects the setting at the time of the call.
 */
#include "OrbrinMac/Design/TypeScale.h"

#include "tests/OrbrinMac/Design/DesignTestSupport.h"

namespace {

using TypeScaleTest = DesignSettingsTest;

TEST_F(TypeScaleTest, FactorFollowsTheExactStoredString)
{
    // The match is exact: "Large", an empty string, an unknown word and an absent setting all give
    // 1.0.
    const std::vector<std::pair<std::optional<QString>, double>> cases {
        {std::nullopt, 1.0}, {QStringLiteral("small"), 0.9375}, {QStringLiteral("standard"), 1.0},
        {QStringLiteral("large"), 1.0625}, {QStringLiteral("Large"), 1.0}, {QStringLiteral(""), 1.0},
        {QStringLiteral("huge"), 1.0}};
    for (const auto& [stored, factor] : cases) {
        setTextSize(stored);
        EXPECT_EQ(textSizeFactor(), factor) << stored.value_or(QStringLiteral("<absent>")).toStdString();
    }
}

TEST_F(TypeScaleTest, ScaledFontsAreNeverRounded)
{
    struct Case {
        const char* stored;
        TextStyle style;
        double points;
        QFont::Weight weight;
    };
    // Points are the style's base size times the factor, kept as fractions: body is 13 x 1.0625 =
    // 13.8125 and 13 x 0.9375 = 12.1875. Rounding to whole points would make neighbouring styles
    // collapse into one size.
    const Case cases[] {
        {"large", TextStyle::headline, 13.8125, QFont::Bold},
        {"large", TextStyle::caption2, 10.625, QFont::Medium},
        {"large", TextStyle::largeTitle, 27.625, QFont::Normal},
        {"large", TextStyle::body, 13.8125, QFont::Normal},
        {"small", TextStyle::body, 12.1875, QFont::Normal},
        {"small", TextStyle::subheadline, 10.3125, QFont::Normal},
        {"small", TextStyle::footnote, 9.375, QFont::Normal},
        {"small", TextStyle::title3, 14.0625, QFont::Normal},
        {"standard", TextStyle::title, 22, QFont::Normal},
        {"standard", TextStyle::callout, 12, QFont::Normal},
    };
    for (const auto& c : cases) {
        setTextSize(QString::fromLatin1(c.stored));
        const QFont font = Font::scaled(c.style);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points) << c.stored << " " << static_cast<int>(c.style);
        EXPECT_EQ(font.weight(), c.weight);
    }
}

TEST_F(TypeScaleTest, GivenWeightReplacesTheBaseWeightAtEverySize)
{
    setTextSize(std::nullopt);
    EXPECT_DOUBLE_EQ(Font::scaledBodySemibold().pointSizeF(), 13);
    EXPECT_EQ(Font::scaledBodySemibold().weight(), QFont::DemiBold);
    // Headline is bold by itself, as the table above shows; the given weight replaces that.
    EXPECT_EQ(Font::scaledWeight(TextStyle::headline, QFont::Normal).weight(), QFont::Normal);
    setTextSize(QStringLiteral("large"));
    EXPECT_DOUBLE_EQ(Font::scaledLargeTitleBold().pointSizeF(), 27.625);
    EXPECT_EQ(Font::scaledLargeTitleBold().weight(), QFont::Bold);
    // "Fixed" fonts still follow the text size: 20 x 1.0625 = 21.25, and 20 x 0.9375 = 18.75.
    EXPECT_DOUBLE_EQ(Font::fixed(20, QFont::Bold).pointSizeF(), 21.25);
    setTextSize(QStringLiteral("small"));
    EXPECT_DOUBLE_EQ(Font::fixed(20, QFont::Bold).pointSizeF(), 18.75);
}

} // namespace
