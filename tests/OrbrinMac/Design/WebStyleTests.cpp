/*
 * Checks the fill, outline, accent and palette rules of the design layer against named colours.
 * Widgets get their look from DesignTheme::shared(), one object for the whole process, so a
 * setting made in one test is still there in the next. The palette test expects the light
 * appearance when it begins and puts it back at the end.
 */
#include "OrbrinMac/Design/WebStyle.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace {

TEST(WebStyle, HoverFillByContrast)
{
    EXPECT_EQ(hoverFillColorName(true, false), "FillHover");
    EXPECT_EQ(hoverFillColorName(true, true), "FillCurrent");
    EXPECT_EQ(hoverFillColorName(false, true), "");
    QLabel row(QStringLiteral("Row"));
    // The fill reacts to events that reach the row, so sending Enter and Leave directly takes the
    // place of a real pointer. sendEvent returns after delivery, hence no event loop is needed.
    auto* fill = HoverFill::install(&row, 8);
    EXPECT_EQ(fill->currentFill(), "");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(fill->isHovering());
    EXPECT_EQ(fill->currentFill(), "FillHover");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&row, &leave);
    EXPECT_EQ(fill->currentFill(), "");
}

TEST(WebStyle, FieldOutlineAndAccentEnvironment)
{
    auto& theme = DesignTheme::shared();
    theme.setAccent(Accent::violet);
    EXPECT_EQ(fieldOutlineLook(true), (FieldOutlineLook {Colors::named(u"LabelViolet"), 2}));
    EXPECT_EQ(fieldOutlineLook(false), (FieldOutlineLook {Colors::named(u"Border"), 0.5}));
    EXPECT_EQ(theme.personalAccentSubtle(), Colors::named(u"AccentVioletSubtle"));
    theme.setAccent(Accent::blue);
    EXPECT_EQ(theme.personalAccentWash(), Colors::named(u"SelectionSubtle"));
}

TEST(WebStyle, InkStylesFollowTheAppearance)
{
    auto& theme = DesignTheme::shared();
    QWidget root;
    InkStyles::apply(&root);
    EXPECT_EQ(root.palette().color(QPalette::WindowText), Colors::named(u"Ink", Colors::Appearance::light));
    EXPECT_EQ(root.palette().color(QPalette::PlaceholderText), Colors::named(u"InkSubtle", Colors::Appearance::light));
    // apply() ran once, above; the palette must follow a later change of the theme without a
    // second call.
    theme.setAppearance(Colors::Appearance::dark);
    EXPECT_EQ(root.palette().color(QPalette::WindowText), Colors::named(u"Ink", Colors::Appearance::dark));
    theme.setAppearance(Colors::Appearance::light);
}

} // namespace
