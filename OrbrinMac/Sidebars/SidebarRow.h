#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Sidebars/SidebarDragPayload.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMimeData;
class QToolButton;
class OrbrinIconView;
class QSettings;

// The person's row density, stored under "orbrin.density".
enum class InterfaceDensity { comfortable, compact };

constexpr auto enumTexts(InterfaceDensity)
{
    return std::to_array<EnumEntry<InterfaceDensity>>(
        {{InterfaceDensity::comfortable, "comfortable"}, {InterfaceDensity::compact, "compact"}});
}

inline constexpr const char* interfaceDensityKey = "orbrin.density";
// The stored density; no defaults, no value or an unknown text is `comfortable`.
InterfaceDensity storedInterfaceDensity(const QSettings* defaults);
enum class SidebarMark { unread, caution };

// Minimum row height: 36 comfortable; 30 compact, 28 for nested rows.
int sidebarRowHeight(InterfaceDensity density, int depth);
// The count of a row: nothing below 1, "99+" from 100.
QString sidebarCountText(int count);
// The nominal row height a drop position is measured against.
int sidebarDropHeight(InterfaceDensity density);
// The fill behind a row: the current row, else the hover fill ("FillCurrent"
// under increased contrast); empty for none.
QString sidebarRowFill(bool selected, bool hovering, bool increasedContrast);

// One sidebar row: icon, title, count or mark, indentation by depth, an
// optional expand control; optionally a drag source and drop target.
class SidebarRow : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString title {};
        QString icon {};  // raw icon name
        int count = 0;
        std::optional<SidebarMark> mark {};
        int depth = 0;
        std::optional<bool> expanded {};
        bool disclosure = false;
        bool quiet = false;
        bool selected = false;
        QString identifier {};
        InterfaceDensity density = InterfaceDensity::comfortable;
        // An icon of its own colour, filled or not whatever the selection.
        std::optional<QColor> iconColor {};
        std::optional<bool> iconFilled {};
        // Makes the widget drawn in place of the icon (a space's tile).
        std::function<QWidget*()> leading {};
    };
    using DropAction = std::function<bool(const SidebarDragPayload&, SidebarDropPlace)>;

    explicit SidebarRow(Options options, QWidget* parent = nullptr);

    const Options& options() const { return m_options; }
    bool isSelected() const { return m_options.selected; }
    QString countText() const;
    bool markShown() const { return m_options.mark.has_value(); }
    QToolButton* expandButton() const { return m_expand; }
    QString iconAsset() const;

    // Makes the row draggable with `payload` and a drop target for its list.
    void setReorder(SidebarDragPayload payload, bool canHold, DropAction drop);
    bool reorderable() const { return m_payload.has_value(); }
    bool targeted() const { return m_targeted; }
    // The drop rule: the first payload text of the row's list, not the row itself.
    bool handleDrop(const QMimeData& mime, double y);
    // The drag data of the row.
    QMimeData* dragData() const;

signals:
    void clicked();
    void expandToggled(bool expanded);
    void menuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Options m_options;
    QLabel* m_title = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_expand = nullptr;
    bool m_hovering = false;
    bool m_targeted = false;
    std::optional<QPoint> m_pressAt;
    std::optional<SidebarDragPayload> m_payload;
    bool m_canHold = false;
    DropAction m_drop;
};
