#pragma once

#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/WebMenu.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

// The fill of a menu row: always for the current choice, else under the
// highlight of an enabled row; empty for none.
QString webMenuRowFill(bool current, bool highlighted, bool enabled, bool increasedContrast);

// A row of a popup menu: registers with the menu's keyboard model, shares
// one highlight with it, and closes the menu before running its action.
// Outside a popup menu it looks the same and highlights on hover only.
class WebMenuRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit WebMenuRow(QWidget* parent = nullptr);
    ~WebMenuRow() override;

    // A plain row: an optional 16-point icon, 10 points left of the title.
    static WebMenuRow* plain(const QString& title, std::optional<OrbrinIcon::Name> icon = std::nullopt,
        std::function<void()> action = {}, bool destructive = false);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setRowHeight(double height);
    void setCurrent(bool current);
    void setDestructive(bool destructive);
    bool isDestructive() const { return m_destructive; }

    QUuid id() const { return m_id; }
    bool isHighlighted() const;
    QString currentFill() const;
    QHBoxLayout* content() const { return m_content; }
    // The colour name of the row's text.
    QString foregroundColorName() const;

    // Closes the menu, then runs the action (what a click does).
    void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void refreshColours();

private:
    WebMenuKeyboard* keyboard() const;
    void registerRow();

    QUuid m_id = QUuid::createUuid();
    std::function<void()> m_action;
    double m_height = 40;
    bool m_current = false;
    bool m_destructive = false;
    bool m_hovering = false;
    QPointer<WebMenuKeyboard> m_connected;
    QHBoxLayout* m_content;
};

// The ready-made row: leading view, title, subtitle, hint and check mark.
class WebMenuButton final : public WebMenuRow {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> subtitle = std::nullopt;
        std::optional<QString> hint = std::nullopt;
        bool checked = false;
        bool tall = false;
        bool current = false;
        bool destructive = false;
        QWidget* leading = nullptr;
    };

    WebMenuButton(const QString& title, Options options, std::function<void()> action, QWidget* parent = nullptr);

    bool isCheckedRow() const { return m_checked; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    // Replaces the text of a row built with a subtitle.
    void setSubtitle(const QString& subtitle);
    bool showsCheckMark() const { return m_check != nullptr; }

protected:
    void refreshColours() override;

private:
    bool m_checked;
    QLabel* m_title;
    QLabel* m_subtitle = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_check = nullptr;
};

namespace WebMenuItems {

// A toggle: a row with a check mark inside a popup menu (choosing it closes
// the menu, then flips the value), a platform check box elsewhere.
QWidget* toggle(const QString& title, bool isOn, std::function<void(bool)> setOn, QWidget* parent);

// Inside a popup menu: the title as a caption with the items below it in the
// same column. Elsewhere: a button that opens those items as a popup menu.
void submenu(WebMenuColumn& column, const QString& title, std::optional<OrbrinIcon::Name> icon, const WebMenuContent& content);
QWidget* submenuOutside(const QString& title, std::optional<OrbrinIcon::Name> icon, WebMenuContent content, QWidget* parent);

// A 0.5-point "Divider" rule inset 10 points inside a popup menu; the
// platform's line elsewhere.
QWidget* divider(QWidget* parent);

// A header line in medium callout, "InkMuted"; the same everywhere.
QLabel* caption(const QString& text, QWidget* parent = nullptr);

// The label of a menu that picks one value: the text and an up-down chevron.
QWidget* selectLabel(const QString& text, QWidget* parent = nullptr);

} // namespace WebMenuItems
