/*
 * Shows the current organisation on a rounded button and opens a menu to switch, create, set up or
 * sign out. OrganizationSwitcherModel supplies the entries and carries out the choices, except for
 * the settings panes, which go through SettingsRequest and a signal. The menu's openChanged signal
 * ties the parts together: it sets the face's fill, tells the model, and drops the row list on
 * closing. While rows are listed, membersChanged renews their subtitles in place.
 */
#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Nav.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/DesignTheme.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Design/WebMenu.h"
#include "OrbrinMac/Design/WebMenuItems.h"
#include "OrbrinMac/Sidebars/OrganizationTiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

QUrl supabaseURL(const Workplace& workplace)
{
    // Without a backend the tiles get an empty URL.
    return workplace.backend ? workplace.backend->config().supabaseURL : QUrl();
}

} // namespace

// ---- face

OrganizationSwitcherFace::OrganizationSwitcherFace(const Workplace& workplace, QWidget* parent) : QAbstractButton(parent)
{
    const QString name = workplace.org.name;
    setObjectName(QStringLiteral("sidebar.organization"));
    // The button's own text is never painted, since paintEvent draws only the fill; the visible
    // name is the label below.
    setText(name);
    setAccessibleName(L10n::Nav::clients());
    setAccessibleDescription(name);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(8);
    auto* tile = new OrgTile(workplace.org, supabaseURL(workplace), 28, this);
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(tile);
    auto* label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("sidebar.organization.name"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(Font::scaledWeight(TextStyle::title3, QFont::DemiBold));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setMinimumWidth(0);
    // The name's width does not count in the layout, so a long one is cut off and cannot push the
    // chevron out or widen the sidebar.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, Colors::named(u"Ink"));
    label->setPalette(ink);
    row->addWidget(label, 1);
    auto* chevron = new OrbrinIconView(OrbrinIcon::Name::chevronDown, 16, false, this);
    chevron->setColorName(QStringLiteral("InkMuted"));
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    // paintEvent looks the fill colour up by name at each run, so a repaint is enough to bring it
    // in line with a new theme.
    connect(&DesignTheme::shared(), &DesignTheme::changed, this, qOverload<>(&QWidget::update));
}

void OrganizationSwitcherFace::setMenuOpen(bool open)
{
    m_open = open;
    update();
}

QString OrganizationSwitcherFace::fillName() const
{
    // The open state counts apart from hovering, because the pointer leaves the face for the menu:
    // not hovering but open still gives FillCurrent.
    return m_hovering || m_open ? QStringLiteral("FillCurrent") : QStringLiteral("FillHover");
}

QSize OrganizationSwitcherFace::sizeHint() const
{
    // The width comes from the layout; the height of 48 matches the minimum set in the constructor
    // and, with the fixed vertical policy, is the height the layout gives.
    return {QAbstractButton::sizeHint().width(), 48};
}

void OrganizationSwitcherFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Colors::named(fillName()));
}

void OrganizationSwitcherFace::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void OrganizationSwitcherFace::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

// ---- switcher

OrganizationSwitcherButton::OrganizationSwitcherButton(const Workplace& workplace, SidebarSession* session,
                                                       SidebarNavigation* navigation, QWidget* parent,
                                                       Supabase::Clock* clock)
    : QWidget(parent)
    , m_model(new OrganizationSwitcherModel(workplace, session, navigation, this))
    , m_face(new OrganizationSwitcherFace(workplace))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_menu = new WebMenu(m_face, [this](WebMenuColumn& column) { fill(column); }, WebMenuPlacement::Edge::leading,
                         menuWidth, this, clock);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_menu);
    connect(m_menu, &WebMenu::openChanged, this, [this](bool open) {
        m_face->setMenuOpen(open);
        // The rows belong to a menu that is closing, so they are forgotten before the model is
        // told; a membersChanged raised during that call then finds nothing to update.
        if (!open)
            m_rows.clear();
        // setOpen returns a task whose end needs no answer, hence the empty callback. New
        // subtitles arrive through membersChanged.
        QCoro::connect(m_model->setOpen(open), this, [] { });
    });
    connect(m_model, &OrganizationSwitcherModel::membersChanged, this, &OrganizationSwitcherButton::refreshSubtitles);
}

void OrganizationSwitcherButton::fill(WebMenuColumn& column)
{
    const Workplace& workplace = m_model->workplace();
    column.add(new AccountHead(workplace));
    column.add(WebMenuItems::divider(&column));
    column.add(WebMenuItems::caption(L10n::Nav::clients()));

    // A second fill without a close in between must not keep rows of the earlier column.
    m_rows.clear();
    const QUrl backend = supabaseURL(workplace);
    for (const auto& entry : m_model->entries()) {
        QWidget* tile = nullptr;
        if (OrganizationSwitcherModel::showsClientTile(entry))
            tile = new ClientTile(entry.organization);
        else
            tile = new OrgTile(entry.organization, backend, 28);
        // The id is copied because the row's callback runs long after the loop's entry is gone.
        const QString id = entry.organization.id;
        auto* row = new WebMenuButton(entry.organization.name,
                                      {.subtitle = m_model->subtitle(entry),
                                       .checked = entry.current,
                                       .tall = true,
                                       .current = entry.current,
                                       .leading = tile},
                                      [this, id] { m_model->switchTo(id); });
        // Named by id, so neither a new name nor another order changes it: the id "a1" gives
        // "sidebar.organization.a1".
        row->setObjectName(QStringLiteral("sidebar.organization.") + id);
        column.add(row);
        // The entry is kept with its row so that refreshSubtitles can ask the model about the same
        // organisation again.
        m_rows.append({entry, row});
    }

    auto* create = WebMenuRow::plain(L10n::App::Mac::novaOrganizace(), OrbrinIcon::Name::plus,
                                     [this] { m_model->createOrganization(); });
    create->setObjectName(QStringLiteral("sidebar.organizationMenu.new"));
    column.add(create);
    column.add(WebMenuItems::divider(&column));

    // The general pane is not in this list; it gets its own row below, because it carries a gear
    // and a shortcut hint.
    addSettingsPaneRows(column, {SettingsTab::appearance, SettingsTab::notifications, SettingsTab::security},
                        QStringLiteral("sidebar.organizationMenu."), [this](SettingsTab tab) { openPane(tab); });
    auto* gear = new OrbrinIconView(OrbrinIcon::Name::settings, 16, false);
    gear->setColorName(QStringLiteral("InkMuted"));
    gear->setFixedSize(16, 16);
    // The hint is only shown; the menu itself handles no shortcut.
    auto* settings = new WebMenuButton(L10n::App::Mac::Shell::settings(), {.hint = QStringLiteral("⌘,"), .leading = gear},
                                       [this] { openPane(SettingsTab::general); });
    settings->setObjectName(QStringLiteral("sidebar.organizationMenu.general"));
    column.add(settings);
    column.add(WebMenuItems::divider(&column));

    auto* signOut = WebMenuRow::plain(L10n::Auth::signOut(), OrbrinIcon::Name::logOut, [this] { m_model->signOut(); });
    signOut->setObjectName(QStringLiteral("sidebar.organizationMenu.signOut"));
    column.add(signOut);
}

void OrganizationSwitcherButton::refreshSubtitles()
{
    // Only the text of existing rows changes, so an open menu is not rebuilt under the pointer.
    // After closing the list is empty and the loop does nothing.
    for (const auto& [entry, row] : m_rows)
        if (row)
            row->setSubtitle(m_model->subtitle(entry));
}

void OrganizationSwitcherButton::openPane(SettingsTab tab)
{
    // The pane is stored before the signal, so slots that run inside the emit can already read it.
    SettingsRequest::shared().history().open(tab);
    emit openSettingsRequested();
}
