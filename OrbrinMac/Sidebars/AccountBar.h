#pragma once

#include "OrbrinKit/AppSettings/SettingsRequest.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QWidget>

class QAbstractButton;
class QToolButton;
class SidebarSession;
class WebMenu;
class WebMenuColumn;

// The bar at the bottom of the sidebar: the signed-in person with the
// account menu (e-mail, settings panes, sign-out), a button to the
// organisation's members and one to the app settings.
class AccountBar final : public QWidget {
    Q_OBJECT

public:
    AccountBar(const Workplace& workplace, SidebarSession* session, QWidget* parent = nullptr);

    // The full name, else the e-mail, else none.
    static std::optional<QString> displayName(const Account& account);

    // The face of the account menu: avatar and name.
    QAbstractButton* face() const { return m_face; }
    WebMenu* menu() const { return m_menu; }
    QToolButton* membersButton() const { return m_members; }
    QToolButton* settingsButton() const { return m_settings; }

signals:
    // The app settings window should come up (its pane is in SettingsRequest).
    void openSettingsRequested();
    // The organisation settings window should come up (its pane is in OrgSettingsRequest).
    void openOrgSettingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill(WebMenuColumn& column);
    void openPane(SettingsTab tab);

    std::optional<QString> m_email;
    SidebarSession* m_session = nullptr;
    QAbstractButton* m_face = nullptr;
    WebMenu* m_menu = nullptr;
    QToolButton* m_members = nullptr;
    QToolButton* m_settings = nullptr;
};
