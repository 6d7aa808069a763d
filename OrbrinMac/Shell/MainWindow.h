#pragma once

#include "OrbrinMac/Shell/SearchPanel.h"
#include "OrbrinMac/Shell/ShellContext.h"

#include <QPointer>
#include <QWidget>

class DetailColumn;
class NewSpaceSheet;
class NavigatorSidebarNavigation;
class ShellSidebarSession;
class SidebarView;
class QLabel;
class QSettings;

class ShellToolbar;

// The signed-in organisation's window content: toolbar, sidebar area and the
// detail column. On start for an organisation it brings that organisation's
// stored tabs back, then runs a request that waited for sign-in.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* sidebarHiddenKey = "orbrin.sidebarHidden";

    MainWindow(const ShellContext& context, QSettings* defaults, QWidget* parent = nullptr);
    ~MainWindow() override;

    ShellToolbar* toolbar() const { return m_toolbar; }
    DetailColumn* detail() const { return m_detail; }
    QWidget* sidebar() const { return m_sidebar; }
    SearchPanel* searchPanel() const { return m_searchPanel; }
    QWidget* staleBanner() const { return m_staleBanner; }
    bool sidebarShown() const;
    void setSidebarShown(bool shown);

signals:
    void sidebarShownChanged(bool shown);

private:
    void mountSidebar(const Account& account, const Organization& organization);

    void bindOrganization();
    void followRequests();
    void updateBanner();
    void refreshBadges(bool force);
    // The new-space sheet for the organisation; the new space opens once
    // the account lists it.
    void openNewSpaceSheet();

    ShellContext m_context;
    QSettings* m_defaults;
    ShellToolbar* m_toolbar;
    QWidget* m_sidebar;
    QLabel* m_orgName;
    // The real sidebar once an organisation with a backend is bound.
    SidebarView* m_sidebarView = nullptr;
    std::unique_ptr<NavigatorSidebarNavigation> m_sidebarNavigation;
    std::unique_ptr<ShellSidebarSession> m_sidebarSession;
    DetailColumn* m_detail;
    QWidget* m_staleBanner;
    QLabel* m_staleText;
    QPointer<SearchPanel> m_searchPanel;
    QPointer<NewSpaceSheet> m_newSpaceSheet;
    std::optional<QString> m_boundOrg;
    int m_seenRefreshes = 0;
};
