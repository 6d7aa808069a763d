/*
 * Builds the heading widgets of a page and its sections, along with avatar groups, a link arrow
 * and an initials badge. Most of them assemble child labels and layouts once, in the constructor,
 * while Ring and InitialsBadge paint themselves and look up their colours at each paint. Optional
 * parts such as facts, count and overflow get a label only when there is something to show, so the
 * accessors for the facts and count labels can return null.
 */
#include "OrbrinMac/Design/PageHead.h"

#include "OrbrinMac/Design/Avatars.h"
#include "OrbrinMac/Design/Cards.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Changes only WindowText, the role a QLabel draws its text with, in a copy of the label's
// palette.
void colour(QLabel* label, const char16_t* name)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colors::named(QStringView(name)));
    label->setPalette(p);
}

// Monospaced digits need font features, which this Qt cannot set; Inter's
// digits are close to even widths.
QFont monospacedDigits(QFont font)
{
    return font;
}

// A title of at most two lines; the second ends with an ellipsis when cut.
class TwoLineLabel final : public QLabel {
public:
    // Keeps the uncut title in m_full, because the label's own text is replaced by the broken and
    // shortened lines on each resize. Plain text keeps markup in a title from being interpreted.
    TwoLineLabel(const QString& text, QWidget* parent)
        : QLabel(parent)
        , m_full(text)
    {
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        QLabel::setText(text);
    }

    bool hasHeightForWidth() const override { return true; }
    // Breaks the title just as resizeEvent does, so the height reserved by the layout matches the
    // one or two lines shown.
    int heightForWidth(int width) const override { return static_cast<int>(lines(width).size()) * fontMetrics().lineSpacing(); }
    // Asks for room for the whole title on one line; the minimum width of 0 below lets the layout
    // squeeze it until it wraps.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full) + 2, fontMetrics().lineSpacing()}; }
    QSize minimumSizeHint() const override { return {0, fontMetrics().lineSpacing()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Starts from the full title and not from the current text, so widening the label brings
        // back words that were cut.
        QLabel::setText(lines(width()).join(u'\n'));
    }

private:
    // Returns at most two lines for the given width. The first is whatever the text layout fits;
    // the second takes all the remaining text and shortens it. A title that would need three lines
    // therefore shows the start of its second line and an ellipsis.
    QStringList lines(int width) const
    {
        QTextLayout layout(m_full, font());
        layout.beginLayout();
        QStringList result;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Keeps the line width positive while the label still has no width.
            line.setLineWidth(std::max(1, width));
            if (result.size() == 1) {
                // Takes everything to the end of the title, not just this line's part, so that
                // elidedText can tell whether something has to be cut.
                const QString rest = m_full.mid(line.textStart());
                result.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
                break;
            }
            result.append(m_full.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
        return result;
    }

    QString m_full;
};

} // namespace

QString PageHead::factsLine(const QStringList& facts)
{
    return facts.join(QStringLiteral(" · "));
}

PageHead::PageHead(const QString& title, QStringList facts, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(32, 32, 32, 24);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TwoLineLabel(title, this);
    QFont titleFont = Font::fixed(40, QFont::Medium);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
    m_title->setFont(titleFont);
    m_title->setAccessibleDescription(QStringLiteral("header"));
    colour(m_title, u"Ink");
    texts->addWidget(m_title);
    // Without facts m_facts stays null and the title stands alone, with no empty line below it.
    if (!facts.isEmpty()) {
        m_facts = new QLabel(factsLine(facts), this);
        m_facts->setFont(monospacedDigits(Font::fixed(14)));
        m_facts->setTextFormat(Qt::PlainText);
        colour(m_facts, u"InkMuted");
        texts->addWidget(m_facts);
    }
    // The stretch gives the spare width to the texts, which pushes the trailing widget to the
    // right edge.
    row->addLayout(texts, 1);
    if (trailing) {
        // The heading takes over the trailing widget, which is then deleted along with it.
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignTop);
    }
}

SectionTitle::SectionTitle(const QString& text, std::optional<int> count, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* title = new QLabel(text, this);
    title->setFont(Font::scaledBodySemibold());
    colour(title, u"Ink");
    row->addWidget(title);
    // Tests whether a count was given, not its value, so a count of 0 is still shown.
    if (count) {
        m_count = new QLabel(localisedInteger(*count), this);
        m_count->setFont(monospacedDigits(Font::scaledBody()));
        colour(m_count, u"InkSubtle");
        row->addWidget(m_count);
    }
    row->addStretch(1);
}

// Names everyone in the list, including people past the third who get no avatar. People without a
// name are skipped, so the result can be empty.
QString AvatarStack::accessibilityLabel(const QList<Person>& people)
{
    QStringList names;
    for (const auto& person : people)
        if (person.name)
            names.append(*person.name);
    return names.join(QStringLiteral(", "));
}

// Three people give no text, four give "+1" and ten give "+7". The 3 matches the number of avatars
// the constructor shows.
std::optional<QString> AvatarStack::overflowText(qsizetype people)
{
    if (people < 4)
        return std::nullopt;
    return QStringLiteral("+") + QString::number(people - 3);
}

namespace {

// An avatar with the "Canvas" ring that separates overlapping avatars.
class RingedAvatar final : public QWidget {
public:
    RingedAvatar(const Person& person, double size, QWidget* parent)
        : QWidget(parent)
        , m_size(size)
    {
        setFixedSize(qCeil(size), qCeil(size));
        auto* avatar = new AvatarView(person.name, person.color, size, std::nullopt, this);
        avatar->move(0, 0);
        avatar->lower();
    }

private:
    double m_size;
};

// A ring drawn over an avatar as a separate widget, since a parent's own painting would lie
// beneath its child. Mouse events pass through it.
class Ring final : public QWidget {
public:
    Ring(double size, QWidget* parent)
        : QWidget(parent)
        , m_size(size)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(qCeil(size), qCeil(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colors::named(u"Canvas"), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset of 0.75 is half the pen width, so the stroke stays inside the widget. At size
        // 24 the ellipse is 22.5 wide and its outer edge just reaches 0 and 24.
        painter.drawEllipse(QRectF(0, 0, m_size, m_size).adjusted(0.75, 0.75, -0.75, -0.75));
    }

private:
    double m_size;
};

} // namespace

AvatarStack::AvatarStack(QList<Person> people, double size, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(accessibilityLabel(people));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(-0.3 * size));
    for (qsizetype i = 0; i < std::min<qsizetype>(3, people.size()); ++i) {
        auto* holder = new RingedAvatar(people[i], size, this);
        // Created after the avatar and thus stacked above it. The holder owns it, and it stays at
        // the holder's top left corner.
        new Ring(size, holder);
        row->addWidget(holder);
        ++m_avatars;
    }
    if (const auto overflow = overflowText(people.size())) {
        auto* plus = new QLabel(*overflow, this);
        plus->setObjectName(QStringLiteral("avatarStackOverflow"));
        plus->setFont(Font::fixed(0.45 * size, QFont::DemiBold));
        plus->setContentsMargins(qRound(0.4 * size), 0, 0, 0);
        colour(plus, u"InkMuted");
        row->addWidget(plus);
    }
    row->addStretch(1);
}

WebMark::WebMark(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new OrbrinIconView(OrbrinIcon::Name::arrowUpRight, 14, false, this);
    icon->setColorName(QStringLiteral("InkSubtle"));
    row->addWidget(icon);
}

InitialsBadge::InitialsBadge(std::optional<QString> name, double size, QWidget* parent)
    : QWidget(parent)
    , m_name(std::move(name))
    , m_size(size)
{
    setFixedSize(qCeil(size), qCeil(size));
    setToolTip(m_name.value_or(QString()));
    // Repaints on a theme change; paintEvent fetches the colours anew, so nothing else needs
    // updating.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

QString InitialsBadge::initials() const
{
    // Builds a temporary Person that carries only the name, so the badge follows the same initials
    // rule as Person.
    return Person {QString(), m_name, std::nullopt}.initials();
}

double InitialsBadge::initialsPoints() const
{
    return 0.4 * m_size * textSizeFactor();
}

void InitialsBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, m_size, m_size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(u"FillCurrent"));
    painter.drawEllipse(bounds);
    QFont font(Font::family());
    font.setPointSizeF(initialsPoints());
    font.setWeight(QFont::DemiBold);
    const QString text = initials();
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    // The text size factor enlarges the letters but not the circle, so wide initials are shrunk to
    // 90% of the diameter. At size 40 the limit is 36: a width of 45 gives a factor of 0.8, while
    // 72 would give 0.5 and is held at 0.6.
    if (width > m_size * 0.9 && width > 0)
        font.setPointSizeF(initialsPoints() * std::max(0.6, m_size * 0.9 / width));
    painter.setFont(font);
    painter.setPen(Colors::named(u"Ink"));
    painter.drawText(bounds, Qt::AlignCenter, text);
}
