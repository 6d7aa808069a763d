#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace Supabase {
class Clock;
}

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;
class WebMenuPanel;
class WebMenuColumn;

// The keyboard state of one opening of a popup menu: the rows register here,
// the arrow keys move the shared highlight and Return chooses.
class WebMenuKeyboard final : public QObject {
    Q_OBJECT
public:
    struct RowEntry {
        double top;
        bool enabled;
    };

    using QObject::QObject;

    std::optional<QUuid> highlighted() const { return m_highlighted; }
    void setHighlighted(std::optional<QUuid> id);
    std::optional<QUuid> chosen() const { return m_chosen; }

    // Set when an arrow key moved the highlight; read and cleared by the surface.
    bool takeKeyMove();

    void setRow(const QUuid& id, double top, bool enabled);
    void setRowEnabled(const QUuid& id, bool enabled);
    void removeRow(const QUuid& id);
    const QHash<QUuid, RowEntry>& rows() const { return m_rows; }

    // Moves the highlight over the enabled rows, wrapping at both ends.
    void move(int delta);
    // Marks the highlighted enabled row as chosen; false when there is none.
    bool choose();

signals:
    void highlightedChanged();
    void chosenChanged();

private:
    std::optional<QUuid> m_highlighted;
    std::optional<QUuid> m_chosen;
    bool m_keyMove = false;
    QHash<QUuid, RowEntry> m_rows;
};

// Where a menu opens against its label, in screen coordinates (y downward).
namespace WebMenuPlacement {

enum class Edge { leading, trailing };

// The greatest height of the menu's scrolling area: the larger room, at least 120.
double maxHeight(const QRectF& anchor, const QRectF& visible);
// The top-left corner of a menu of `size`.
QPointF origin(const QRectF& anchor, const QRectF& visible, const QSizeF& size, Edge edge);

} // namespace WebMenuPlacement

// Everything the content of an open menu reaches: the column it fills, the
// keyboard model and the dismiss action.
struct WebMenuContext {
    WebMenuKeyboard* keyboard = nullptr;
    std::function<void()> dismiss;

    // The context of the menu that holds `widget`; none outside a popup menu.
    static const WebMenuContext* of(const QWidget* widget);
};

// Whether `widget` sits on a popup menu's surface.
bool inWebMenu(const QWidget* widget);

// The column of a menu's content: children span its width, 2 points apart.
class WebMenuColumn final : public QWidget {
    Q_OBJECT
public:
    explicit WebMenuColumn(QWidget* parent = nullptr);
    void add(QWidget* item);
    void addLayoutItem(QWidget* item) { add(item); }
    QVBoxLayout* layoutColumn() const { return m_layout; }

private:
    QVBoxLayout* m_layout;
};

using WebMenuContent = std::function<void(WebMenuColumn& column)>;

// The surface of an open menu: the column in a scroll area of at most
// `maxHeight`, on a strong glass surface of radius 16.
class WebMenuSurface final : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumWidth = 224;
    static constexpr double maximumWidth = 320;

    WebMenuSurface(std::optional<double> width, std::optional<double> maxHeight, WebMenuContext context,
        QWidget* parent = nullptr);

    WebMenuColumn* column() const { return m_column; }
    const WebMenuContext& context() const { return m_context; }
    // Measures the content once filled: width and height of the surface.
    void fit();
    QScrollArea* scrollArea() const { return m_scroll; }

    // The surface's width for a content of `ideal` width.
    static double widthFor(std::optional<double> fixed, double ideal);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> m_width;
    std::optional<double> m_maxHeight;
    WebMenuContext m_context;
    QScrollArea* m_scroll;
    WebMenuColumn* m_column;
};

// Opens and closes a menu's panel against its anchor.
class WebMenuPresenter final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 reopenGuardMs = 300;

    explicit WebMenuPresenter(QObject* parent = nullptr, Supabase::Clock* clock = nullptr);
    ~WebMenuPresenter() override;

    bool isOpen() const { return m_open; }
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }
    WebMenuPanel* panel() const { return m_panel; }

    void toggle(WebMenuPlacement::Edge edge, std::optional<double> width, const WebMenuContent& content);
    void open(WebMenuPlacement::Edge edge, std::optional<double> width, const WebMenuContent& content);
    void close();

signals:
    void openChanged(bool open);

private:
    Supabase::Clock* m_clock;
    QPointer<QWidget> m_anchor;
    QPointer<WebMenuPanel> m_panel;
    bool m_open = false;
    std::optional<std::chrono::milliseconds> m_closedAt;
};

// The borderless popup window of an open menu, with its key handling.
class WebMenuPanel final : public QWidget {
    Q_OBJECT
public:
    WebMenuPanel(WebMenuSurface* surface, WebMenuKeyboard* keyboard, std::function<void()> onCancel, QWidget* parent);
    ~WebMenuPanel() override;

    WebMenuSurface* surface() const { return m_surface; }
    WebMenuKeyboard* keyboard() const { return m_keyboard; }
    // Margin around the surface that holds its shadow.
    static constexpr int shadowMargin = 12;

    // Handles one key press as the menu does; true when it was consumed.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void closedByPlatform();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    WebMenuSurface* m_surface;
    QPointer<WebMenuKeyboard> m_keyboard;
    std::function<void()> m_onCancel;
    bool m_filtering = false;
};

// A label button that opens a popup menu under (or above) itself.
class WebMenu final : public QWidget {
    Q_OBJECT
public:
    WebMenu(QAbstractButton* label, WebMenuContent content, WebMenuPlacement::Edge edge = WebMenuPlacement::Edge::leading,
        std::optional<double> width = std::nullopt, QWidget* parent = nullptr, Supabase::Clock* clock = nullptr);
    ~WebMenu() override;

    WebMenuPresenter* presenter() const { return m_presenter; }
    QAbstractButton* label() const { return m_label; }
    bool isOpen() const;

signals:
    // The open state after every change; writing nothing back opens nothing.
    void openChanged(bool open);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QAbstractButton* m_label;
    WebMenuContent m_content;
    WebMenuPlacement::Edge m_edge;
    std::optional<double> m_width;
    WebMenuPresenter* m_presenter;
};
