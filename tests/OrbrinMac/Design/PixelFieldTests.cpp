/*
 * Tests an animated field of cells in two layers. The model functions are checked without any
 * widget: noise and hash values, the list of cells for a time, and the opacity step a cell is
 * drawn with. The widget test then compares grabbed pictures on a manual clock, with motion
 * reduced.
 */
#include "OrbrinMac/Design/PixelField.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace std::chrono_literals;

namespace {

TEST(TideFieldModel, NoiseAndHashStayInRange)
{
    for (int i = 0; i < 200; ++i) {
        // The second coordinate starts at -5, so negative input is covered too.
        const double n = TideField::noise(i * 0.37, i * 0.11 - 5, i * 0.05);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 1);
        const double h = TideField::hash(i, -i * 2);
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 1);
    }
}

TEST(TideFieldModel, CellsAreRowMajorAndSignalsAreLimited)
{
    const auto none = TideField::cells(80, 60, 0, 12);
    for (const auto& cell : none)
        EXPECT_EQ(cell.signal, 0);
    // With 80 columns, y * 80 + x must rise strictly, which also rules out duplicate cells.
    for (qsizetype i = 1; i < none.size(); ++i)
        EXPECT_LT(none[i - 1].y * 80 + none[i - 1].x, none[i].y * 80 + none[i].x);
    const auto many = TideField::cells(80, 60, 1000, 12);
    int signalCount = 0;
    for (const auto& cell : many)
        if (cell.signal > 0) {
            ++signalCount;
            EXPECT_EQ(cell.alpha, 1);
            EXPECT_GE(cell.signal, 0.3);
            EXPECT_LE(cell.signal, 1.0);
        }
    const auto three = TideField::cells(80, 60, 3, 12);
    int threeCount = 0;
    for (const auto& cell : three)
        threeCount += cell.signal > 0 ? 1 : 0;
    // The requested number is a ceiling: a grid with fewer candidates gives fewer signals.
    EXPECT_EQ(threeCount, std::min(3, signalCount));
    EXPECT_EQ(TideField::cells(80, 60, 3, 12), three); // pure
    EXPECT_TRUE(TideField::cells(0, 10, 3, 1).isEmpty());
}

TEST(TideFieldModel, OpacityBuckets)
{
    EXPECT_EQ(TideField::inkPath({0, 0, 0.35, 0}), 6);
    EXPECT_EQ(TideField::accentPath({0, 0, 0.35, 0}), 0);
    EXPECT_EQ(TideField::inkPath({0, 0, 1, 1.0}), 0);
    EXPECT_EQ(TideField::accentPath({0, 0, 1, 1.0}), 16);
    // Opacity falls into 16 steps, shared between ink and accent: 0.65 x 16 = 10.4 gives accent
    // 10, and the remaining 0.35 x 16 = 5.6 gives ink 6.
    EXPECT_EQ(TideField::inkPath({0, 0, 1, 0.65}), 6);
    EXPECT_EQ(TideField::accentPath({0, 0, 1, 0.65}), 10);
}

TEST(PixelFieldView, ReducedMotionFreezesThePicture)
{
    TestSupport::ManualClock clock;
    // The theme is shared by the whole process, so the setting is switched back below.
    DesignTheme::shared().setReduceMotion(true);
    PixelField field(10, 3, nullptr, &clock);
    field.resize(95, 40);
    field.show();
    EXPECT_EQ(field.frameTime(), 3);
    EXPECT_FALSE(field.isAnimating());
    const QImage first = field.grab().toImage();
    clock.advance(5000ms);
    EXPECT_EQ(field.grab().toImage(), first);
    DesignTheme::shared().setReduceMotion(false);
    // Once motion is allowed again, the frame time is the 5 seconds the clock has run.
    EXPECT_EQ(field.frameTime(), 5);
}

} // namespace
