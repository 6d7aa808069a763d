/*
 * Provides the building blocks that the sidebar's lists are put together from: a titled group, a
 * search field, a back row, a round icon button, a muted line for empty groups and menu rows for
 * settings panes. The widgets hold little more than their own look and report through signals;
 * what a click or a query leads to is left to the listener. The search field tells typing apart
 * from text set by the program, so a query pushed in from outside isn't reported back. Fill
 * colours follow focus, hover and press, and are worked out again at each paint.
 */
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Palette.h"
#include "OrbrinCore/Localisation/L10n/SettingsShell.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Design/WebStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// Folding counts only for a foldable group: `folded` = true with `foldable` = false still shows
// the rows, since no head could unfold them.
SidebarGroup::SidebarGroup(const QString& title, bool foldable, bool folded, bool opens, QWidget* parent)
    : QWidget(parent), m_foldable(foldable), m_opens(opens), m_folded(foldable && folded)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Without a title there is no bar and no head, so head() returns null and the group is a plain
    // block of rows.
    if (!title.isEmpty()) {
        m_headBar = new QWidget(this);
        m_headBar->setFixedHeight(28);
        auto* bar = new QHBoxLayout(m_headBar);
        bar->setContentsMargins(12, 0, 4, 0);
        bar->setSpacing(4);
        m_head = new QToolButton(m_headBar);
        m_head->setAutoRaise(true);
        m_head->setText(title);
        m_head->setFont(Font::scaledWeight(TextStyle::body, QFont::Medium));
        m_head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The reversed direction puts the chevron after the title instead of before it.
        m_head->setLayoutDirection(Qt::RightToLeft);
        QPalette subtle = m_head->palette();
        subtle.setColor(QPalette::ButtonText, Colors::named(u"InkSubtle"));
        m_head->setPalette(subtle);
        // A group that neither folds nor opens has a disabled head, which then serves as a
        // caption.
        m_head->setEnabled(foldable || opens);
        // Sets the icon and the spoken state together from m_folded, once now and again after each
        // toggle, so that the two can't disagree. A head that doesn't fold gets no chevron.
        auto chevron = [this] {
            if (m_foldable)
                m_head->setIcon(OrbrinIcon::pixmap(m_folded ? OrbrinIcon::Name::chevronRight : OrbrinIcon::Name::chevronDown,
                                                   false, 12, Colors::named(u"InkSubtle")));
            m_head->setAccessibleDescription(m_foldable ? (m_folded ? L10n::App::Mac::sbaleno() : L10n::App::Mac::rozbaleno())
                                                        : QString());
        };
        chevron();
        connect(m_head, &QToolButton::clicked, this, [this, chevron] {
            // Opening wins over folding: with both set, a click emits opened() and the fold state
            // stays as it is.
            if (m_opens) {
                emit opened();
                return;
            }
            if (!m_foldable)
                return;
            // State, rows and chevron change before the signal goes out, so a listener that calls
            // folded() reads the new value. m_content is created further down, but a click can't
            // arrive before the constructor has ended.
            m_folded = !m_folded;
            m_content->setVisible(!m_folded);
            chevron();
            emit foldedChanged(m_folded);
        });
        bar->addWidget(m_head);
        bar->addStretch(1);
        layout->addWidget(m_headBar);
    }
    m_content = new QWidget(this);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    m_content->setVisible(!m_folded);
    layout->addWidget(m_content);
}

void SidebarGroup::addRow(QWidget* row)
{
    // The layout makes the row a child of m_content, so the row is deleted with the group and
    // hides when the group folds.
    m_rows->addWidget(row);
}

void SidebarGroup::setAccessory(QWidget* accessory)
{
    // A group without a title has no bar to hold the accessory, which then keeps the parent it
    // came with.
    if (!m_headBar)
        return;
    accessory->setParent(m_headBar);
    // Added after the bar's stretch, so the accessory sits at the far end from the title.
    m_headBar->layout()->addWidget(accessory);
}

SidebarSearchField::SidebarSearchField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.search"));
    setFixedHeight(36);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 4, 0);
    layout->setSpacing(12);
    auto* icon = new OrbrinIconView(OrbrinIcon::Name::search, 16, false, this);
    icon->setFixedSize(20, 20);
    icon->setColorName(QStringLiteral("InkMuted"));
    layout->addWidget(icon);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setFont(Font::scaled(TextStyle::title3));
    QPalette prompt = m_edit->palette();
    prompt.setColor(QPalette::PlaceholderText, Colors::named(u"InkMuted"));
    prompt.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(prompt);
    // The filter lets this widget see the edit's focus changes and its Escape key; see
    // eventFilter().
    m_edit->installEventFilter(this);
    // A click anywhere on the field focuses it.
    setFocusProxy(m_edit);
    layout->addWidget(m_edit, 1);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setFixedSize(28, 28);
    m_clear->setIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::x, false, 14, Colors::named(u"InkMuted")));
    m_clear->setAccessibleName(L10n::Palette::clear());
    layout->addWidget(m_clear);
    // textEdited comes from the user's typing and not from setText() or clear(). So setSearch()
    // causes no queryEdited, while the clear button and Escape have to emit it themselves.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        updateClear();
        emit queryEdited(text);
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &SidebarSearchField::submitted);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        updateClear();
        emit queryEdited(QString());
    });
    updateClear();
}

void SidebarSearchField::setSearch(const SidebarSearch& search)
{
    // Equal text is left alone, because setText() would move the cursor to the end while the user
    // types in the middle.
    if (m_edit->text() != search.query)
        m_edit->setText(search.query);
    updateClear();
}

void SidebarSearchField::setPrompt(const QString& prompt)
{
    m_edit->setPlaceholderText(prompt);
    m_edit->setAccessibleName(prompt);
}

QString SidebarSearchField::fill() const
{
    return m_edit->hasFocus() ? QStringLiteral("FillCurrent") : QStringLiteral("FillHover");
}

void SidebarSearchField::mousePressEvent(QMouseEvent* event)
{
    m_edit->setFocus(Qt::MouseFocusReason);
    event->accept();
}

void SidebarSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(fill()));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

bool SidebarSearchField::eventFilter(QObject* watched, QEvent* event)
{
    // The rounded fill belongs to this widget, not to the edit, so a focus change in the edit has
    // to ask for the repaint here.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Empties the text, gives up focus and reports the empty query. Returning true keeps the
        // key from the edit, which gets no further part in it.
        m_edit->clear();
        m_edit->clearFocus();
        updateClear();
        emit queryEdited(QString());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarSearchField::updateClear()
{
    // A query of spaces alone counts as empty and shows no clear button.
    m_clear->setVisible(!m_edit->text().trimmed().isEmpty());
}

SidebarBackRow::SidebarBackRow(const QString& title, const QString& accessibility, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.back"));
    setMinimumHeight(36);
    setAccessibleName(accessibility);
    setToolTip(accessibility);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    auto* icon = new OrbrinIconView(OrbrinIcon::Name::chevronLeft, 16, false, this);
    icon->setFixedSize(20, 20);
    icon->setColorName(QStringLiteral("InkMuted"));
    layout->addWidget(icon);
    auto* label = new QLabel(title, this);
    label->setFont(Font::scaled(TextStyle::title3));
    label->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(u"InkMuted").name()));
    layout->addWidget(label, 1);
    HoverFill::install(this, 12);
}

void SidebarBackRow::setDensity(InterfaceDensity density)
{
    // Called by the lists after they have built their rows; the constructor starts from the
    // comfortable 36.
    setMinimumHeight(density == InterfaceDensity::compact ? 30 : 36);
}

void SidebarBackRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the row before letting go calls the click off, and other mouse buttons do
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

SidebarCircleButton::SidebarCircleButton(OrbrinIcon::Name icon, int size, QWidget* parent)
    : QToolButton(parent), m_icon(icon)
{
    setFixedSize(size, size);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
    // fill() depends on isDown(), so both edges of a press ask for a repaint.
    connect(this, &QToolButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QToolButton::released, this, qOverload<>(&QWidget::update));
}

QString SidebarCircleButton::fill() const
{
    // Press is tested before hover, since a button pressed with the pointer is usually hovered as
    // well and would otherwise keep the lighter state's fill name.
    if (isDown())
        return QStringLiteral("FillCurrent");
    return m_hovering ? QStringLiteral("FillHover") : QString();
}

bool SidebarCircleButton::hitButton(const QPoint& position) const
{
    // Limits clicks to the drawn circle. At size 28 the radius is 14: the corner (0, 0) gives 14²
    // + 14² = 392, more than 196, and misses, while a point 10 right of the centre gives 100 and
    // hits.
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF d = QPointF(position) - centre;
    return d.x() * d.x() + d.y() * d.y() <= radius * radius;
}

void SidebarCircleButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QToolButton::enterEvent(event);
}

void SidebarCircleButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QToolButton::leaveEvent(event);
}

void SidebarCircleButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // The largest centred circle that fits, matching the area hitButton() accepts.
    const double side = std::min(box.width(), box.height());
    const QRectF circle(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (const QString name = fill(); !name.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::named(name));
        painter.drawEllipse(circle);
    }
    // The glyph at the title3 size of the type scale.
    const QFont font = Font::scaled(TextStyle::title3);
    // pointSizeF() is -1 for a font set in pixels; the pixel size is used then.
    const double glyph = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    OrbrinIcon::paint(painter, circle, m_icon, false, glyph, Colors::named(m_hovering ? u"Ink" : u"InkMuted"));
}

QWidget* sidebarEmpty(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("sidebar.empty"));
    label->setWordWrap(true);
    label->setFont(Font::scaled(TextStyle::body));
    label->setStyleSheet(QStringLiteral("color: %1").arg(Colors::named(u"InkMuted").name()));
    label->setContentsMargins(12, 8, 12, 8);
    return label;
}

void addSettingsPaneRows(WebMenuColumn& column, std::initializer_list<SettingsTab> tabs, const QString& namePrefix,
                         const std::function<void(SettingsTab)>& open)
{
    // A tab without a case of its own still gets a row, with the general settings text and icon.
    for (const SettingsTab tab : tabs) {
        QString text;
        OrbrinIcon::Name icon = OrbrinIcon::Name::settings;
        switch (tab) {
        case SettingsTab::profile: text = L10n::SettingsShell::Pages::profile(); icon = OrbrinIcon::Name::user; break;
        case SettingsTab::appearance: text = L10n::App::Mac::vzhled(); icon = OrbrinIcon::Name::palette; break;
        case SettingsTab::notifications: text = L10n::App::Mac::oznameni(); icon = OrbrinIcon::Name::bell; break;
        case SettingsTab::security:
            text = L10n::App::Mac::prihlaseniAZabezpeceni();
            icon = OrbrinIcon::Name::shieldCheck;
            break;
        default: text = L10n::App::Mac::Shell::settings(); break;
        }
        // The row keeps its own copies of `open` and the tab, because it outlives this call and
        // the caller's function object.
        auto* row = WebMenuRow::plain(text, icon, [open, tab] { open(tab); });
        row->setObjectName(namePrefix + EnumText::raw(tab));
        column.add(row);
    }
}
