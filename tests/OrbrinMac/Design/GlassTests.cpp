/*
 * Pins down the numbers, colour names and states of the glass controls. The first tests call plain
 * functions that turn a control size, an end kind or an edge width into measures, paddings and
 * looks. The later ones build real GlassButton and GlassControl widgets and expect the same
 * numbers back as heights and layout margins, so changing a measure usually means changing both
 * groups. The widget tests need a QApplication, as Qt widgets do.
 */
#include "OrbrinMac/Design/Glass.h"

#include <gtest/gtest.h>

#include <QLayout>

namespace {

TEST(Glass, MeasuresAndEndPaddings)
{
    EXPECT_EQ(glassMeasures(GlassControlSize::small), (GlassMeasures {28, 20, 14, 10, TextStyle::subheadline}));
    EXPECT_EQ(glassMeasures(GlassControlSize::large), (GlassMeasures {36, 28, 18, 14, TextStyle::body}));
    struct Case {
        GlassControlEnd end;
        double control[3];
        double segment[3];
    };
    // Columns run small, regular, large. A segment's padding is the control's less 4, down to 0 at
    // the lowest, while control() stays at 4 in both. A centred end takes half of what the height
    // leaves: centred(20) in 28 gives (28 - 20) / 2 = 4, and centred(40) would give -6, so it
    // becomes 0.
    const Case cases[] {
        {GlassControlEnd::text(), {12, 14, 16}, {8, 10, 12}},
        {GlassControlEnd::icon(), {7, 8, 9}, {3, 4, 5}},
        {GlassControlEnd::indicator(), {9, 10, 11}, {5, 6, 7}},
        {GlassControlEnd::control(), {4, 4, 4}, {4, 4, 4}},
        {GlassControlEnd::centred(20), {4, 6, 8}, {0, 2, 4}},
        {GlassControlEnd::centred(40), {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i) {
            // The index is cast straight to the enum, so small, regular and large must keep the
            // values 0, 1 and 2.
            const auto size = static_cast<GlassControlSize>(i);
            EXPECT_EQ(glassControlPadding(c.end, size), c.control[i]) << static_cast<int>(c.end.kind) << " " << i;
            EXPECT_EQ(glassSegmentPadding(c.end, size), c.segment[i]) << static_cast<int>(c.end.kind) << " " << i;
        }
}

TEST(Glass, SizeFollowsTheSurroundingControlSize)
{
    EXPECT_EQ(resolveGlassSize(std::nullopt, ControlSize::mini), GlassControlSize::small);
    EXPECT_EQ(resolveGlassSize(std::nullopt, ControlSize::small), GlassControlSize::small);
    EXPECT_EQ(resolveGlassSize(std::nullopt, ControlSize::regular), GlassControlSize::regular);
    EXPECT_EQ(resolveGlassSize(std::nullopt, ControlSize::extraLarge), GlassControlSize::large);
    // An explicit size wins over the surrounding one.
    EXPECT_EQ(resolveGlassSize(GlassControlSize::small, ControlSize::large), GlassControlSize::small);
}

TEST(Glass, OpaqueFallbackAndIncreasedContrastEdge)
{
    EXPECT_EQ(glassSurfaceLook(false, 0.5, false), (GlassSurfaceLook {"GroupedCard", "Border", 0.5}));
    EXPECT_EQ(glassSurfaceLook(true, 0.5, false), (GlassSurfaceLook {"Card", "Border", 0.5}));
    // Increased contrast doubles the edge but keeps it at 1 or more: 0 and 0.3 both give 1, while
    // 0.75 gives 1.5.
    EXPECT_EQ(glassSurfaceLook(true, 0, true).edgeWidth, 1);
    EXPECT_EQ(glassSurfaceLook(true, 0.3, true).edgeWidth, 1);
    EXPECT_EQ(glassSurfaceLook(true, 0.75, true), (GlassSurfaceLook {"Card", "BorderStrong", 1.5}));
}

TEST(Glass, ButtonSurfaceHoverAndOpacity)
{
    GlassButton segment(QStringLiteral("Week"), GlassButton::Mode::segment, GlassControlSize::regular,
        GlassControlEnd::text(), GlassControlEnd::text());
    EXPECT_EQ(segment.currentSurface(), GlassControlSurface::fill(QString()));
    segment.setHover(QStringLiteral("FillHover"));
    segment.setDown(true);
    EXPECT_EQ(segment.currentSurface(), GlassControlSurface::fill(QStringLiteral("FillHover")));
    EXPECT_EQ(segment.currentOpacity(), 0.8);
    segment.setEnabled(false);
    // Disabling sets 0.45 outright; it is not multiplied with the pressed 0.8.
    EXPECT_EQ(segment.currentOpacity(), 0.45);

    GlassButton control(QStringLiteral("Filter"), GlassButton::Mode::control, GlassControlSize::regular,
        GlassControlEnd::icon(), GlassControlEnd::text());
    EXPECT_EQ(control.currentSurface(), GlassControlSurface::glass());
    EXPECT_EQ(control.sizeHint().height(), 32);
}

TEST(Glass, ToolbarControlHasNoMinimumHeightButKeepsItsPaddings)
{
    GlassControl toolbar(GlassControlSize::regular, GlassControlEnd::icon(), GlassControlEnd::text(), GlassControlSurface::toolbar());
    EXPECT_EQ(toolbar.minimumHeight(), 0);
    GlassControl glass(GlassControlSize::large, GlassControlEnd::text(), GlassControlEnd::control());
    EXPECT_EQ(glass.minimumHeight(), 36);
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    glass.layout()->getContentsMargins(&left, &top, &right, &bottom);
    // The margins match the padding table: text() at large is 16, and control() is 4.
    EXPECT_EQ(left, 16);
    EXPECT_EQ(right, 4);
}

} // namespace
