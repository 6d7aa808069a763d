/*
 * Builds the toolbar's actions and keeps them in line with the navigator. An action only forwards
 * to the navigator, the app or a callback; the resulting state comes back through the navigator's
 * change signal, which runs refresh(). The sidebar's state is read through a callback and not
 * watched, so a change to it shows here only at the next refresh(). The context must hold a
 * navigator from the start, as the constructor connects to it and reads it.
 */
#include "OrbrinMac/Shell/ShellToolbar.h"

#include "OrbrinCore/Localisation/L10n/AgentConsent.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QAction>

namespace {

QIcon icon(OrbrinIcon::Name name)
{
    return QIcon(OrbrinIcon::pixmap(name, false, 18, QColor(QStringLiteral("#3a3a3c")), 2.0));
}

} // namespace

ShellToolbar::ShellToolbar(const ShellContext& context, std::function<bool()> sidebarShown,
                           std::function<void()> showSidebar, QWidget* parent)
    : QToolBar(parent)
    , m_context(context)
    , m_sidebarShown(std::move(sidebarShown))
{
    setObjectName(QStringLiteral("shell.toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_showSidebar = addAction(icon(OrbrinIcon::Name::sidebar), L10n::App::Mac::bocniPanel());
    m_showSidebar->setObjectName(QStringLiteral("shell.showSidebar"));
    m_showSidebar->setToolTip(L10n::App::Mac::bocniPanel());
    // The callback is moved into the lambda and not kept as a member, since only this action uses
    // it.
    connect(m_showSidebar, &QAction::triggered, this, [showSidebar = std::move(showSidebar)] { showSidebar(); });

    m_back = addAction(icon(OrbrinIcon::Name::chevronLeft), L10n::AgentConsent::back());
    m_back->setObjectName(QStringLiteral("shell.back"));
    m_back->setToolTip(QStringLiteral("Zpět (Ctrl+[)"));
    connect(m_back, &QAction::triggered, this, [this] { m_context.navigator->back(); });
    m_forward = addAction(icon(OrbrinIcon::Name::chevronRight), L10n::App::Mac::vpred());
    m_forward->setObjectName(QStringLiteral("shell.forward"));
    m_forward->setToolTip(QStringLiteral("Vpřed (Ctrl+])"));
    connect(m_forward, &QAction::triggered, this, [this] { m_context.navigator->forward(); });

    // The expanding spacer takes up the free width and pushes the actions added after it to the
    // far end.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(spacer);

    // Created without text, because refresh() sets the text, tooltip and object name to suit the
    // current place.
    m_new = addAction(icon(OrbrinIcon::Name::plus), QString());
    // The place is read at the click and not when connecting, so one action serves both cases: an
    // event on the calendar, a task elsewhere.
    connect(m_new, &QAction::triggered, this, [this] {
        Navigator& navigator = *m_context.navigator;
        if (navigator.currentDestination() == Destination(Destination::Kind::calendar))
            navigator.requestNewEvent();
        else
            m_context.app->perform(PlatformAction::newTask());
    });
    m_search = addAction(icon(OrbrinIcon::Name::search), L10n::Shell::search());
    m_search->setObjectName(QStringLiteral("shell.search"));
    m_search->setToolTip(L10n::App::Mac::hledatUkolyProstoryAMista2());
    connect(m_search, &QAction::triggered, this, [this] { m_context.navigator->setSearching(true); });

    connect(m_context.navigator, &Navigator::changed, this, &ShellToolbar::refresh);
    // Must come after the actions are created, since refresh() uses their pointers.
    refresh();
}

void ShellToolbar::refresh()
{
    const Navigator& navigator = *m_context.navigator;
    const Destination& here = navigator.currentDestination();
    // The action brings back a hidden sidebar, so it is visible exactly when the sidebar isn't.
    m_showSidebar->setVisible(!m_sidebarShown());
    m_back->setEnabled(navigator.canGoBack());
    m_forward->setEnabled(navigator.canGoForward());
    using K = Destination::Kind;
    const bool calendar = here == Destination(K::calendar);
    m_new->setVisible(here != Destination(K::inbox) && here != Destination(K::chat) && here != Destination(K::agent));
    m_new->setText(calendar ? QStringLiteral("Nová událost") : QStringLiteral("Nový úkol"));
    m_new->setToolTip(calendar ? L10n::App::Mac::novaSchuzka() : L10n::App::Mac::novyUkolN());
    // The object name changes with the place, so a lookup by name must expect either one; the
    // action itself stays the same object.
    m_new->setObjectName(calendar ? QStringLiteral("shell.newEvent") : QStringLiteral("shell.newTask"));
}
