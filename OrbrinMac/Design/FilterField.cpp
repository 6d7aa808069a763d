/*
 * Builds a search field out of a glass capsule, an icon, a frameless line edit and a clear button.
 * The line edit holds the text, and its textChanged signal drives the rest: it shows or hides the
 * clear button, adjusts the trailing padding and is passed on to listeners. Focus belongs to the
 * line edit too, so an event filter tells the capsule when to repaint its focus ring.
 */
#include "OrbrinMac/Design/FilterField.h"

#include "OrbrinCore/Localisation/L10n/App.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

QString FilterFieldTexts::searchOnPage() { return L10n::App::Mac::hledatNaStrance(); }

FilterField::FilterField(const QString& prompt, GlassControlSize size, QWidget* parent)
    : GlassControl(size, GlassControlEnd::icon(), GlassControlEnd::text(), GlassControlSurface::glass(), parent)
    , m_field(new QLineEdit(this))
    , m_clear(new GlassClearButton(size, this))
    , m_find(new QAction(FilterFieldTexts::searchOnPage(), this))
{
    const GlassMeasures m = glassMeasures(size);
    auto* icon = new OrbrinIconView(OrbrinIcon::Name::search, m.glyph, false, this);
    icon->setColorName(QStringLiteral("InkMuted"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(prompt);
    m_field->setAccessibleName(prompt);
    m_field->setFont(glassControlFont(size));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Lets eventFilter see Escape and focus changes before the line edit does.
    m_field->installEventFilter(this);
    row()->setSpacing(6);
    row()->addWidget(icon);
    row()->addWidget(m_field, 1);
    row()->addWidget(m_clear);
    m_clear->hide();
    setMaximumWidth(idealWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        updateEnds();
        emit textChanged(text);
    });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_field->clear(); });
    m_find->setShortcut(QKeySequence::Find);
    // The shortcut works from whichever widget of the window has the focus, but only because the
    // action is added to this widget below.
    m_find->setShortcutContext(Qt::WindowShortcut);
    connect(m_find, &QAction::triggered, this, [this] { m_field->setFocus(Qt::ShortcutFocusReason); });
    addAction(m_find);
    updateEnds();
}

QString FilterField::text() const
{
    return m_field->text();
}

void FilterField::setText(const QString& text)
{
    // Setting equal text again would move the cursor to the end and drop the undo history while
    // the user types, for instance when a listener writes the text back.
    if (m_field->text() != text)
        m_field->setText(text);
}

bool FilterField::isFocused() const
{
    return m_field->hasFocus();
}

QSize FilterField::sizeHint() const
{
    return {idealWidth, GlassControl::sizeHint().height()};
}

// The trailing end follows what stands last in the row: the small clear symbol, or the text
// itself.
void FilterField::updateEnds()
{
    const bool hasText = !m_field->text().isEmpty();
    m_clear->setVisible(hasText);
    setEnds(GlassControlEnd::icon(), hasText ? GlassControlEnd::indicator() : GlassControlEnd::text());
}

bool FilterField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field) {
        // Clearing emits textChanged if there was text. Returning true consumes the key, so that
        // it does not also reach a surrounding dialog and close it.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_field->clear();
            m_field->clearFocus();
            update();
            return true;
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            update();
    }
    return GlassControl::eventFilter(watched, event);
}

void FilterField::paintEvent(QPaintEvent* event)
{
    GlassControl::paintEvent(event);
    if (!isFocused())
        return;
    // The focus ring: a capsule stroked inside the edge in the accent.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and centred on its path, so an inset of 1 keeps the ring within the
    // widget: 240 by 32 gives a path of 238 by 30 with a radius of 15.
    const QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(DesignTheme::shared().personalAccent(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
}
