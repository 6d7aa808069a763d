/*
 * Paints the rounded bar that holds the account menu's face and two round buttons. The constructor
 * reads name, e-mail and picture from the workplace once, so a bar already built does not follow
 * later changes of the account. The menu gets its content from fill through a callback. Choices
 * that need a window only announce it with a signal; the bar opens no window itself, and sign-out
 * goes straight to the session.
 */
#include "OrbrinMac/Sidebars/AccountBar.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"
#include "OrbrinMac/Design/Avatars.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// The face of the account menu: no chrome of its own, the whole rectangle
// takes the click.
class AccountMenuFace final : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    // QAbstractButton leaves painting pure virtual, so an override is needed even though the
    // avatar and the label draw all there is.
    void paintEvent(QPaintEvent*) override { }
};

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
    // The test is for a missing name, not for its content: a full name that is present wins over
    // the e-mail.
    if (account.profile.fullName)
        return account.profile.fullName;
    return account.email;
}

AccountBar::AccountBar(const Workplace& workplace, SidebarSession* session, QWidget* parent)
    : QWidget(parent)
    , m_email(workplace.account.email)
    , m_session(session)
{
    setObjectName(QStringLiteral("sidebar.me"));
    const Account& account = workplace.account;
    const auto name = displayName(account);
    const QString shown = name.value_or(QStringLiteral("—"));
    std::optional<QUrl> picture;
    // The picture's address is built on the backend's base URL, so without a backend the avatar
    // gets no picture.
    if (workplace.backend)
        picture = account.profile.avatarURL(workplace.backend->config().supabaseURL);

    // The row is 44 high with the 8 pixel margins above and below, 60 in all. The side margins add
    // 6 and 4 to the same 8, which paintEvent leaves free around the fill; change them together.
    setFixedHeight(44 + 16);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8 + 6, 8, 8 + 4, 8);
    row->setSpacing(2);

    m_face = new AccountMenuFace;
    m_face->setObjectName(QStringLiteral("sidebar.account"));
    m_face->setAccessibleName(shown);
    m_face->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* face = new QHBoxLayout(m_face);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(8);
    auto* avatar = new AvatarView(name, account.profile.avatarColor, 32, picture, m_face);
    avatar->setObjectName(QStringLiteral("sidebar.account.avatar"));
    // The avatar and the label let the mouse through, so a press on either lands on the face that
    // opens the menu.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(avatar);
    auto* label = new QLabel(shown, m_face);
    label->setObjectName(QStringLiteral("sidebar.account.name"));
    // A name that contains markup is shown as typed; by default QLabel would guess the format.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::scaled(TextStyle::title3));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, Colors::named(u"Ink"));
    label->setPalette(ink);
    face->addWidget(label);
    face->addStretch(1);

    m_menu = new WebMenu(m_face, [this](WebMenuColumn& column) { fill(column); }, WebMenuPlacement::Edge::leading,
                         std::nullopt, this);
    m_menu->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(m_menu, 1);

    m_members = circleButton(QStringLiteral("sidebar.members"), OrbrinIcon::Name::users, L10n::Nav::members(),
                             L10n::Nav::members(), this);
    connect(m_members, &QToolButton::clicked, this, [this] {
        // The section is stored before the signal, because directly connected slots run inside the
        // emit and may read it there.
        OrgSettingsRequest::shared().request(OrgSettingsSection::members);
        emit openOrgSettingsRequested();
    });
    row->addWidget(m_members);
    m_settings = circleButton(QStringLiteral("sidebar.settings"), OrbrinIcon::Name::settings, L10n::Shell::settings(),
                              L10n::App::Mac::nastaveni(), this);
    // This button picks no pane, unlike openPane, so SettingsRequest keeps what it holds.
    connect(m_settings, &QToolButton::clicked, this, &AccountBar::openSettingsRequested);
    row->addWidget(m_settings);
}

void AccountBar::fill(WebMenuColumn& column)
{
    if (m_email) {
        QLabel* email = WebMenuItems::caption(*m_email);
        email->setObjectName(QStringLiteral("sidebar.account.email"));
        column.add(email);
    }
    addSettingsPaneRows(column, {SettingsTab::profile, SettingsTab::appearance, SettingsTab::notifications,
                                 SettingsTab::security},
                        QStringLiteral("sidebar.account."), [this](SettingsTab tab) { openPane(tab); });
    QWidget* divider = WebMenuItems::divider(&column);
    divider->setObjectName(QStringLiteral("sidebar.account.divider"));
    column.add(divider);
    // The callback holds the session pointer itself and does not need the bar. The bar does not
    // own the session, which must outlive the row; without one the row is disabled.
    SidebarSession* session = m_session;
    auto* signOut = WebMenuRow::plain(L10n::Auth::signOut(), OrbrinIcon::Name::logOut, [session] {
        if (session)
            session->signOut();
    });
    signOut->setObjectName(QStringLiteral("sidebar.account.signOut"));
    signOut->setEnabled(session != nullptr);
    column.add(signOut);
}

void AccountBar::openPane(SettingsTab tab)
{
    // The pane goes into the shared history first, so that a slot run by the signal already finds
    // it.
    SettingsRequest::shared().history().open(tab);
    emit openSettingsRequested();
}

void AccountBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A bar of 300 by 60 gets a fill of 284 by 44, which lines up with the row's upper and lower
    // margins.
    path.addRoundedRect(QRectF(rect()).adjusted(8, 8, -8, -8), 12, 12);
    painter.fillPath(path, Colors::named(u"FillHover"));
}
