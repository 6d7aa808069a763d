#pragma once

#include "OrbrinMac/Shell/ShellContext.h"

#include <QToolBar>

#include <functional>

class QAction;

// The main window's toolbar: sidebar, back and forward, new task or event,
// search. Its items follow the current place.
class ShellToolbar final : public QToolBar {
    Q_OBJECT

public:
    ShellToolbar(const ShellContext& context, std::function<bool()> sidebarShown, std::function<void()> showSidebar,
                 QWidget* parent = nullptr);

    QAction* showSidebarAction() const { return m_showSidebar; }
    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* newAction() const { return m_new; }
    QAction* searchAction() const { return m_search; }

    void refresh();

private:
    ShellContext m_context;
    std::function<bool()> m_sidebarShown;
    QAction* m_showSidebar;
    QAction* m_back;
    QAction* m_forward;
    QAction* m_new;
    QAction* m_search;
};
