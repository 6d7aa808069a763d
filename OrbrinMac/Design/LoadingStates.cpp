/*
 * Draws what takes the place of content: a delayed spinner while loading, and a centred message
 * when there is nothing to show. Loading starts a one-shot wait when it is shown; once that fires,
 * a flag lets paintEvent draw and a repeating timer advances the phase of the spokes. EmptyState
 * builds its icon, title, hint and action row once in the constructor and afterwards only
 * recolours them when the theme changes.
 */
#include "OrbrinMac/Design/LoadingStates.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

// A null clock falls back to the system one. Loading keeps a plain pointer and never deletes it,
// so a supplied clock has to outlive the widget.
Loading::Loading(QWidget* parent, Supabase::Clock* clock)
    : QWidget(parent)
    , m_clock(clock ? clock : Supabase::Clock::system())
    , m_spin(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Eight phases of 80 ms make one full turn in 640 ms.
    m_spin->setInterval(80);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 8;
        update();
    });
}

void Loading::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_slow || m_wait.isActive())
        return;
    // Hiding or destroying the view drops the handle, which cancels the wait.
    m_wait = m_clock->singleShot(std::chrono::milliseconds(delayMs), [this] {
        m_wait = {};
        // Set before the repaint and the signal, so that paintEvent draws and a slowChanged
        // handler calling isSlow() gets true.
        m_slow = true;
        m_spin->start();
        update();
        emit slowChanged();
    });
}

void Loading::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Without this, a view hidden before the delay ends would still turn slow and emit
    // slowChanged.
    m_wait.cancel();
    m_spin->stop();
}

void Loading::paintEvent(QPaintEvent*)
{
    if (!m_slow)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The small indeterminate indicator: eight spokes, the brightest turning.
    const QPointF centre = QRectF(rect()).center();
    const double outer = 8;
    const double inner = 4;
    QColor ink = Colors::named(u"InkMuted");
    for (int i = 0; i < 8; ++i) {
        // Spokes stand 45 degrees apart. Subtracting 90 puts spoke 0 at the top, and since y grows
        // downwards the order runs clockwise.
        const double angle = (i * 45.0 - 90.0) * M_PI / 180.0;
        // Counts the steps since the brightest position passed spoke i; adding 8 keeps the
        // remainder from going negative. With m_phase 2, spoke 2 has age 0 and alpha 1.0, spoke 1
        // has age 1 and alpha 0.89, and spoke 3 has age 7 and alpha 0.23.
        const int age = (m_phase - i + 8) % 8;
        ink.setAlphaF(static_cast<float>(1.0 - age * 0.11));
        painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
            centre + QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
    }
}

namespace {

class IconFrame final : public QWidget {
public:
    explicit IconFrame(OrbrinIcon::Name icon, QWidget* parent)
        : QWidget(parent)
        , m_icon(icon)
    {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colors::named(u"GroupedCard"));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const auto m = OrbrinIcon::metrics(24, textSizeFactor());
        // 22 is the middle of the fixed 44 by 44 square, so the icon stays centred whatever frame
        // size the text size factor leads to.
        const QRectF frame(22 - m.frame / 2, 22 - m.frame / 2, m.frame, m.frame);
        OrbrinIcon::paint(painter, frame, m_icon, false, m.glyphFontPoints, Colors::named(u"InkMuted"));
    }

private:
    OrbrinIcon::Name m_icon;
};

} // namespace

EmptyState::EmptyState(OrbrinIcon::Name icon, const QString& title, const std::optional<QString>& hint, QWidget* parent)
    : QWidget(parent)
    , m_actions(new QHBoxLayout)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the block
    // vertically centred.
    column->addStretch(1);
    auto* frame = new IconFrame(icon, this);
    column->addWidget(frame, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("emptyStateTitle"));
    titleLabel->setFont(Font::scaledTitle3Semibold());
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);

    QLabel* hintLabel = nullptr;
    if (hint) {
        hintLabel = new QLabel(*hint, this);
        hintLabel->setObjectName(QStringLiteral("emptyStateHint"));
        hintLabel->setFont(Font::scaledBody());
        hintLabel->setAlignment(Qt::AlignHCenter);
        hintLabel->setWordWrap(true);
        column->addWidget(hintLabel);
    }
    m_actions->setSpacing(8);
    auto* actionsRow = new QHBoxLayout;
    actionsRow->addStretch(1);
    // m_actions was created without a parent; nesting it here gives it an owner in the widget's
    // layout tree.
    actionsRow->addLayout(m_actions);
    actionsRow->addStretch(1);
    column->addSpacing(4);
    column->addLayout(actionsRow);
    column->addStretch(1);

    // The label palettes hold colours already looked up, so they must be set again after a theme
    // change. The icon frame looks its colours up while painting and needs only a repaint.
    auto applyColours = [titleLabel, hintLabel, frame] {
        QPalette p = titleLabel->palette();
        p.setColor(QPalette::WindowText, Colors::named(u"Ink"));
        titleLabel->setPalette(p);
        if (hintLabel) {
            QPalette h = hintLabel->palette();
            h.setColor(QPalette::WindowText, Colors::named(u"InkMuted"));
            hintLabel->setPalette(h);
        }
        frame->update();
    };
    applyColours();
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, applyColours);
}
