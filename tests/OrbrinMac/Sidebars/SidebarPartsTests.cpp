/*
 * Drives the sidebar's search field, back row and circle button as live widgets and reads the
 * result back through their accessors. Input arrives as mouse clicks, key clicks or hand-built
 * enter and leave events; the outcome is read from fill names, sizes, focus, visibility and signal
 * spies. The search field test is one running story, where each step starts from the text and
 * focus the step before left behind, so its steps cannot be reordered on their own.
 */
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

TEST(SidebarSearchField, FocusFillClearButtonAndKeys)
{
    QWidget window;
    auto* field = new SidebarSearchField(&window);
    field->resize(240, 36);
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, so without this wait the hasFocus
    // checks below would depend on the window system's timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy submits(field, &SidebarSearchField::submitted);
    QSignalSpy edits(field, &SidebarSearchField::queryEdited);
    EXPECT_EQ(field->height(), 36);
    // Activating the window may hand the focus to the edit, so it is dropped here to begin from
    // the unfocused fill.
    field->edit()->clearFocus();
    EXPECT_EQ(field->fill(), QStringLiteral("FillHover"));

    // A click on the field's padding, outside the text, focuses it.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 18));
    ASSERT_TRUE(field->edit()->hasFocus());
    EXPECT_EQ(field->fill(), QStringLiteral("FillCurrent"));

    // Blanks only: no clear button, the blanks stay; Return still submits.
    QTest::keyClicks(field->edit(), QStringLiteral("   "));
    EXPECT_TRUE(field->clearButton()->isHidden());
    EXPECT_EQ(field->edit()->text(), QStringLiteral("   "));
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(submits.size(), 1);
    EXPECT_EQ(field->edit()->text(), QStringLiteral("   "));

    // The clear button empties the query and keeps the focus.
    QTest::keyClicks(field->edit(), QStringLiteral("ab"));
    ASSERT_FALSE(field->clearButton()->isHidden());
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(field->edit()->text().isEmpty());
    // Clearing by button also reports an edit, so a listener of queryEdited hears about the empty
    // query.
    EXPECT_EQ(edits.back().at(0).toString(), QString());
    EXPECT_TRUE(field->edit()->hasFocus());

    // Escape empties the query and drops the focus, without a submit.
    QTest::keyClicks(field->edit(), QStringLiteral("x"));
    QTest::keyClick(field->edit(), Qt::Key_Escape);
    EXPECT_TRUE(field->edit()->text().isEmpty());
    EXPECT_FALSE(field->edit()->hasFocus());
    EXPECT_EQ(field->fill(), QStringLiteral("FillHover"));
    // Still the single submit from Return above, since the spy has counted from the start of the
    // test.
    EXPECT_EQ(submits.size(), 1);
}

TEST(SidebarBackRow, HeightFollowsDensity)
{
    SidebarBackRow back(QStringLiteral("Acme"), QStringLiteral("Back"));
    EXPECT_EQ(back.minimumHeight(), 36);
    back.setDensity(InterfaceDensity::compact);
    EXPECT_EQ(back.minimumHeight(), 30);
    back.setDensity(InterfaceDensity::comfortable);
    EXPECT_EQ(back.minimumHeight(), 36);
    EXPECT_EQ(back.toolTip(), QStringLiteral("Back"));
    EXPECT_EQ(back.accessibleName(), QStringLiteral("Back"));
}

TEST(SidebarCircleButton, FillsAndTakesClicksInsideTheCircle)
{
    SidebarCircleButton button(OrbrinIcon::Name::sidebar, 32);
    button.show();
    EXPECT_EQ(button.size(), QSize(32, 32));
    EXPECT_TRUE(button.fill().isEmpty());
    QEnterEvent enter(QPointF(16, 16), QPointF(16, 16), QPointF(16, 16));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.fill(), QStringLiteral("FillHover"));
    // setDown gives the pressed state without a click; the enter event still holds, so this also
    // shows that pressed wins over hovered.
    button.setDown(true);
    EXPECT_EQ(button.fill(), QStringLiteral("FillCurrent"));
    button.setDown(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_TRUE(button.fill().isEmpty());

    QSignalSpy clicks(&button, &QToolButton::clicked);
    // The point (1, 1) is inside the 32 by 32 square but about 21 from the centre (16, 16), beyond
    // the radius of 16.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(clicks.size(), 1);
}

} // namespace
