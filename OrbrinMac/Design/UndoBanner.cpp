/*
 * Lays out a message beside an undo button and runs the countdown that ends the banner. The button
 * and the accessibility action both emit undo, and the countdown, started by the first show, emits
 * dismissed. The banner only reports these events; it does not hide or delete itself.
 */
#include "OrbrinMac/Design/UndoBanner.h"

#include "OrbrinCore/Localisation/L10n/Views.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"

#include <QAction>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>

QString UndoBannerTexts::undo() { return L10n::Views::reset(); }

UndoBanner::UndoBanner(const QString& message, QWidget* parent, Supabase::Clock* clock)
    : QWidget(parent)
    , m_clock(clock ? clock : Supabase::Clock::system())
    , m_action(new QAction(UndoBannerTexts::undo(), this))
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 8);
    auto* chrome = new GlassControl(GlassControlSize::large, GlassControlEnd::text(), GlassControlEnd::control(),
        GlassControlSurface::glass(), this);
    chrome->row()->setSpacing(6);
    outer->addWidget(chrome);
    m_message = new QLabel(message, chrome);
    m_message->setFont(glassControlFont(GlassControlSize::large));
    // Markup characters in the message are shown as typed instead of being read as rich text.
    m_message->setTextFormat(Qt::PlainText);
    chrome->row()->addWidget(m_message);
    chrome->row()->addStretch(1);
    m_undo = new GlassButton(UndoBannerTexts::undo(), GlassButton::Mode::segment, GlassControlSize::large,
        GlassControlEnd::text(), GlassControlEnd::text(), chrome);
    m_undo->setSegmentFill(QStringLiteral("FillCurrent"));
    m_undo->setHover(QStringLiteral("FillHover"));
    m_undo->setBold(true);
    chrome->row()->addWidget(m_undo);
    connect(m_undo, &QAbstractButton::clicked, this, &UndoBanner::undo);
    // The named accessibility action, like the button.
    addAction(m_action);
    connect(m_action, &QAction::triggered, this, &UndoBanner::undo);
    auto colours = [this] {
        QPalette p = m_message->palette();
        p.setColor(QPalette::WindowText, Colors::named(u"Ink"));
        m_message->setPalette(p);
    };
    colours();
    // The palette holds a finished colour, so it has to be set again whenever the theme changes.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, colours);
}

void UndoBanner::setMessage(const QString& message)
{
    m_message->setText(message);
}

void UndoBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can be shown several times; only the first show starts the countdown, so a later
    // one does not prolong it.
    if (m_appeared)
        return;
    m_appeared = true;
    // The countdown belongs to this banner: hiding or destroying it drops the
    // handle, which cancels the wait.
    m_countdown = m_clock->singleShot(std::chrono::milliseconds(countdownMs), [this] {
        // The handle is cleared before the signal because a listener may delete the banner, after
        // which no member may be touched.
        m_countdown = {};
        emit dismissed();
    });
}

void UndoBanner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised,
    // and leaves the countdown running.
    if (event->spontaneous())
        return;
    m_countdown.cancel();
}
