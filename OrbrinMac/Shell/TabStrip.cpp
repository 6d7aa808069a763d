/*
 * Shows the navigator's tabs as a row of buttons and sends clicks back to it. A click calls
 * selectTab, closeTab or openTab on the Navigator; the strip listens to its changed signal and
 * replaces the row in rebuild. A button therefore takes its look, chosen and closable state once,
 * in its constructor, and only the hover state changes later. The context must hold a navigator,
 * while its session may be missing.
 */
#include "OrbrinMac/Shell/TabStrip.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

namespace {

constexpr int tabHeight = 40;
constexpr int tabMaximumWidth = 240;

QIcon iconFor(const QString& raw, bool filled)
{
    const auto name = OrbrinIcon::nameFromRaw(raw).value_or(OrbrinIcon::Name::folder);
    return QIcon(OrbrinIcon::pixmap(name, filled, 20, QColor(QStringLiteral("#3a3a3c")), 2.0));
}

} // namespace

TabLook tabLook(const Destination& place, const std::optional<Account>& account)
{
    // Without an account, or when the account has no such space, the title comes from
    // DestinationTitles; the icon is the folder either way.
    if (place.kind == Destination::Kind::space) {
        const auto space = account ? account->space(place.id()) : std::nullopt;
        return {space ? space->name : DestinationTitles::title(place), QStringLiteral("folder")};
    }
    return {DestinationTitles::title(place), DestinationTitles::icon(place)};
}

TabButton::TabButton(Navigator& navigator, const BrowserTab& tab, const TabLook& look, bool chosen, bool closable,
                     QWidget* parent)
    : QWidget(parent)
    , m_navigator(navigator)
    , m_id(tab.id)
    , m_chosen(chosen)
    , m_closable(closable)
    , m_label(new QToolButton(this))
    , m_close(new QToolButton(this))
{
    setFixedHeight(tabHeight);
    setMaximumWidth(tabMaximumWidth);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_label->setText(look.title);
    m_label->setIcon(iconFor(look.icon, chosen));
    m_label->setIconSize(QSize(20, 20));
    m_label->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_label->setAutoRaise(true);
    m_label->setCheckable(true);
    m_label->setChecked(chosen);
    m_label->setAccessibleName(look.title);
    QFont font = m_label->font();
    font.setWeight(chosen ? QFont::Medium : QFont::Normal);
    m_label->setFont(font);
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // A click flips a checkable button before clicked is emitted, so the chosen tab would lose its
    // mark. The mark goes back to m_chosen first and moves only when the strip makes new buttons.
    connect(m_label, &QToolButton::clicked, this, [this] {
        m_label->setChecked(m_chosen);
        m_navigator.selectTab(m_id);
    });
    row->addWidget(m_label);

    m_close->setObjectName(QStringLiteral("shell.tab.close"));
    m_close->setIcon(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::x, false, 16, QColor(QStringLiteral("#8e8e93")), 2.0)));
    m_close->setAutoRaise(true);
    m_close->setFixedSize(28, 28);
    m_close->setToolTip(L10n::App::Mac::zavritPanel());
    m_close->setAccessibleName(L10n::App::Mac::zavritPanel());
    connect(m_close, &QToolButton::clicked, this, [this] { m_navigator.closeTab(m_id); });
    row->addWidget(m_close);

    auto* newTab = new QAction(L10n::App::Mac::novyPanel(), this);
    // The button keeps only the id, so the place is read when the action runs; a tab that is gone
    // opens nothing. The return leaves the loop before it walks on through a list that openTab may
    // have changed.
    connect(newTab, &QAction::triggered, this, [this] {
        for (const BrowserTab& t : m_navigator.tabs())
            if (t.id == m_id) {
                m_navigator.openTab(t.current(), m_id);
                return;
            }
    });
    auto* close = new QAction(L10n::App::Mac::zavritPanel(), this);
    close->setEnabled(closable);
    connect(close, &QAction::triggered, this, [this] {
        if (m_closable)
            m_navigator.closeTab(m_id);
    });
    m_menuActions = {newTab, close};
    updateClose();
}

void TabButton::updateClose()
{
    // With two tabs the chosen one shows its close button at once, the other only under the
    // pointer; a single tab shows none. A hidden button takes no room in the layout.
    m_close->setVisible(m_closable && (m_chosen || m_hovering));
}

void TabButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    updateClose();
    QWidget::enterEvent(event);
}

void TabButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    updateClose();
    QWidget::leaveEvent(event);
}

void TabButton::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addActions(m_menuActions);
    menu.exec(event->globalPos());
}

TabStrip::TabStrip(const ShellContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_newTab(new QToolButton(this))
{
    setObjectName(QStringLiteral("shell.tabs"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content fills the visible width, where the stretch at its end keeps the tabs to the
    // left, and grows wider when the tabs need more.
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(L10n::App::Mac::panely());
    scroll->setFixedHeight(tabHeight + 4);
    auto* content = new QWidget(scroll);
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_newTab->setObjectName(QStringLiteral("shell.newTab"));
    m_newTab->setIcon(QIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::plus, false, 16, QColor(QStringLiteral("#3a3a3c")), 2.0)));
    m_newTab->setAutoRaise(true);
    m_newTab->setFixedSize(40, 40);
    m_newTab->setToolTip(L10n::App::Mac::novyPanel());
    m_newTab->setAccessibleName(L10n::App::Mac::novyPanel());
    connect(m_newTab, &QToolButton::clicked, this, [this] { m_context.navigator->openTab(Destination::Kind::home); });
    m_row->addWidget(m_newTab);
    m_row->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    connect(m_context.navigator, &Navigator::changed, this, &TabStrip::rebuild);
    rebuild();
}

void TabStrip::rebuild()
{
    const Navigator& navigator = *m_context.navigator;
    // A signal that changes neither the tabs nor the current one keeps the buttons and their hover
    // state. The empty test lets the first call through.
    if (!m_buttons.isEmpty() && navigator.tabs() == m_shownTabs && navigator.currentTab() == m_shownCurrent)
        return;
    m_shownTabs = navigator.tabs();
    m_shownCurrent = navigator.currentTab();
    // A click in a button can lead here while its handler still runs, so the old buttons are
    // deleted later, from the event loop. Clearing the list at once keeps them out of buttons().
    for (TabButton* button : std::as_const(m_buttons))
        button->deleteLater();
    m_buttons.clear();
    const auto account = m_context.session ? m_context.session->account() : std::nullopt;
    const QUuid current = navigator.current().id;
    const bool closable = navigator.tabs().size() > 1;
    for (qsizetype i = 0; i < navigator.tabs().size(); ++i) {
        const BrowserTab& tab = navigator.tabs()[i];
        auto* button = new TabButton(*m_context.navigator, tab, tabLook(tab.current(), account), tab.id == current,
                                     closable, m_row->parentWidget());
        button->setObjectName(QStringLiteral("shell.tab.%1").arg(i));
        // Inserting from index 0 keeps the new-tab button and the stretch last. With old a and b
        // still waiting for deletion, new c and d give c, d, a, b, then the new-tab button.
        m_row->insertWidget(static_cast<int>(i), button);
        m_buttons.append(button);
    }
}
