#include "OrbrinMac/Sidebars/AccountBar.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/SettingsShell.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"
#include "OrbrinMac/Design/Avatars.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

QIcon menuIcon(OrbrinIcon::Name name)
{
    return QIcon(OrbrinIcon::pixmap(name, false, 16, Colors::named(u"Ink")));
}

// A round icon button of the sidebar.
QToolButton* circleButton(const QString& objectName, OrbrinIcon::Name icon, const QString& label,
                          const QString& help, QWidget* parent)
{
    auto* button = new SidebarCircleButton(icon, 36, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setToolTip(help);
    return button;
}

} // namespace

std::optional<QString> AccountBar::displayName(const Account& account)
{
    if (account.profile.fullName)
        return account.profile.fullName;
    return account.email;
}

AccountBar::AccountBar(const Workplace& workplace, SidebarSession* session, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.me"));
    const Account& account = workplace.account;
    const auto name = displayName(account);
    const QString shown = name.value_or(QStringLiteral("—"));
    std::optional<QUrl> picture;
    if (workplace.backend)
        picture = account.profile.avatarURL(workplace.backend->config().supabaseURL);

    setFixedHeight(44 + 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8 + 6, 8, 8 + 4, 8);
    row->setSpacing(2);

    m_account = new QToolButton(this);
    m_account->setObjectName(QStringLiteral("sidebar.account"));
    m_account->setAccessibleName(shown);
    m_account->setAutoRaise(true);
    m_account->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_account->setPopupMode(QToolButton::InstantPopup);
    m_account->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    auto* face = new QHBoxLayout(m_account);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(8);
    auto* avatar = new AvatarView(name, account.profile.avatarColor, 32, picture, m_account);
    avatar->setObjectName(QStringLiteral("sidebar.account.avatar"));
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(avatar);
    auto* label = new QLabel(shown, m_account);
    label->setObjectName(QStringLiteral("sidebar.account.name"));
    label->setFont(Font::scaled(TextStyle::title3));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, Colors::named(u"Ink"));
    label->setPalette(ink);
    face->addWidget(label, 1);
    row->addWidget(m_account, 1);

    m_menu = new QMenu(m_account);
    if (account.email) {
        QAction* email = m_menu->addAction(*account.email);
        email->setObjectName(QStringLiteral("sidebar.account.email"));
        email->setEnabled(false);
    }
    const struct {
        SettingsTab tab;
        QString text;
        OrbrinIcon::Name icon;
    } panes[] {
        {SettingsTab::profile, L10n::SettingsShell::Pages::profile(), OrbrinIcon::Name::user},
        {SettingsTab::appearance, L10n::App::Mac::vzhled(), OrbrinIcon::Name::palette},
        {SettingsTab::notifications, L10n::App::Mac::oznameni(), OrbrinIcon::Name::bell},
        {SettingsTab::security, L10n::App::Mac::prihlaseniAZabezpeceni(), OrbrinIcon::Name::shieldCheck},
    };
    for (const auto& pane : panes) {
        QAction* action = m_menu->addAction(menuIcon(pane.icon), pane.text);
        action->setObjectName(QStringLiteral("sidebar.account.") + EnumText::raw(pane.tab));
        const SettingsTab tab = pane.tab;
        connect(action, &QAction::triggered, this, [this, tab] { openPane(tab); });
    }
    m_menu->addSeparator();
    QAction* signOut = m_menu->addAction(menuIcon(OrbrinIcon::Name::logOut), L10n::Auth::signOut());
    signOut->setObjectName(QStringLiteral("sidebar.account.signOut"));
    signOut->setEnabled(session != nullptr);
    connect(signOut, &QAction::triggered, this, [session] {
        if (session)
            session->signOut();
    });
    m_account->setMenu(m_menu);

    m_members = circleButton(QStringLiteral("sidebar.members"), OrbrinIcon::Name::users, L10n::Nav::members(),
                             L10n::Nav::members(), this);
    connect(m_members, &QToolButton::clicked, this, [this] {
        OrgSettingsRequest::shared().request(OrgSettingsSection::members);
        emit openOrgSettingsRequested();
    });
    row->addWidget(m_members);
    m_settings = circleButton(QStringLiteral("sidebar.settings"), OrbrinIcon::Name::settings, L10n::Shell::settings(),
                              L10n::App::Mac::nastaveni(), this);
    connect(m_settings, &QToolButton::clicked, this, &AccountBar::openSettingsRequested);
    row->addWidget(m_settings);
}

void AccountBar::openPane(SettingsTab tab)
{
    SettingsRequest::shared().history().open(tab);
    emit openSettingsRequested();
}

void AccountBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -8), 12, 12);
    painter.fillPath(path, Colors::named(u"FillHover"));
}
