/*
 * Checks the filter field and the controls for picking a space, using real windows and simulated
 * input. The field's text drives its clear button and its trailing margin, while Escape and the
 * Find shortcut move the focus. For spaces, the tests cover the mapping of stored strings to icons
 * and colours, then open the popup's menu, click a row and follow the choice back to the signal
 * and the button text.
 */
#include "OrbrinMac/Design/FilterField.h"
#include "OrbrinMac/Design/Spaces.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "tests/OrbrinMac/Design/DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Reads the right margin of the field's own layout, which changes with the clear button.
int trailingPadding(const FilterField& field)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    field.layout()->getContentsMargins(&left, &top, &right, &bottom);
    return right;
}

// Puts the field in a shown window next to a second input that can hold the focus instead. The
// window is a member and becomes the parent of both widgets, so it deletes them and the tests must
// not.
class FilterFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit;
        layout->addWidget(other);
        field = new FilterField(QStringLiteral("Filter"));
        layout->addWidget(field);
        window.show();
        // Visibility, focus and shortcuts depend on a window that is really on screen. When this
        // assertion fails, gtest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
    }

    QWidget window;
    QLineEdit* other = nullptr;
    FilterField* field = nullptr;
};

// The margin is 14 while the field is empty and 10 once the button takes its place at the end;
// clearing by mouse must restore both the hidden button and the wider margin.
TEST_F(FilterFieldTest, ClearButtonComesWithTextAndChangesTheTrailingEnd)
{
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_EQ(trailingPadding(*field), 14);
    QTest::keyClicks(field->field(), QStringLiteral("a"));
    EXPECT_EQ(field->text(), "a");
    EXPECT_TRUE(field->clearButton()->isVisible());
    EXPECT_EQ(trailingPadding(*field), 10);
    field->field()->setFocus();
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->clearButton()->isVisible());
    EXPECT_EQ(trailingPadding(*field), 14);
}

// One key press does both things, so a version that clears first and leaves the focus for a second
// Escape would fail.
TEST_F(FilterFieldTest, EscapeEmptiesTheTextAndGivesUpTheFocus)
{
    field->field()->setFocus();
    QTest::keyClicks(field->field(), QStringLiteral("abc"));
    ASSERT_TRUE(field->isFocused());
    QTest::keyClick(field->field(), Qt::Key_Escape);
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(FilterFieldTest, FindShortcutTakesTheFocusFromAnywhereInTheWindow)
{
    other->setFocus();
    EXPECT_EQ(field->findAction()->shortcut(), QKeySequence(QKeySequence::Find));
    // The key goes to the window while the other input has the focus, so the shortcut must work
    // window-wide and not only inside the field.
    QTest::keySequence(&window, QKeySequence::Find);
    QApplication::processEvents();
    EXPECT_TRUE(field->isFocused());
}

TEST_F(FilterFieldTest, WidthIsAtMost240)
{
    // The hint asks for 240 and the maximum stops growth beyond it, so a wide layout cannot
    // stretch the field.
    EXPECT_EQ(field->sizeHint().width(), 240);
    EXPECT_EQ(field->maximumWidth(), 240);
}

TEST(SpaceTiles, IconStringsAndSymbolSizes)
{
    EXPECT_EQ(SpaceTile::iconName(std::nullopt), OrbrinIcon::Name::folder);
    // Icon names are case-sensitive, and an unknown one falls back to the folder just like an
    // absent one.
    EXPECT_EQ(SpaceTile::iconName(QStringLiteral("Rocket")), OrbrinIcon::Name::folder);
    EXPECT_EQ(SpaceTile::iconName(QStringLiteral("rocket")), OrbrinIcon::Name::rocket);
    EXPECT_EQ(SpaceTile::iconName(QStringLiteral("globe")), OrbrinIcon::Name::globe2);
    EXPECT_EQ(SpaceTile::iconName(QStringLiteral("building")), OrbrinIcon::Name::building2);
    EXPECT_EQ(SpaceTile::iconName(QStringLiteral("shopping")), OrbrinIcon::Name::shoppingBag);
    // The two larger tiles use 0.6 of their size, 24 * 0.6 = 14.4 and 32 * 0.6 = 19.2. The three
    // small ones have fixed values above that share: 16 would give 9.6 but gets 11.
    const std::pair<double, double> sizes[] {{16, 11}, {18, 12}, {20, 13}, {24, 14.4}, {32, 19.2}};
    for (const auto& [size, symbol] : sizes)
        EXPECT_NEAR(SpaceTile::symbolSize(size), symbol, 1e-9) << size;
    EXPECT_EQ(SpaceSquare::colorName(std::nullopt), "LabelGray");
    // "purple" is gray here although Colors::spaceColorName knows it as SpacePurple, so the two
    // lookups are not interchangeable.
    EXPECT_EQ(SpaceSquare::colorName(QStringLiteral("purple")), "LabelGray");
    EXPECT_EQ(SpaceSquare::colorName(QStringLiteral("teal")), "LabelTeal");
}

TEST(SpacesPopupMenu, TitleHintsAndChecks)
{
    // Twelve spaces exceed the nine that can have a number key, which gives rows both with and
    // without a hint.
    QList<Space> spaces;
    for (int i = 0; i < 12; ++i)
        spaces.append(makeSpace(QStringLiteral("s%1").arg(i), QStringLiteral("Space %1").arg(i)));
    EXPECT_EQ(SpacesPopup::title(spaces, std::nullopt), SpacesPopupTexts::allSpaces());
    EXPECT_EQ(SpacesPopup::title(spaces, QStringLiteral("nope")), SpacesPopupTexts::allSpaces());
    EXPECT_EQ(SpacesPopup::title(spaces, QStringLiteral("s3")), "Space 3");
    EXPECT_EQ(SpacesPopup::hint(0, true), QString::fromUtf8("⌘1"));
    EXPECT_EQ(SpacesPopup::hint(8, true), QString::fromUtf8("⌘9"));
    // The index counts from zero, so 8 is the last with a shortcut, ⌘9.
    EXPECT_EQ(SpacesPopup::hint(9, true), std::nullopt);
    EXPECT_EQ(SpacesPopup::hint(0, false), std::nullopt);

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* popup = new SpacesPopup(spaces, QStringLiteral("nope"), true);
    layout->addWidget(popup);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    popup->menu()->label()->click();
    ASSERT_NE(popup->menu()->presenter()->panel(), nullptr);
    const auto rows = popup->menu()->presenter()->panel()->surface()->column()->findChildren<WebMenuButton*>();
    // The row for all spaces comes first, followed by the twelve spaces, so space i is in row i +
    // 1.
    ASSERT_EQ(rows.size(), 13);
    for (auto* row : rows)
        EXPECT_FALSE(row->isCheckedRow()) << row->text().toStdString();
    EXPECT_NE(rows[1]->hintLabel(), nullptr);
    EXPECT_EQ(rows[12]->hintLabel(), nullptr);
    // Starts with a value no row can send, so a missing signal is not mistaken for a choice of all
    // spaces.
    std::optional<QString> chosen = QStringLiteral("unset");
    QObject::connect(popup, &SpacesPopup::spaceIdChanged, [&](const std::optional<QString>& id) { chosen = id; });
    // Row 4 holds the space with index 3, hence the id "s3" below.
    QTest::mouseClick(rows[4], Qt::LeftButton);
    EXPECT_EQ(chosen, QStringLiteral("s3"));
    EXPECT_FALSE(popup->menu()->isOpen());
    EXPECT_EQ(popup->menu()->label()->text(), "Space 3");
}

} // namespace
