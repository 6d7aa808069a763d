#pragma once

#include "OrbrinKit/Sidebars/OrganizationSwitcherModel.h"

#include <QToolButton>

class QMenu;

// The organisation's name at the top of the sidebar; its menu lists the
// account's organisations and switches between them.
class OrganizationSwitcherButton final : public QToolButton {
    Q_OBJECT

public:
    OrganizationSwitcherButton(OrganizationSwitcherModel model, const QString& organizationName, QWidget* parent = nullptr);

    // Rebuilds and returns the organisation menu.
    QMenu* organizationMenu();

private:
    OrganizationSwitcherModel m_model;
    QMenu* m_menu = nullptr;
};
