/*
 * Opens a popup menu beside a label and handles its size, place, keys and closing. A click on the
 * label reaches WebMenuPresenter::toggle, and opening then fills the column through the content
 * callback, fits the surface, computes the position and shows the panel. While shown, the panel
 * filters the application's key presses and turns them into moves and choices on a
 * WebMenuKeyboard, which the surface follows to scroll the highlighted row into view. Escape, a
 * hide by the platform, a second click and the hiding of the menu widget all end in
 * WebMenuPresenter::close.
 */
#include "OrbrinMac/Design/WebMenu.h"

#include "SupabaseClient/Clock.h"

#include "OrbrinMac/Design/Glass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <limits>

void WebMenuKeyboard::setHighlighted(std::optional<QUuid> id)
{
    if (m_highlighted == id)
        return;
    m_highlighted = id;
    emit highlightedChanged();
}

bool WebMenuKeyboard::takeKeyMove()
{
    // Reading the flag also clears it, so the surface's handler uses up the mark that move() left.
    return std::exchange(m_keyMove, false);
}

void WebMenuKeyboard::setRow(const QUuid& id, double top, bool enabled)
{
    // Inserting an id that is already present replaces its entry, so a row can report a new
    // position this way.
    m_rows.insert(id, {top, enabled});
}

void WebMenuKeyboard::setRowEnabled(const QUuid& id, bool enabled)
{
    const auto it = m_rows.find(id);
    if (it != m_rows.end())
        it->enabled = enabled;
}

void WebMenuKeyboard::removeRow(const QUuid& id)
{
    m_rows.remove(id);
    // Clearing the highlight with the row keeps it from pointing at something that no longer
    // exists, and tells listeners.
    if (m_highlighted == id)
        setHighlighted(std::nullopt);
}

void WebMenuKeyboard::move(int delta)
{
    std::vector<std::pair<double, QUuid>> enabled;
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        if (it->enabled)
            enabled.emplace_back(it->top, it.key());
    if (enabled.empty())
        return;
    // The rows are keyed by id, so their order on screen has to come from their top positions.
    std::sort(enabled.begin(), enabled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Set before the highlight changes, because the surface reads the flag while that signal is
    // being delivered.
    m_keyMove = true;
    const auto count = static_cast<int>(enabled.size());
    const auto current = std::find_if(enabled.begin(), enabled.end(), [this](const auto& e) { return e.second == m_highlighted; });
    if (current != enabled.end()) {
        const int index = static_cast<int>(current - enabled.begin());
        // The second addition is needed because % keeps a negative sign in C++. With four rows,
        // going up from index 0 gives (-1 % 4 + 4) % 4 = 3, and going down from index 3 gives 0.
        const int next = ((index + delta) % count + count) % count;
        setHighlighted(enabled[static_cast<std::size_t>(next)].second);
        return;
    }
    // With no highlight, or one on a disabled row, Down starts at the first enabled row and Up at
    // the last.
    setHighlighted(delta < 1 ? enabled.back().second : enabled.front().second);
}

bool WebMenuKeyboard::choose()
{
    if (!m_highlighted)
        return false;
    const auto it = m_rows.constFind(*m_highlighted);
    if (it == m_rows.cend() || !it->enabled)
        return false;
    // Choosing the same row again emits no signal but still returns true, so the key counts as
    // handled.
    if (m_chosen != m_highlighted) {
        m_chosen = m_highlighted;
        emit chosenChanged();
    }
    return true;
}

namespace WebMenuPlacement {

namespace {

// The 12 points are the gap of 6 that origin() leaves beside the anchor and another 6 up to the
// edge of the visible area.
double roomBelow(const QRectF& anchor, const QRectF& visible) { return visible.bottom() - anchor.bottom() - 12; }
double roomAbove(const QRectF& anchor, const QRectF& visible) { return anchor.top() - visible.top() - 12; }

} // namespace

double maxHeight(const QRectF& anchor, const QRectF& visible)
{
    // Takes the roomier side, but at least 120 even if neither side has that much. For an anchor
    // from 700 to 730 in an area from 0 to 800, there is 58 below and 688 above, so the limit is
    // 688.
    return std::max(120.0, std::max(roomBelow(anchor, visible), roomAbove(anchor, visible)));
}

QPointF origin(const QRectF& anchor, const QRectF& visible, const QSizeF& size, Edge edge)
{
    double x = edge == Edge::trailing ? anchor.right() - size.width() : anchor.left();
    double y = anchor.bottom() + 6;
    const double below = roomBelow(anchor, visible);
    const double above = roomAbove(anchor, visible);
    // Goes above only if the menu does not fit below and there is more room above. With the anchor
    // from 700 to 730 in that area, a menu 300 high starts at 700 - 6 - 300 = 394.
    if (size.height() > below && above > below)
        y = anchor.top() - 6 - size.height();
    x = std::max(x, visible.left() + 6);
    // The right edge is applied last, so it wins over the left one when the menu is wider than the
    // area.
    x = std::min(x, visible.right() - size.width() - 6);
    return {x, y};
}

} // namespace WebMenuPlacement

const WebMenuContext* WebMenuContext::of(const QWidget* widget)
{
    // The search starts with the widget itself and stops at the nearest surface. The returned
    // pointer refers to a member of that surface and is valid only as long as the surface lives.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const auto* surface = qobject_cast<const WebMenuSurface*>(w))
            return &surface->context();
    return nullptr;
}

bool inWebMenu(const QWidget* widget)
{
    return WebMenuContext::of(widget) != nullptr;
}

WebMenuColumn::WebMenuColumn(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(2);
    m_layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
}

void WebMenuColumn::add(QWidget* item)
{
    item->setParent(this);
    m_layout->addWidget(item);
}

WebMenuSurface::WebMenuSurface(std::optional<double> width, std::optional<double> maxHeight, WebMenuContext context,
    QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_maxHeight(maxHeight)
    , m_context(std::move(context))
    , m_scroll(new QScrollArea(this))
    , m_column(new WebMenuColumn)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(m_column);
    // The scroll area, its viewport and the column leave their backgrounds unfilled so that the
    // glass drawn in paintEvent shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    if (m_context.keyboard) {
        connect(m_context.keyboard, &WebMenuKeyboard::highlightedChanged, this, [this] {
            const auto id = m_context.keyboard->highlighted();
            // Only a highlight that the arrow keys moved scrolls its row into view.
            if (!m_context.keyboard->takeKeyMove() || !id)
                return;
            // Rows are recognised by their webMenuRowId property, which has to hold the same id
            // that the keyboard knows.
            for (auto* child : m_column->findChildren<QWidget*>())
                if (child->property("webMenuRowId").toUuid() == *id) {
                    m_scroll->ensureWidgetVisible(child, 0, 0);
                    break;
                }
        });
    }
}

double WebMenuSurface::widthFor(std::optional<double> fixed, double ideal)
{
    // A fixed width is taken as it is; the minimum and maximum apply only to a width derived from
    // the content.
    if (fixed)
        return *fixed;
    return std::clamp(ideal, minimumWidth, maximumWidth);
}

// Has to run after the column is filled, since the size comes from the items, and before the panel
// is sized around the surface.
void WebMenuSurface::fit()
{
    m_column->adjustSize();
    const QSize ideal = m_column->sizeHint();
    const double width = widthFor(m_width, ideal.width());
    const int w = qRound(width);
    // The width is settled first because wrapped text needs more height in a narrower column.
    const int contentHeight = m_column->layout()->hasHeightForWidth() ? m_column->layout()->totalHeightForWidth(w)
                                                                       : ideal.height();
    const double limit = m_maxHeight.value_or(std::numeric_limits<double>::max());
    // Content above the limit is cut to it and scrolls: 900 points with a limit of 688 give a
    // surface 688 high.
    const int h = static_cast<int>(std::min<double>(contentHeight, limit));
    m_column->setMinimumWidth(0);
    m_column->setMaximumWidth(w);
    setFixedSize(w, h);
}

void WebMenuSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintGlassSurface(painter, QRectF(rect()), 16, true, 0.5);
}

WebMenuPanel::WebMenuPanel(WebMenuSurface* surface, WebMenuKeyboard* keyboard, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_surface(surface)
    , m_keyboard(keyboard)
    , m_onCancel(std::move(onCancel))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("webMenuPanel"));
    // The keyboard arrives without a parent, so the panel takes ownership and both end together.
    keyboard->setParent(this);
    auto* layout = new QVBoxLayout(this);
    // The margin gives the shadow room inside the window, which would otherwise clip it.
    layout->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    layout->addWidget(surface);
    auto* shadow = new QGraphicsDropShadowEffect(surface);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 60));
    surface->setGraphicsEffect(shadow);
    setFocusPolicy(Qt::StrongFocus);
}

WebMenuPanel::~WebMenuPanel()
{
    // Deleting a panel that is still shown does not reach this class's hideEvent, so the filter is
    // removed here as well.
    if (m_filtering)
        qApp->removeEventFilter(this);
}

bool WebMenuPanel::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Escape is tested ahead of the modifiers and the keyboard, so it cancels in any combination.
    if (key == Qt::Key_Escape) {
        if (m_onCancel)
            m_onCancel();
        return true;
    }
    if (!m_keyboard)
        return false;
    // Combinations with these modifiers are left to shortcuts; Shift alone does not prevent a key
    // from working.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (key) {
    case Qt::Key_Down: m_keyboard->move(1); return true;
    case Qt::Key_Up: m_keyboard->move(-1); return true;
    case Qt::Key_Return:
    // A false result, as when no row is highlighted, lets the key go on to the focused widget.
    case Qt::Key_Enter: return m_keyboard->choose();
    case Qt::Key_Space: {
        const QWidget* focus = QApplication::focusWidget();
        // In a text field Space has to type a character, not choose a row.
        if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
            || qobject_cast<const QPlainTextEdit*>(focus))
            return false;
        return m_keyboard->choose();
    }
    default: return false;
    }
}

bool WebMenuPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The filter sits on the whole application, so keys meant for other windows are passed on
        // untouched.
        if (widget && widget->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (handleKey(key->key(), key->modifiers()))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WebMenuPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
}

void WebMenuPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    // Sent for every hide. The presenter disconnects before it hides the panel itself, so it hears
    // only of hides that began elsewhere.
    emit closedByPlatform();
}

WebMenuPresenter::WebMenuPresenter(QObject* parent, Supabase::Clock* clock)
    : QObject(parent)
    , m_clock(clock ? clock : Supabase::Clock::system())
{
}

WebMenuPresenter::~WebMenuPresenter()
{
    if (m_panel) {
        // Disconnected first so that signals sent during the deletion do not call into a presenter
        // that is being destroyed.
        m_panel->disconnect(this);
        delete m_panel.data();
    }
}

void WebMenuPresenter::toggle(WebMenuPlacement::Edge edge, std::optional<double> width, const WebMenuContent& content)
{
    if (m_panel) {
        close();
        return;
    }
    // A click on the label while the menu is open first closes it by taking
    // the pointer from the panel; the press that follows must not reopen it.
    if (m_closedAt && m_clock->monotonic() - *m_closedAt <= std::chrono::milliseconds(reopenGuardMs))
        return;
    open(edge, width, content);
}

void WebMenuPresenter::open(WebMenuPlacement::Edge edge, std::optional<double> width, const WebMenuContent& content)
{
    // Without a visible anchor there is nothing to place the menu against, and an existing panel
    // must not be replaced; in these cases no signal is sent.
    if (!m_anchor || !m_anchor->window() || !m_anchor->isVisible() || m_panel)
        return;
    const QRectF anchor(QPointF(m_anchor->mapToGlobal(QPoint(0, 0))), QSizeF(m_anchor->size()));
    QScreen* screen = m_anchor->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double huge = 1e9;
    // Without any screen, a huge area centred on zero keeps the placement from limiting or
    // flipping the menu.
    const QRectF visible = screen ? QRectF(screen->availableGeometry()) : QRectF(-huge / 2, -huge / 2, huge, huge);

    auto* keyboard = new WebMenuKeyboard;
    // The callbacks can be called after the presenter is gone; the guarded pointer is then null
    // and they do nothing.
    QPointer<WebMenuPresenter> self(this);
    WebMenuContext context {keyboard, [self] {
                                if (self)
                                    self->close();
                            }};
    auto* surface = new WebMenuSurface(width, WebMenuPlacement::maxHeight(anchor, visible), context);
    content(*surface->column());
    surface->fit();
    auto* panel = new WebMenuPanel(surface, keyboard, [self] {
        if (self)
            self->close();
    }, m_anchor->window());
    panel->adjustSize();
    const QPointF origin = WebMenuPlacement::origin(anchor, visible, QSizeF(surface->size()), edge);
    // The origin was computed for the surface alone, so the panel moves up and left by the margin
    // to put the surface exactly there.
    panel->move(origin.toPoint() - QPoint(WebMenuPanel::shadowMargin, WebMenuPanel::shadowMargin));
    connect(panel, &WebMenuPanel::closedByPlatform, this, &WebMenuPresenter::close);
    m_panel = panel;
    panel->show();
    panel->activateWindow();
    panel->setFocus();
    m_open = true;
    emit openChanged(true);
}

void WebMenuPresenter::close()
{
    if (!m_panel)
        return;
    WebMenuPanel* panel = m_panel;
    // Cleared before anything else happens, so a nested call during the hide or from a listener
    // returns at the top.
    m_panel = nullptr;
    m_open = false;
    // Starts the interval in which toggle() ignores the click that closed the menu.
    m_closedAt = m_clock->monotonic();
    panel->disconnect(this);
    panel->hide();
    // Deletion waits for the event loop because this can be called from within the panel's own key
    // or hide handling.
    panel->deleteLater();
    emit openChanged(false);
}

WebMenu::WebMenu(QAbstractButton* label, WebMenuContent content, WebMenuPlacement::Edge edge, std::optional<double> width,
    QWidget* parent, Supabase::Clock* clock)
    : QWidget(parent)
    , m_label(label)
    , m_content(std::move(content))
    , m_edge(edge)
    , m_width(width)
    , m_presenter(new WebMenuPresenter(this, clock))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setParent(this);
    layout->addWidget(label);
    m_presenter->setAnchor(label);
    connect(label, &QAbstractButton::clicked, this, [this] { m_presenter->toggle(m_edge, m_width, m_content); });
    connect(m_presenter, &WebMenuPresenter::openChanged, this, [this](bool open) {
        // Kept as a property on the label, so its own drawing code can look up whether the menu is
        // open.
        m_label->setProperty("webMenuOpen", open);
        emit openChanged(open);
    });
}

WebMenu::~WebMenu()
{
    // Closing emits openChanged, whose handler touches the label, so it has to happen while the
    // child widgets still exist.
    m_presenter->close();
}

bool WebMenu::isOpen() const
{
    return m_presenter->isOpen();
}

void WebMenu::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The panel is a window of its own and would otherwise stay on screen after its label has
    // gone.
    m_presenter->close();
}
