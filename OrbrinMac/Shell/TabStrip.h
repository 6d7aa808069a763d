#pragma once

#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The text and icon a tab shows for its current place: a space's own name
// when the account has the space, else the place's title.
struct TabLook {
    QString title;
    QString icon;
    bool operator==(const TabLook&) const = default;
};
TabLook tabLook(const Destination& place, const std::optional<Account>& account);

// One tab: its place's icon and title, a close button when it can be closed,
// and a context menu with new and close.
class TabButton final : public QWidget {
    Q_OBJECT

public:
    TabButton(Navigator& navigator, const BrowserTab& tab, const TabLook& look, bool chosen, bool closable,
              QWidget* parent = nullptr);

    QToolButton* label() const { return m_label; }
    QToolButton* closeButton() const { return m_close; }
    bool chosen() const { return m_chosen; }
    // The context menu's actions: new tab with this place, close.
    QList<QAction*> menuActions() const { return m_menuActions; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateClose();

    Navigator& m_navigator;
    QUuid m_id;
    bool m_chosen;
    bool m_closable;
    bool m_hovering = false;
    QToolButton* m_label;
    QToolButton* m_close;
    QList<QAction*> m_menuActions;
};

// The row of tabs above the page, with the new-tab button.
class TabStrip final : public QWidget {
    Q_OBJECT

public:
    TabStrip(const ShellContext& context, QWidget* parent = nullptr);

    QList<TabButton*> buttons() const { return m_buttons; }
    QToolButton* newTabButton() const { return m_newTab; }

private:
    void rebuild();

    ShellContext m_context;
    QHBoxLayout* m_row;
    QList<TabButton*> m_buttons;
    QToolButton* m_newTab;
    QList<BrowserTab> m_shownTabs;
    QUuid m_shownCurrent;
};
