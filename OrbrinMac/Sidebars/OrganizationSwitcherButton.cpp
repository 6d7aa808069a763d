#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"

#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"

#include <QMenu>

OrganizationSwitcherButton::OrganizationSwitcherButton(OrganizationSwitcherModel model, const QString& organizationName,
                                                       QWidget* parent)
    : QToolButton(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("sidebar.organization"));
    setAccessibleName(L10n::Nav::clients());
    setAccessibleDescription(organizationName);
    setText(organizationName);
    setAutoRaise(true);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(Font::scaledWeight(TextStyle::title3, QFont::DemiBold));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::chevronDown, false, 16, Colors::named(u"InkMuted")));
    setLayoutDirection(Qt::RightToLeft);
    setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(this);
    m_menu->setLayoutDirection(Qt::LeftToRight);
    connect(m_menu, &QMenu::aboutToShow, this, &OrganizationSwitcherButton::organizationMenu);
    setMenu(m_menu);
    organizationMenu();
}

QMenu* OrganizationSwitcherButton::organizationMenu()
{
    m_menu->clear();
    m_menu->addSection(L10n::Nav::clients());
    for (const auto& entry : m_model.entries()) {
        QAction* action = m_menu->addAction((entry.client ? QStringLiteral("    ") : QString()) + entry.organization.name);
        action->setCheckable(true);
        action->setChecked(entry.current);
        action->setObjectName(QStringLiteral("sidebar.organization.") + entry.organization.id);
        const QString id = entry.organization.id;
        connect(action, &QAction::triggered, this, [this, id] { m_model.switchTo(id); });
    }
    return m_menu;
}
