#pragma once

#include "OrbrinKit/AppSettings/SettingsRequest.h"
#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace Supabase {
class Clock;
}

class WebMenu;
class WebMenuButton;
class WebMenuColumn;

// The face of the switcher: the organisation's tile and name and a chevron
// on a rounded fill that deepens under the pointer and while the menu is open.
class OrganizationSwitcherFace final : public QAbstractButton {
    Q_OBJECT

public:
    OrganizationSwitcherFace(const Workplace& workplace, QWidget* parent = nullptr);

    bool isHovering() const { return m_hovering; }
    void setMenuOpen(bool open);
    // The colour name of the fill behind the face.
    QString fillName() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovering = false;
    bool m_open = false;
};

// The organisation switcher at the top of the sidebar: names the
// organisation of the window and opens the organisation menu (who is signed
// in, the organisations and their clients, a new organisation, settings
// panes and sign-out).
class OrganizationSwitcherButton final : public QWidget {
    Q_OBJECT

public:
    static constexpr double menuWidth = 288;

    // `clock` times the menu's reopen guard; the real clock when left out.
    OrganizationSwitcherButton(const Workplace& workplace, SidebarSession* session, SidebarNavigation* navigation,
                               QWidget* parent = nullptr, Supabase::Clock* clock = nullptr);

    OrganizationSwitcherModel* model() const { return m_model; }
    OrganizationSwitcherFace* face() const { return m_face; }
    WebMenu* menu() const { return m_menu; }

signals:
    // The app settings window should come up (its pane is in SettingsRequest).
    void openSettingsRequested();

private:
    void fill(WebMenuColumn& column);
    void openPane(SettingsTab tab);
    void refreshSubtitles();

    OrganizationSwitcherModel* m_model = nullptr;
    OrganizationSwitcherFace* m_face = nullptr;
    WebMenu* m_menu = nullptr;
    // The organisation rows of the open menu with their entries.
    QList<std::pair<OrganizationSwitcherModel::Entry, QPointer<WebMenuButton>>> m_rows;
};
