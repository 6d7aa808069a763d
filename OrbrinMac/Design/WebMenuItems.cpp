/*
 * Builds the rows, captions, rules and toggles that fill a popup menu, and the plainer widgets
 * used when the same content sits elsewhere. A row finds its menu through WebMenuContext,
 * registers its id and position with the keyboard model when it is shown or moved, and repaints
 * when the shared highlight changes. A click and a keyboard choice both end in activate(). Rows
 * and captions apply their named colours again when DesignTheme reports a change. Titles and
 * subtitles keep their full text and cut only what is shown, so a row can shrink and widen again.
 */
#include "OrbrinMac/Design/WebMenuItems.h"

#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The current choice is tested first and ignores the enabled state: a disabled current row still
// gets "FillCurrent", while a disabled highlighted row gets an empty name, which paintEvent takes
// as nothing to draw.
QString webMenuRowFill(bool current, bool highlighted, bool enabled, bool increasedContrast)
{
    if (current)
        return QStringLiteral("FillCurrent");
    if (highlighted && enabled)
        return increasedContrast ? QStringLiteral("FillCurrent") : QStringLiteral("FillHover");
    return {};
}

namespace {

void setTextColour(QLabel* label, const QString& name)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colors::named(name));
    label->setPalette(p);
}

QLabel* oneLine(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An ignored width lets the layout squeeze the label down to nothing; a caller whose text must
    // stay readable has to set another policy, as WebMenuButton does for its hint.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(0);
    return label;
}

// Labels inside rows cut their text to one line instead of growing.
class ElidedLabel final : public QLabel {
public:
    ElidedLabel(const QString& text, const QFont& font, QWidget* parent)
        : QLabel(parent)
        , m_full(text)
    {
        setFont(font);
        setTextFormat(Qt::PlainText);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        QLabel::setText(text);
    }

    // Before the label is visible its width is not settled, so the whole text goes in and
    // resizeEvent cuts it later. updateGeometry() is needed because sizeHint() depends on the new
    // text.
    void setFullText(const QString& text)
    {
        m_full = text;
        QLabel::setText(isVisible() ? fontMetrics().elidedText(m_full, Qt::ElideRight, width()) : text);
        updateGeometry();
    }

    // A minimum width of 0 lets a long title give way to the row's width instead of forcing the
    // menu wider.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // Measured from the full text, not the shown one: a hint taken from text already cut would
    // keep the label narrow for good. The extra point leaves room for rounding, so text that just
    // fits is not elided.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full) + 1, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Goes through QLabel::setText so that m_full stays whole and each resize cuts from the
        // full text again.
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

WebMenuRow::WebMenuRow(QWidget* parent)
    : QAbstractButton(parent)
    , m_content(new QHBoxLayout(this))
{
    m_content->setContentsMargins(10, 0, 10, 0);
    m_content->setSpacing(10);
    setAttribute(Qt::WA_Hover);
    // Rows take no keyboard focus; the highlight in WebMenuKeyboard marks the active row instead.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setProperty("webMenuRowId", m_id);
    connect(this, &QAbstractButton::clicked, this, &WebMenuRow::activate);
    // The call is virtual and runs after construction, so a WebMenuButton also recolours its
    // subtitle, hint and check mark here.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, [this] {
        refreshColours();
        update();
    });
}

WebMenuRow::~WebMenuRow()
{
    // The pointer is null if the keyboard model was destroyed first; otherwise the entry must go,
    // or the arrow keys could land on a row that no longer exists.
    if (m_connected)
        m_connected->removeRow(m_id);
}

// The row is created without a parent, so it belongs to the caller until it is added to a column
// or layout.
WebMenuRow* WebMenuRow::plain(const QString& title, std::optional<OrbrinIcon::Name> icon, std::function<void()> action,
    bool destructive)
{
    auto* row = new WebMenuRow;
    row->setText(title);
    row->setDestructive(destructive);
    row->setAction(std::move(action));
    if (icon) {
        auto* view = new OrbrinIconView(*icon, 16, false, row);
        view->setObjectName(QStringLiteral("webMenuRowIcon"));
        row->m_content->addWidget(view);
    }
    auto* label = new ElidedLabel(title, Font::scaled(TextStyle::title3), row);
    // refreshColours() finds the title and icon by these object names among the row's direct
    // children, so both names and parents must stay as they are.
    label->setObjectName(QStringLiteral("webMenuRowTitle"));
    row->m_content->addWidget(label, 1);
    row->refreshColours();
    return row;
}

void WebMenuRow::setRowHeight(double height)
{
    m_height = height;
    updateGeometry();
}

void WebMenuRow::setCurrent(bool current)
{
    m_current = current;
    update();
}

void WebMenuRow::setDestructive(bool destructive)
{
    m_destructive = destructive;
    refreshColours();
}

QString WebMenuRow::foregroundColorName() const
{
    return m_destructive ? QStringLiteral("LabelRed") : QStringLiteral("Ink");
}

// The title follows foregroundColorName(), while the icon is one tier softer: "InkMuted" beside an
// "Ink" title. Both turn "LabelRed" on a destructive row.
void WebMenuRow::refreshColours()
{
    for (auto* label : findChildren<QLabel*>(QStringLiteral("webMenuRowTitle"), Qt::FindDirectChildrenOnly))
        setTextColour(label, foregroundColorName());
    for (auto* icon : findChildren<OrbrinIconView*>(QStringLiteral("webMenuRowIcon"), Qt::FindDirectChildrenOnly))
        icon->setColorName(m_destructive ? QStringLiteral("LabelRed") : QStringLiteral("InkMuted"));
}

WebMenuKeyboard* WebMenuRow::keyboard() const
{
    const auto* context = WebMenuContext::of(this);
    return context ? context->keyboard : nullptr;
}

// Inside a menu the shared highlight decides, even with the pointer resting on this row, so arrow
// keys and pointer never light two rows at once. An empty highlight equals no id.
bool WebMenuRow::isHighlighted() const
{
    if (auto* kb = keyboard())
        return kb->highlighted() == m_id;
    return m_hovering;
}

QString WebMenuRow::currentFill() const
{
    return webMenuRowFill(m_current, isHighlighted(), isEnabled(), DesignTheme::shared().increasedContrast());
}

// Reached by a click and by chosenChanged; a disabled row neither closes the menu nor runs
// anything.
void WebMenuRow::activate()
{
    if (!isEnabled())
        return;
    // The action and the dismiss callback are copied first, so neither is read from the row or the
    // context once closing has begun.
    auto action = m_action;
    const auto* context = WebMenuContext::of(this);
    auto dismiss = context ? context->dismiss : std::function<void()> {};
    if (dismiss)
        dismiss();
    if (action)
        action();
    emit activated();
}

QSize WebMenuRow::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    // The set height is a lower limit: a height of 40 with content 46 high gives 46.
    return {content.width(), std::max(qCeil(m_height), content.height())};
}

QSize WebMenuRow::minimumSizeHint() const
{
    // Width 0 leaves narrowing to the elided labels, while the height may not fall below what
    // sizeHint() protects.
    return {0, std::max(qCeil(m_height), m_content->minimumSize().height())};
}

void WebMenuRow::paintEvent(QPaintEvent*)
{
    const QString fill = currentFill();
    if (fill.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::named(fill));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void WebMenuRow::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    if (auto* kb = keyboard(); kb && isEnabled())
        kb->setHighlighted(m_id);
    update();
    QAbstractButton::enterEvent(event);
}

void WebMenuRow::leaveEvent(QEvent* event)
{
    m_hovering = false;
    // Clears the highlight only while it is still this row's. If an arrow key has moved it to
    // another row, the pointer leaving here must not wipe it.
    if (auto* kb = keyboard(); kb && kb->highlighted() == m_id)
        kb->setHighlighted(std::nullopt);
    update();
    QAbstractButton::leaveEvent(event);
}

// Runs on every show and on every move while visible, so it must be repeatable: the signals are
// connected once per keyboard model, and only the position and enabled state are written each
// time. Outside a menu there is no model and it does nothing.
void WebMenuRow::registerRow()
{
    auto* kb = keyboard();
    if (!kb)
        return;
    if (m_connected != kb) {
        m_connected = kb;
        connect(kb, &WebMenuKeyboard::highlightedChanged, this, qOverload<>(&QWidget::update));
        // Every registered row hears the signal; only the one whose id was chosen acts on it.
        connect(kb, &WebMenuKeyboard::chosenChanged, this, [this] {
            if (m_connected && m_connected->chosen() == m_id && isEnabled())
                activate();
        });
    }
    const auto* context = WebMenuContext::of(this);
    Q_UNUSED(context);
    QWidget* space = parentWidget();
    while (space && !qobject_cast<WebMenuColumn*>(space))
        space = space->parentWidget();
    // Positions are measured in the column's coordinates so that rows nested in containers compare
    // correctly: a row at y 4 in a container at y 100 registers 104, not 4.
    const double top = space ? mapTo(space, QPoint(0, 0)).y() : y();
    kb->setRow(m_id, top, isEnabled());
}

void WebMenuRow::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    registerRow();
}

void WebMenuRow::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    // A spontaneous hide comes from the window system and leaves the row part of the menu. Only a
    // hide by the application takes it out of the arrow keys' path; showEvent registers it again.
    if (event->spontaneous())
        return;
    if (m_connected)
        m_connected->removeRow(m_id);
}

void WebMenuRow::moveEvent(QMoveEvent* event)
{
    QAbstractButton::moveEvent(event);
    // Rows above that grow or disappear shift this one, so its position is refreshed. A hidden row
    // must stay unregistered.
    if (isVisible())
        registerRow();
}

void WebMenuRow::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (m_connected)
            m_connected->setRowEnabled(m_id, isEnabled());
        if (isEnabled()) {
            // The widget owns its effect, and passing null deletes it. The effect dims the row
            // together with its icon and labels.
            setGraphicsEffect(nullptr);
        } else {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.5);
            setGraphicsEffect(effect);
        }
        update();
    }
}

WebMenuButton::WebMenuButton(const QString& title, Options options, std::function<void()> action, QWidget* parent)
    : WebMenuRow(parent)
    , m_checked(options.checked)
{
    setText(title);
    setAction(std::move(action));
    setRowHeight(options.tall ? 48 : 40);
    setCurrent(options.current);
    // This already calls refreshColours(), before the labels below exist, so the override has to
    // accept null members.
    setDestructive(options.destructive);
    if (options.checked)
        setAccessibleDescription(QStringLiteral("selected"));
    if (options.leading) {
        // The row takes ownership of the leading view, and mouse events pass through it so that a
        // click there still presses the row.
        options.leading->setParent(this);
        options.leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        content()->addWidget(options.leading);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->setContentsMargins(0, 0, 0, 0);
    m_title = new ElidedLabel(title, Font::scaledWeight(TextStyle::title3, options.checked ? QFont::Medium : QFont::Normal), this);
    m_title->setObjectName(QStringLiteral("webMenuRowTitle"));
    texts->addWidget(m_title);
    if (options.subtitle) {
        m_subtitle = new ElidedLabel(*options.subtitle, Font::scaled(TextStyle::body), this);
        texts->addWidget(m_subtitle);
    }
    content()->addLayout(texts, 1);
    // Tops the gap up to 8 where the layout's spacing is smaller. With the row's spacing of 10 the
    // difference is -2, so nothing is added; a spacing of 6 would add 2.
    content()->addSpacing(8 - content()->spacing() > 0 ? 8 - content()->spacing() : 0);
    if (options.hint) {
        m_hint = oneLine(*options.hint, Font::scaled(TextStyle::body), this);
        // Replaces the ignored width from oneLine(), so the hint keeps its text and the stretching
        // title column gives way.
        m_hint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        content()->addWidget(m_hint);
    }
    if (options.checked) {
        auto* check = new OrbrinIconView(OrbrinIcon::Name::check, 16, false, this);
        check->setColorName(QStringLiteral("Ink"));
        m_check = check;
        content()->addWidget(check);
    }
    refreshColours();
}

void WebMenuButton::setSubtitle(const QString& subtitle)
{
    // The member is only ever set to an ElidedLabel, which the cast relies on. A row built without
    // a subtitle ignores the call.
    if (m_subtitle)
        static_cast<ElidedLabel*>(m_subtitle)->setFullText(subtitle);
}

void WebMenuButton::refreshColours()
{
    WebMenuRow::refreshColours();
    if (m_subtitle)
        setTextColour(m_subtitle, QStringLiteral("InkMuted"));
    if (m_hint)
        setTextColour(m_hint, QStringLiteral("InkMuted"));
    if (m_check)
        m_check->update();
}

namespace WebMenuItems {

QWidget* toggle(const QString& title, bool isOn, std::function<void(bool)> setOn, QWidget* parent)
{
    if (inWebMenu(parent)) {
        // The row captures the value it was built with and passes on its opposite: built with
        // true, it calls setOn(false).
        auto* row = new WebMenuButton(title, {.checked = isOn}, [setOn, isOn] {
            if (setOn)
                setOn(!isOn);
        }, parent);
        return row;
    }
    auto* box = new QCheckBox(title, parent);
    // Set before the signal is connected, so the starting state is not reported as a change.
    box->setChecked(isOn);
    QObject::connect(box, &QCheckBox::toggled, box, [setOn](bool on) {
        if (setOn)
            setOn(on);
    });
    return box;
}

// The content fills the same column, so its rows share the menu's highlight and arrow keys. The
// icon is not used here.
void submenu(WebMenuColumn& column, const QString& title, std::optional<OrbrinIcon::Name>, const WebMenuContent& content)
{
    column.add(caption(title));
    content(column);
}

QWidget* submenuOutside(const QString& title, std::optional<OrbrinIcon::Name> icon, WebMenuContent content, QWidget* parent)
{
    auto* label = new QPushButton(title);
    label->setFlat(true);
    if (icon)
        label->setIcon(QIcon(OrbrinIcon::pixmap(*icon, false, 16, Colors::named(u"Ink"))));
    return new WebMenu(label, std::move(content), WebMenuPlacement::Edge::leading, std::nullopt, parent);
}

namespace {

class MenuRule final : public QWidget {
public:
    explicit MenuRule(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(9); // 4 + 0.5 + 4, rounded up to whole pixels
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Inset by 10 on each side: a rule 224 wide draws 204.
        painter.fillRect(QRectF(10, 4, width() - 20, 0.5), Colors::named(u"Divider"));
    }
};

} // namespace

QWidget* divider(QWidget* parent)
{
    if (inWebMenu(parent))
        return new MenuRule(parent);
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Font::scaledWeight(TextStyle::callout, QFont::Medium));
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(10, 6, 10, 4);
    label->setAccessibleDescription(QStringLiteral("header"));
    setTextColour(label, QStringLiteral("InkMuted"));
    // The label is the connection's context, so the connection ends with it.
    QObject::connect(&DesignTheme::shared(), &DesignTheme::changed, label, [label] { setTextColour(label, QStringLiteral("InkMuted")); });
    return label;
}

QWidget* selectLabel(const QString& text, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    // Clicks fall through to the button this label is placed on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new QLabel(text, widget);
    label->setTextFormat(Qt::PlainText);
    row->addWidget(label);
    auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronsUpDown, 16, false, widget);
    chevron->setColorName(QStringLiteral("InkMuted"));
    row->addWidget(chevron);
    return widget;
}

} // namespace WebMenuItems
