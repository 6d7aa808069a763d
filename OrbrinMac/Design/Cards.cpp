/*
 * Arranges cards side by side by column spans and supplies the parts a card is made of: a painted
 * background, a header with optional count and buttons, rows with dividers, and a text for an
 * empty card. cardRowFrames() does the width arithmetic, and CardRow uses it both to measure its
 * height and to place its items, so the two agree. The parts are ordinary child widgets, owned
 * through their Qt parents.
 */
#include "OrbrinMac/Design/Cards.h"

#include "OrbrinCore/Localisation/L10n/ActivityFeed.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinButton.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QString localisedInteger(int value)
{
    QLocale locale;
    // Clearing the option forces group separators, so 1234 reads 1,234 in an English locale.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QList<CardRowFrame> cardRowFrames(int columns, const QList<int>& spans, double spacing, double width, int cards)
{
    // A column count below 1 is taken as 1, which also keeps the division below from dividing by
    // zero.
    const int n = std::max(1, columns);
    // The gaps are taken off first: a width of 1000 with 3 columns and a spacing of 20 leaves 960,
    // so 320 for each column.
    const double column = (width - (n - 1) * spacing) / n;
    QList<CardRowFrame> frames;
    double x = 0;
    // Cards and spans are matched by position, and whatever is left over on either side gets no
    // frame.
    const auto paired = std::min<qsizetype>(spans.size(), cards);
    for (qsizetype i = 0; i < paired; ++i) {
        const int span = std::max(1, spans[i]);
        // A wide card also covers the gaps between its columns. With columns of 320 and a spacing
        // of 20, a span of 2 is 660 wide and the next card starts at 680. Nothing wraps, so spans
        // that add up to more than the columns run past the width.
        const double w = span * column + (span - 1) * spacing;
        frames.append({x, w});
        x += w + spacing;
    }
    return frames;
}

CardRow::CardRow(int columns, QList<int> spans, double spacing, QWidget* parent)
    : QLayout(parent)
    , m_columns(columns)
    , m_spans(std::move(spans))
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

CardRow::~CardRow()
{
    // Qt leaves deleting the items to the layout subclass; the widgets inside them belong to their
    // parent widget.
    while (!m_items.isEmpty())
        delete m_items.takeFirst();
}

void CardRow::addItem(QLayoutItem* item) { m_items.append(item); }
// Qt walks a layout until it gets null, and value() returns null for an index out of range.
QLayoutItem* CardRow::itemAt(int index) const { return m_items.value(index); }
// The caller owns the item taken out, so the destructor no longer deletes it.
QLayoutItem* CardRow::takeAt(int index) { return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr; }
int CardRow::count() const { return static_cast<int>(m_items.size()); }

int CardRow::pairedCount() const
{
    return static_cast<int>(std::min(m_items.size(), m_spans.size()));
}

int CardRow::heightForWidth(int width) const
{
    const auto frames = cardRowFrames(m_columns, m_spans, m_spacing, width, pairedCount());
    int height = 0;
    // pairedCount() limits the frames to the items present, so each frame has an item at the same
    // index.
    for (int i = 0; i < frames.size(); ++i) {
        QLayoutItem* item = m_items[i];
        const int w = qRound(frames[i].width);
        // The tallest card decides: heights of 120 and 180 give 180, and setGeometry() then
        // stretches both to the row's height. Wrapping content is measured at its real column
        // width.
        height = std::max(height, item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
    }
    return height;
}

QSize CardRow::sizeHint() const
{
    // The height depends on the width, so the hint needs some width to measure at and uses 1000.
    return {1000, heightForWidth(1000)};
}

QSize CardRow::minimumSize() const
{
    // A zero minimum lets the parent make the row narrower than its cards would ask for.
    return {0, 0};
}

void CardRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const auto frames = cardRowFrames(m_columns, m_spans, m_spacing, rect.width(), pairedCount());
    for (int i = 0; i < m_items.size(); ++i) {
        // A card without a span has no column, so it is hidden instead of staying at an old
        // position: of 4 cards with 3 spans, the fourth disappears.
        if (i >= frames.size()) {
            m_items[i]->setGeometry(QRect());
            if (QWidget* w = m_items[i]->widget())
                w->hide();
            continue;
        }
        // Frames start at 0, so the row's own left edge is added.
        m_items[i]->setGeometry(QRect(rect.x() + qRound(frames[i].x), rect.y(), qRound(frames[i].width), rect.height()));
    }
}

GlassCard::GlassCard(double bottom, QWidget* parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
{
    m_content->setContentsMargins(16, 8, 16, qRound(bottom));
    m_content->setSpacing(0);
    m_content->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void GlassCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(u"Card"));
    painter.drawRoundedRect(bounds, 16, 16);
    const bool contrast = DesignTheme::shared().increasedContrast();
    const double width = contrast ? 2 : 0.5;
    // A stroke is centred on its path, so moving the path in by half the width keeps the border
    // inside the widget. The usual 0.5 line gives a radius of 15.75, the 2 wide line for increased
    // contrast a radius of 15.
    const double inset = width / 2;
    painter.setPen(QPen(Colors::named(contrast ? u"BorderStrong" : u"Border"), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), 16 - inset, 16 - inset);
}

// Shares its wording with the activity feed, so a change to that text also changes the plus
// button.
QString CardTexts::add() { return L10n::ActivityFeed::taskCreated(); }

namespace {

void colour(QWidget* widget, const char16_t* name)
{
    QPalette p = widget->palette();
    // Labels draw with WindowText and buttons with ButtonText; setting both lets one helper serve
    // either.
    p.setColor(QPalette::WindowText, Colors::named(QStringView(name)));
    p.setColor(QPalette::ButtonText, Colors::named(QStringView(name)));
    widget->setPalette(p);
}

class Dot final : public QWidget {
public:
    Dot(QColor color, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(0, 0, 8, 8));
    }

private:
    QColor m_color;
};

} // namespace

CardHeader::CardHeader(const QString& title, Options options, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Equals the action button's minimum height, so a header without buttons does not end up lower
    // than 32 either.
    setMinimumHeight(32);
    if (options.dot)
        row->addWidget(new Dot(*options.dot, this));
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setFont(Font::scaledBodySemibold());
    colour(titleLabel, u"Ink");
    row->addWidget(titleLabel);
    // Tests whether a count was given, not its value, so a count of 0 is still shown.
    if (options.count) {
        m_count = new QLabel(localisedInteger(*options.count), this);
        m_count->setFont(Font::scaledBody());
        colour(m_count, u"InkMuted");
        row->addWidget(m_count);
    }
    row->addSpacing(4);
    // The stretch takes up the free width and pushes whatever is added after it to the right edge.
    row->addStretch(1);
    // Needs both the text and the handler; with only one of them no button appears.
    if (options.action && options.onAction) {
        auto* button = new QPushButton(this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(32);
        auto* inner = new QHBoxLayout(button);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        auto* text = new QLabel(*options.action, button);
        text->setFont(Font::scaledBody());
        colour(text, u"InkMuted");
        inner->addWidget(text);
        auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronRight, 16, false, button);
        chevron->setColorName(QStringLiteral("InkMuted"));
        inner->addWidget(chevron);
        // A push button sizes itself by its own text, which is empty here, so the width has to
        // come from the inner layout once label and chevron are in it.
        button->setMinimumWidth(inner->sizeHint().width());
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(button, &QPushButton::clicked, this, options.onAction);
        m_action = button;
        row->addWidget(button);
    }
    if (options.onAdd) {
        auto* add = new IconButton(OrbrinIcon::Name::plus, CardTexts::add(), 20, this);
        add->setControlSize(ControlSize::small);
        connect(add, &QAbstractButton::clicked, this, options.onAdd);
        m_add = add;
        row->addWidget(add);
    }
}

CardRows::CardRows(QList<QWidget*> rows, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The rows are adopted, so they are deleted with this widget; null entries are not
        // allowed.
        rows[i]->setParent(this);
        column->addWidget(rows[i]);
        // Lines go only between rows: 3 rows get 2 dividers, while one row or none gets no
        // divider.
        if (i + 1 < rows.size()) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(Colors::named(u"Divider").name()));
            column->addWidget(line);
            ++m_dividers;
        }
    }
}

CardEmpty::CardEmpty(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    auto* label = new QLabel(text, this);
    label->setFont(Font::scaledBody());
    // Lets a long text grow in height instead of forcing the card wider.
    label->setWordWrap(true);
    colour(label, u"InkMuted");
    column->addWidget(label);
}
