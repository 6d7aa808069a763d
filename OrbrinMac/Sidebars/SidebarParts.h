#pragma once

#include "OrbrinKit/AppSettings/SettingsRequest.h"
#include "OrbrinKit/Sidebars/SidebarPlace.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Sidebars/SidebarRow.h"

#include <QToolButton>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QLabel;
class WebMenuColumn;
class QLineEdit;
class QVBoxLayout;

// A titled block of rows; the head folds it or opens a page.
class SidebarGroup : public QWidget {
    Q_OBJECT

public:
    // `foldable`: the head toggles folding; otherwise it is a caption unless `opens`.
    SidebarGroup(const QString& title, bool foldable, bool folded, bool opens, QWidget* parent = nullptr);

    void addRow(QWidget* row);
    void setAccessory(QWidget* accessory);
    bool folded() const { return m_folded; }
    QWidget* content() const { return m_content; }
    QToolButton* head() const { return m_head; }

signals:
    void foldedChanged(bool folded);
    void opened();

private:
    QToolButton* m_head = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_headBar = nullptr;
    bool m_foldable = false;
    bool m_opens = false;
    bool m_folded = false;
};

// The search field: Return submits, Escape empties and leaves.
class SidebarSearchField : public QWidget {
    Q_OBJECT

public:
    explicit SidebarSearchField(QWidget* parent = nullptr);

    void setSearch(const SidebarSearch& search);
    void setPrompt(const QString& prompt);
    QLineEdit* edit() const { return m_edit; }
    QToolButton* clearButton() const { return m_clear; }
    // "FillCurrent" while the field has focus, "FillHover" otherwise.
    QString fill() const;

signals:
    void queryEdited(const QString& query);
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateClear();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_clear = nullptr;
};

// A row with a left chevron that goes back.
class SidebarBackRow : public QWidget {
    Q_OBJECT

public:
    SidebarBackRow(const QString& title, const QString& accessibility, QWidget* parent = nullptr);

    // Minimum height 36 comfortable, 30 compact.
    void setDensity(InterfaceDensity density);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A round icon button of the sidebar: "Ink" while hovered, "InkMuted"
// otherwise, on a circle of "FillCurrent" while pressed and "FillHover"
// while hovered.
class SidebarCircleButton final : public QToolButton {
    Q_OBJECT

public:
    SidebarCircleButton(OrbrinIcon::Name icon, int size, QWidget* parent = nullptr);

    bool hovering() const { return m_hovering; }
    // The circle's fill now; empty for none.
    QString fill() const;

protected:
    bool hitButton(const QPoint& position) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    OrbrinIcon::Name m_icon;
    bool m_hovering = false;
};

// A muted line for a group without rows.
QWidget* sidebarEmpty(const QString& text, QWidget* parent = nullptr);

// Popup-menu rows that open panes of the app settings window, in the given
// order, each with its text and icon; named `namePrefix` + the pane.
void addSettingsPaneRows(WebMenuColumn& column, std::initializer_list<SettingsTab> tabs, const QString& namePrefix,
                         const std::function<void(SettingsTab)>& open);
