/*
 * Turns task statuses and labels into capsule chips with a coloured dot. A status is first reduced
 * to a display name and a label colour, each with a fallback taken from its category, and the chip
 * then lays out the dot and the text. Backgrounds and dots look up their colours while painting,
 * whereas the text colour is stored in a palette and has to be set again when the theme changes.
 */
#include "OrbrinMac/Design/Chips.h"

#include "OrbrinCore/Localisation/L10n/ActivityFeed.h"
#include "OrbrinCore/Localisation/L10n/Milestones.h"
#include "OrbrinCore/Localisation/L10n/TaskStatuses.h"

#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace Design {

LabelColor defaultColor(TaskCategory category)
{
    switch (category) {
    case TaskCategory::inProgress: return LabelColor::yellow;
    case TaskCategory::blocked: return LabelColor::orange;
    case TaskCategory::done: return LabelColor::green;
    case TaskCategory::open: break;
    }
    // The open category ends here, as would a value outside the enum.
    return LabelColor::gray;
}

namespace {

bool isTrimmedSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

QString displayName(const TaskStatusDef& status)
{
    // Trimming moves two indexes inwards and copies once. A name of a space, "Doing" and a tab has
    // start 1 and end 6, which gives "Doing"; a name of blanks alone ends with start equal to end
    // and falls through to the category's text.
    if (status.name) {
        const QString& name = *status.name;
        qsizetype start = 0;
        qsizetype end = name.size();
        while (start < end && isTrimmedSpace(name[start]))
            ++start;
        while (end > start && isTrimmedSpace(name[end - 1]))
            --end;
        if (end > start)
            return name.mid(start, end - start);
    }
    switch (status.category) {
    case TaskCategory::inProgress: return TaskStatusTexts::milestonesCurrent();
    case TaskCategory::blocked: return TaskStatusTexts::categoryBlocked();
    case TaskCategory::done: return TaskStatusTexts::taskCompleted();
    case TaskCategory::open: break;
    }
    return TaskStatusTexts::categoryOpen();
}

LabelColor statusDotColor(const TaskStatusDef& status)
{
    return status.color.value_or(defaultColor(status.category));
}

} // namespace Design

QString TaskStatusTexts::categoryOpen() { return L10n::TaskStatuses::Category::open(); }
QString TaskStatusTexts::milestonesCurrent() { return L10n::Milestones::current(); }
QString TaskStatusTexts::categoryBlocked() { return L10n::TaskStatuses::Category::blocked(); }
QString TaskStatusTexts::taskCompleted() { return L10n::ActivityFeed::taskCompleted(); }

StatusDot::StatusDot(LabelColor color, double size, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_size(size)
{
    // The widget takes whole pixels while the circle keeps its exact size: a dot of 7.5 gets an 8
    // by 8 widget and a 7.5 wide circle.
    setFixedSize(qCeil(size), qCeil(size));
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(Colors::labelColorName(m_color)));
    painter.drawEllipse(QRectF(0, 0, m_size, m_size));
}

OrbrinChip::OrbrinChip(const QString& text, QWidget* mark, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(text, this))
    , m_mark(mark)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    if (mark) {
        // The chip takes ownership here, which lets the derived chips pass a dot created without a
        // parent.
        mark->setParent(this);
        row->addWidget(mark);
    }
    m_text->setFont(Font::scaledCallout());
    // Names are shown as typed, even when they contain markup that QLabel would otherwise detect
    // as rich text.
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    setMinimumHeight(28);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto colours = [this] {
        QPalette p = m_text->palette();
        p.setColor(QPalette::WindowText, Colors::named(u"InkMuted"));
        m_text->setPalette(p);
        update();
    };
    // The signal reports later changes only, so the first colours are set by hand.
    colours();
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, colours);
}

QSize OrbrinChip::sizeHint() const
{
    return QWidget::sizeHint().expandedTo(QSize(0, 28));
}

void OrbrinChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(u"GroupedCard"));
    // A radius of half the height makes the ends semicircles: 14 at the minimum height of 28.
    painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    if (DesignTheme::shared().increasedContrast()) {
        // The half-pixel inset keeps the whole 1-wide line inside the widget; centred on the
        // bounds, its outer half would be clipped.
        const QRectF edge = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(Colors::named(u"Border"), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
    }
}

StatusChip::StatusChip(const TaskStatusDef& status, QWidget* parent)
    : OrbrinChip(Design::displayName(status), new StatusDot(Design::statusDotColor(status), 8), parent)
{
}

LabelChip::LabelChip(const Design::TaskLabel& label, QWidget* parent)
    : OrbrinChip(label.name, new StatusDot(label.color, 7), parent)
{
}
