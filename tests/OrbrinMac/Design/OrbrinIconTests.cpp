/*
 * Checks the icon catalogue from its names down to its pixels. Names are turned into raw strings
 * and back, then into asset names, then into glyph sizes, and at last each one is drawn and its
 * pixels are counted. The totals are fixed numbers, so adding or removing an icon means changing
 * them here too.
 */
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>

namespace {

using OrbrinIcon::Name;

TEST(OrbrinIcon, RawValuesRoundTripAndParseExactly)
{
    const auto names = OrbrinIcon::allNames();
    ASSERT_EQ(names.size(), 144);
    for (const auto name : names)
        EXPECT_EQ(OrbrinIcon::nameFromRaw(OrbrinIcon::rawValue(name)), name);
    // The raw value can differ from the enumerator: picture is written "Image", so "Picture" finds
    // nothing. Letter case counts as well, which is why "home" gives no name.
    EXPECT_EQ(OrbrinIcon::nameFromRaw(u"Image"), Name::picture);
    EXPECT_EQ(OrbrinIcon::nameFromRaw(u"XCircle"), Name::xCircle);
    EXPECT_EQ(OrbrinIcon::nameFromRaw(u"home"), std::nullopt);
    EXPECT_EQ(OrbrinIcon::nameFromRaw(u"Picture"), std::nullopt);
    EXPECT_EQ(OrbrinIcon::rawValue(Name::handshakeCrm), "HandshakeCrm");
}

TEST(OrbrinIcon, AssetNames)
{
    // Words and trailing digits are split off with hyphens, as in building-2. The last two cases
    // are the exceptions to watch: picture follows its raw value "Image", and xCircle gets no
    // hyphen after the x.
    const std::vector<std::pair<Name, QString>> cases {{Name::home, "orbrin.home"},
        {Name::squareCheckBig, "orbrin.square-check-big"}, {Name::building2, "orbrin.building-2"},
        {Name::checkCircle2, "orbrin.check-circle-2"}, {Name::moreHorizontal, "orbrin.more-horizontal"},
        {Name::rotateCcw, "orbrin.rotate-ccw"}, {Name::barChart3, "orbrin.bar-chart-3"},
        {Name::messageSquarePlus, "orbrin.message-square-plus"}, {Name::chevronsUpDown, "orbrin.chevrons-up-down"},
        {Name::picture, "orbrin.image"}, {Name::xCircle, "orbrin.xcircle"}};
    for (const auto& [name, asset] : cases)
        EXPECT_EQ(OrbrinIcon::assetName(name), asset);
    EXPECT_EQ(OrbrinIcon::chosenAsset(Name::picture, true), "orbrin.image.fill");
    // Asking for the filled form of check still gives the plain asset name, so callers can pass
    // the flag without testing the icon first.
    EXPECT_EQ(OrbrinIcon::chosenAsset(Name::check, true), "orbrin.check");
    EXPECT_EQ(OrbrinIcon::chosenAsset(Name::home, false), "orbrin.home");
    int filled = 0;
    QSet<QString> assets;
    for (const auto name : OrbrinIcon::allNames()) {
        filled += OrbrinIcon::hasFilled(name) ? 1 : 0;
        // Two names sharing an asset would leave the set smaller than 144.
        assets.insert(OrbrinIcon::assetName(name));
    }
    EXPECT_EQ(filled, 72);
    EXPECT_EQ(assets.size(), 144);
}

TEST(OrbrinIcon, SizedIconScalesTheGlyphButNotTheFrame)
{
    const auto standard = OrbrinIcon::metrics(20, 1.0);
    // The glyph is the size times the text factor divided by 1.08: 20 / 1.08 = 18.5185, and 16 x
    // 1.0625 / 1.08 = 15.7407. The frame ignores the factor, so layouts don't shift with the text
    // size.
    EXPECT_NEAR(standard.glyphFontPoints, 18.5185185, 1e-6);
    EXPECT_EQ(standard.frame, 20);
    EXPECT_NEAR(OrbrinIcon::metrics(16, 1.0625).glyphFontPoints, 15.7407, 1e-4);
    EXPECT_NEAR(OrbrinIcon::metrics(16, 0.9375).glyphFontPoints, 13.8889, 1e-4);
    EXPECT_EQ(OrbrinIcon::metrics(16, 1.0625).frame, 16);
}

// Every asset has artwork, drawn in the asked colour; a filled variant covers
// more of its frame than the outline.
TEST(OrbrinIcon, EveryAssetDrawsInTheForegroundColour)
{
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/LICENSE.txt")));
    auto coverage = [](const QPixmap& pixmap, QColor color) {
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        int covered = 0;
        int foreign = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Faint edge pixels are left out because their colour is imprecise after blending;
                // the solid ones may still differ by 8 per channel.
                if (c.alpha() > 200) {
                    ++covered;
                    if (qAbs(c.red() - color.red()) > 8 || qAbs(c.green() - color.green()) > 8 || qAbs(c.blue() - color.blue()) > 8)
                        ++foreign;
                }
            }
        return std::pair {covered, foreign};
    };
    const QColor red(200, 30, 30);
    for (const auto name : OrbrinIcon::allNames()) {
        const auto [covered, foreign] = coverage(OrbrinIcon::pixmap(name, false, 48, red), red);
        // A blank or missing drawing would fail here, and the message names the asset.
        EXPECT_GT(covered, 20) << OrbrinIcon::assetName(name).toStdString();
        EXPECT_EQ(foreign, 0) << OrbrinIcon::assetName(name).toStdString();
        // Glyphs made of open lines only (code, kanban, library) have nothing to fill.
        if (OrbrinIcon::hasFilled(name) && name != Name::code && name != Name::kanban && name != Name::library) {
            // Size and colour are the same as for the outline, so the two pixel counts can be
            // compared directly.
            const auto [filledCovered, unused] = coverage(OrbrinIcon::pixmap(name, true, 48, red), red);
            EXPECT_GT(filledCovered, covered) << OrbrinIcon::chosenAsset(name, true).toStdString();
        }
    }
}

} // namespace
