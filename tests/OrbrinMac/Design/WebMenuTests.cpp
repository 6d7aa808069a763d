/*
 * Tests the popup menu from its arithmetic up to real key presses and clicks. Placement, keyboard
 * movement, width and row fill are checked first without a window. A fixture then opens a menu
 * through its label, which builds a panel whose rows register with one keyboard model; keys and
 * clicks go to the panel or its rows, and the outcome is read from the chosen list and the open
 * state. Time comes from a manual clock, because a label press soon after a close is refused.
 */
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "tests/support/ManualClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

using WebMenuPlacement::Edge;

TEST(WebMenuPlacement, OpensDownUnlessAboveHasMoreRoomAndIsNeeded)
{
    const QRectF visible(0, 0, 1000, 1000);
    // Anchor 20 high; room below = 1000 - bottom - 12.
    const QRectF roomyBelow(100, 1000 - 12 - 500 - 20, 80, 20); // 500 below, 468 above
    // The anchor ends at 488, which leaves 1000 - 488 - 12 = 500 below. A height of 300 fits, so
    // the menu opens downwards at 494, with a gap of 6.
    EXPECT_EQ(WebMenuPlacement::origin(roomyBelow, visible, {240, 300}, Edge::leading), QPointF(100, roomyBelow.bottom() + 6));

    const QRectF lowAnchor(100, 1000 - 12 - 100 - 20, 80, 20); // 100 below, 856 above
    // Here 300 does not fit in the 100 below, and there is more room above, so the menu ends 6
    // above the anchor: 868 - 6 - 300 = 562.
    EXPECT_EQ(WebMenuPlacement::origin(lowAnchor, visible, {240, 300}, Edge::leading).y(), lowAnchor.top() - 6 - 300);

    const QRectF tight(100, 92, 80, 20); // 80 above, 1000-112-12 = 876 below... make both small
    const QRectF small(0, 0, 1000, 212);  // below = 212 - 112 - 12 = 88 < above? above = 92 - 12 = 80
    // Neither side can hold 300. Below wins with 88 against 80, so the menu opens down and has to
    // be limited in height.
    EXPECT_EQ(WebMenuPlacement::origin(tight, small, {240, 300}, Edge::leading).y(), tight.bottom() + 6);

    // The larger room is just 88, but the height limit never drops under 120 here. For the low
    // anchor it is the room above, 868 - 12 = 856.
    EXPECT_EQ(WebMenuPlacement::maxHeight(tight, small), 120);
    EXPECT_EQ(WebMenuPlacement::maxHeight(lowAnchor, visible), lowAnchor.top() - 12);
}

TEST(WebMenuPlacement, HorizontalEdgesAndMargins)
{
    const QRectF visible(0, 0, 1000, 1000);
    const QRectF anchor(600, 100, 100, 20);
    // A trailing menu lines up its right edge with the anchor's, at 700.
    EXPECT_EQ(WebMenuPlacement::origin(anchor, visible, {240, 100}, Edge::trailing).x(), 700 - 240);
    EXPECT_EQ(WebMenuPlacement::origin(anchor, visible, {240, 100}, Edge::leading).x(), 600);
    // Near a screen edge the menu is pushed back to keep a margin of 6: from 2 to 6 on the left,
    // and from 900 to 754 on the right.
    EXPECT_EQ(WebMenuPlacement::origin(QRectF(2, 100, 50, 20), visible, {240, 100}, Edge::leading).x(), 6);
    EXPECT_EQ(WebMenuPlacement::origin(QRectF(900, 100, 50, 20), visible, {240, 100}, Edge::leading).x(), 1000 - 240 - 6);
    // Wider than the visible frame: the right margin wins.
    EXPECT_EQ(WebMenuPlacement::origin(anchor, visible, {1100, 100}, Edge::leading).x(), 1000 - 1100 - 6);
}

TEST(WebMenuKeyboardModel, MovesOverEnabledRowsAndWraps)
{
    WebMenuKeyboard keyboard;
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QUuid off = QUuid::createUuid();
    const QUuid c = QUuid::createUuid();
    // The number is the row's vertical position. Rows are registered out of order on purpose,
    // since movement must follow position and not the order of registration.
    keyboard.setRow(c, 120, true);
    keyboard.setRow(a, 0, true);
    keyboard.setRow(off, 80, false);
    keyboard.setRow(b, 40, true);

    EXPECT_FALSE(keyboard.choose());
    keyboard.move(1);
    EXPECT_EQ(keyboard.highlighted(), a);
    // Reading the flag also clears it, so one key move is reported once.
    EXPECT_TRUE(keyboard.takeKeyMove());
    EXPECT_FALSE(keyboard.takeKeyMove());
    keyboard.move(1);
    EXPECT_EQ(keyboard.highlighted(), b);
    keyboard.move(1); // skips the disabled row
    EXPECT_EQ(keyboard.highlighted(), c);
    keyboard.move(1);
    EXPECT_EQ(keyboard.highlighted(), a);
    keyboard.move(-1);
    EXPECT_EQ(keyboard.highlighted(), c);

    keyboard.setHighlighted(std::nullopt);
    // With no highlight, moving up starts at the bottom row.
    keyboard.move(-1);
    EXPECT_EQ(keyboard.highlighted(), c);
    keyboard.setHighlighted(off);
    // A highlight on a disabled row counts as none: moving up from position 80 goes to the bottom
    // row at 120, not to the nearer one at 40.
    keyboard.move(-1);
    EXPECT_EQ(keyboard.highlighted(), c);
    EXPECT_TRUE(keyboard.choose());
    EXPECT_EQ(keyboard.chosen(), c);

    WebMenuKeyboard empty;
    empty.move(1);
    EXPECT_EQ(empty.highlighted(), std::nullopt);
    EXPECT_FALSE(empty.takeKeyMove());
}

TEST(WebMenuSurfaceLayout, WidthRuleAndRowFill)
{
    // Without a given width the content's width is held between 224 and 320; a given width is used
    // as it is.
    EXPECT_EQ(WebMenuSurface::widthFor(std::nullopt, 100), 224);
    EXPECT_EQ(WebMenuSurface::widthFor(std::nullopt, 280), 280);
    EXPECT_EQ(WebMenuSurface::widthFor(std::nullopt, 900), 320);
    EXPECT_EQ(WebMenuSurface::widthFor(260.0, 900), 260);
    // The first flag gives FillCurrent without the second. The second flag gives a fill only
    // together with the third, and the fourth turns that fill from FillHover into FillCurrent.
    EXPECT_EQ(webMenuRowFill(true, false, true, false), "FillCurrent");
    EXPECT_EQ(webMenuRowFill(false, true, true, false), "FillHover");
    EXPECT_EQ(webMenuRowFill(false, true, true, true), "FillCurrent");
    EXPECT_EQ(webMenuRowFill(false, true, false, false), "");
    EXPECT_EQ(webMenuRowFill(false, false, true, false), "");
}

// A window with one menu of three rows (the middle one disabled), a caption
// and a text field.
class WebMenuWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 500);
        auto* layout = new QVBoxLayout(&window);
        auto* label = new QPushButton(QStringLiteral("Status"));
        // This builder runs when the menu opens, not when it is constructed. That is why a test
        // can set withField after SetUp and still get the text field.
        menu = new WebMenu(label, [this](WebMenuColumn& column) {
            column.add(WebMenuItems::caption(QStringLiteral("Choose")));
            column.add(WebMenuRow::plain(QStringLiteral("First"), OrbrinIcon::Name::check, [this] { chosen.push_back("first"); }));
            auto* disabled = WebMenuRow::plain(QStringLiteral("Second"), std::nullopt, [this] { chosen.push_back("second"); });
            disabled->setEnabled(false);
            column.add(disabled);
            column.add(new WebMenuButton(QStringLiteral("Third"), {.hint = QStringLiteral("⌘3"), .checked = true},
                [this] { chosen.push_back("third"); }));
            if (withField)
                column.add(new QLineEdit);
        }, Edge::leading, std::nullopt, nullptr, &clock);
        layout->addWidget(menu, 0, Qt::AlignTop | Qt::AlignLeft);
        window.show();
        // If this fails, gtest skips the test body, so the tests can rely on a visible window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Lets queued work run while the fixture's members still exist.
    void TearDown() override { QApplication::processEvents(); }

    WebMenuPanel* panel() const { return menu->presenter()->panel(); }
    void press() const { menu->label()->click(); }

    // Declared before the window so that it outlives the menu, which is given its address.
    TestSupport::ManualClock clock;
    QWidget window;
    WebMenu* menu = nullptr;
    std::vector<std::string> chosen;
    bool withField = false;
};

TEST_F(WebMenuWidgetTest, OpensUnderTheLabelAndChoosesByKeyboard)
{
    QSignalSpy open(menu, &WebMenu::openChanged);
    press();
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(open.count(), 1);
    const QPoint labelBottom = menu->label()->mapToGlobal(QPoint(0, menu->label()->height()));
    EXPECT_EQ(panel()->surface()->mapToGlobal(QPoint(0, 0)).y(), labelBottom.y() + 6);
    EXPECT_EQ(panel()->surface()->width(), 224);
    // The disabled row is registered as well; the caption is not.
    EXPECT_EQ(panel()->keyboard()->rows().size(), 2 + 1);

    QTest::keyClick(panel(), Qt::Key_Down);
    // Shift does not stop an arrow key from moving the highlight. It goes from First past the
    // disabled Second to Third, which Return then chooses.
    QTest::keyClick(panel(), Qt::Key_Down, Qt::ShiftModifier); // skips the disabled row
    QTest::keyClick(panel(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(chosen, std::vector<std::string> {"third"});
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(open.count(), 2);
}

TEST_F(WebMenuWidgetTest, ReturnWithoutHighlightPassesOnAndEscapeCloses)
{
    press();
    ASSERT_NE(panel(), nullptr);
    // A result of false means the key was not used and may go on to others. Return has no row to
    // choose here, and Control with an arrow is not a menu key, so no highlight appears.
    EXPECT_FALSE(panel()->handleKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_FALSE(panel()->handleKey(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_FALSE(panel()->keyboard()->highlighted());
    QTest::keyClick(panel(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(WebMenuWidgetTest, LabelClosesAndIsRefusedForAMomentAfterAClose)
{
    press();
    EXPECT_TRUE(menu->isOpen());
    press();
    EXPECT_FALSE(menu->isOpen());
    // A press exactly 300 ms after the close is still refused, and one at 301 ms opens the menu.
    // The refused press does not start the wait again, or the last one would fail.
    clock.advance(300ms);
    press();
    EXPECT_FALSE(menu->isOpen());
    clock.advance(1ms);
    press();
    EXPECT_TRUE(menu->isOpen());
}

TEST_F(WebMenuWidgetTest, ClickingARowClosesTheMenuBeforeItsAction)
{
    press();
    auto rows = panel()->surface()->column()->findChildren<WebMenuRow*>();
    ASSERT_EQ(rows.size(), 3);
    // Starts as true so that the test also fails if the action never runs.
    bool openDuringAction = true;
    rows[0]->setAction([this, &openDuringAction] { openDuringAction = menu->isOpen(); });
    QTest::mouseClick(rows[0], Qt::LeftButton);
    EXPECT_FALSE(openDuringAction);
    EXPECT_FALSE(menu->isOpen());

    press();
    clock.advance(1000ms);
    // The press above came right after a close and may have been refused. Once the wait is over, a
    // second one opens the menu.
    if (!menu->isOpen())
        press();
    // Reopening builds new rows, so the earlier pointers must not be used again.
    rows = panel()->surface()->column()->findChildren<WebMenuRow*>();
    QTest::mouseClick(rows[1], Qt::LeftButton); // disabled: nothing
    EXPECT_TRUE(menu->isOpen());
}

TEST_F(WebMenuWidgetTest, SpaceTypesInATextFieldAndChoosesElsewhere)
{
    // Has to be set before the press, since the rows are built on opening.
    withField = true;
    press();
    auto* field = panel()->surface()->column()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    panel()->keyboard()->move(1);
    // A row is highlighted, yet Space is left to the focused text field so that a blank can be
    // typed.
    EXPECT_FALSE(panel()->handleKey(Qt::Key_Space, Qt::NoModifier));
    panel()->setFocus();
    panel()->surface()->setFocus();
    if (QApplication::focusWidget() == field)
        GTEST_SKIP() << "focus could not leave the field offscreen";
    EXPECT_TRUE(panel()->handleKey(Qt::Key_Space, Qt::NoModifier));
    QApplication::processEvents();
    EXPECT_EQ(chosen, std::vector<std::string> {"first"});
}

TEST_F(WebMenuWidgetTest, RemovingThePageClosesTheMenu)
{
    press();
    EXPECT_TRUE(menu->isOpen());
    // Hiding the menu widget, as happens when its page goes away, closes the open panel too.
    menu->hide();
    EXPECT_FALSE(menu->isOpen());
}

TEST(WebMenuItemsInside, ToggleRowFlipsAfterClosingAndSubmenuItemsShareTheKeyboard)
{
    TestSupport::ManualClock clock;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    bool showDone = false;
    std::vector<std::string> chosen;
    auto* menu = new WebMenu(new QPushButton(QStringLiteral("View")), [&](WebMenuColumn& column) {
        // The column is passed as parent, which makes this a menu row. The current showDone is
        // handed over on each build, while the callback writes the new value back.
        column.add(WebMenuItems::toggle(QStringLiteral("Show done"), showDone, [&](bool on) { showDone = on; }, &column));
        column.add(WebMenuItems::divider(&column));
        // The inner item registers with the same keyboard as the outer rows, so the arrow keys
        // reach it without a separate step. The heading "Sort" adds no row of its own.
        WebMenuItems::submenu(column, QStringLiteral("Sort"), std::nullopt, [&](WebMenuColumn& inner) {
            inner.add(WebMenuRow::plain(QStringLiteral("By date"), std::nullopt, [&] { chosen.push_back("date"); }));
        });
    }, Edge::leading, std::nullopt, nullptr, &clock);
    layout->addWidget(menu);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    menu->label()->click();
    WebMenuPanel* panel = menu->presenter()->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->keyboard()->rows().size(), 2); // the caption and the divider are not rows
    auto* toggle = panel->surface()->column()->findChild<WebMenuButton*>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->showsCheckMark());
    QTest::keyClick(panel, Qt::Key_Up); // the bottom row: the submenu's item
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<std::string> {"date"});
    // Moves past the short refusal after a close, so the next press opens the menu.
    clock.advance(1000ms);
    menu->label()->click();
    panel = menu->presenter()->panel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_Down);
    QTest::keyClick(panel, Qt::Key_Return);
    EXPECT_TRUE(showDone);
    EXPECT_FALSE(menu->isOpen());
    clock.advance(1000ms);
    menu->label()->click();
    // The row has to be fetched again: the new one was built from the changed showDone and
    // therefore shows the check mark.
    toggle = menu->presenter()->panel()->surface()->column()->findChild<WebMenuButton*>();
    EXPECT_TRUE(toggle->showsCheckMark());
}

TEST(WebMenuItemsOutside, ToggleAndDividerArePlatformControlsOutsideAMenu)
{
    QWidget page;
    bool value = false;
    // The same call with an ordinary page as parent returns a normal button and not a WebMenuRow,
    // so the helper works in both places.
    QWidget* toggle = WebMenuItems::toggle(QStringLiteral("Show done"), false, [&](bool on) { value = on; }, &page);
    EXPECT_NE(qobject_cast<QAbstractButton*>(toggle), nullptr);
    EXPECT_EQ(qobject_cast<WebMenuRow*>(toggle), nullptr);
    qobject_cast<QAbstractButton*>(toggle)->click();
    EXPECT_TRUE(value);

    WebMenuButton plain(QStringLiteral("Row"), {}, [] {});
    EXPECT_FALSE(plain.showsCheckMark());
    // A row is 40 high, or 48 with the tall option.
    EXPECT_EQ(plain.sizeHint().height(), 40);
    WebMenuButton tall(QStringLiteral("Row"), {.tall = true}, [] {});
    EXPECT_EQ(tall.sizeHint().height(), 48);
    WebMenuButton destructive(QStringLiteral("Delete"), {.destructive = true}, [] {});
    EXPECT_EQ(destructive.foregroundColorName(), "LabelRed");
}

} // namespace
