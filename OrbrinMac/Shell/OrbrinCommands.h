#pragma once

#include "OrbrinCore/Navigation/Destination.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QKeySequence>

#include <QList>
#include <QObject>

#include <functional>

struct Account;
struct Organization;
class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

// The menu bar of the main window: tabs, history, places, panels,
// organisations, links and help, with their keyboard shortcuts (Ctrl where
// the platform of origin has Command).
class OrbrinCommands final : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // Whether the sidebar is shown, and showing or hiding it; absent when
        // the window has no sidebar.
        std::function<std::optional<bool>()> sidebarShown;
        std::function<void(bool)> setSidebarShown;
        std::function<void()> closeWindow;
        std::function<void()> quit;
    };

    OrbrinCommands(const ShellContext& context, QMenuBar* menuBar, Hooks hooks, QObject* parent = nullptr);

    // The action with this object name ("file.closeTab", "go.back" ...).
    QAction* action(const QString& name) const;
    // The places behind Ctrl+1 to Ctrl+9: the fixed head, then the
    // organisation's catalogue (the head alone without an organisation).
    static QList<Destination> shortcutDestinations(const Organization* organization, const Account* account);

    void refresh();

private:
    QAction* add(QMenu* menu, const QString& name, const QString& title, const QKeySequence& keys,
                 std::function<void()> run);
    void rebuildOrganizations();
    void rebuildPlaces();
    bool signedIn() const;

    ShellContext m_context;
    Hooks m_hooks;
    QList<QAction*> m_actions;
    QMenu* m_organizations = nullptr;
    QMenu* m_view = nullptr;
    QAction* m_placesEnd = nullptr;
    QList<QAction*> m_placeActions;
};
