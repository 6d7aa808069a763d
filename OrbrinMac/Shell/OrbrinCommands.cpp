/*
 * Fills the menu bar and maps its entries to calls on the navigator, the app state, the session or
 * a window hook. Fixed entries go through add, which records them in m_actions under an object
 * name; refresh finds them there and sets enabled state, ticks and titles. The places and the
 * organisation menu depend on the account, so a session change rebuilds both before refresh runs,
 * while a navigator change runs refresh alone. The sidebar's state is read through a hook that
 * sends no signal, so a change there needs a call to refresh from outside.
 */
#include "OrbrinMac/Shell/OrbrinCommands.h"

#include "OrbrinCore/Localisation/L10n/ActivityFeed.h"
#include "OrbrinCore/Localisation/L10n/AgentConsent.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/Navigation.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinCore/Navigation/DestinationTitles.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/OrgSettings/OrgSettingsRequest.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Shell/SearchPlaces.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinMac/Shell/SceneWindows.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

// Navigator and app must not be null and must outlive the actions, since many handlers capture
// them by reference. Session and windows may be null and are tested where they are used; so are
// the hooks.
OrbrinCommands::OrbrinCommands(const ShellContext& context, QMenuBar* menuBar, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_hooks(std::move(hooks))
{
    Navigator& nav = *m_context.navigator;
    AppState& app = *m_context.app;
    using P = PlatformAction::Page;

    QMenu* file = menuBar->addMenu(QStringLiteral("Soubor"));
    // On the agent page the same entry and shortcut start a new chat instead of a task; refresh
    // changes the title to match.
    add(file, "file.newTask", L10n::ActivityFeed::taskCreated(), QKeySequence(Qt::CTRL | Qt::Key_N), [&app, &nav] {
        if (nav.currentDestination() == Destination(Destination::Kind::agent))
            nav.requestNewAgentChat();
        else
            app.perform(PlatformAction::newTask());
    });
    add(file, "file.newTab", L10n::App::Mac::novyPanel(), QKeySequence(Qt::CTRL | Qt::Key_T),
        [&app, &nav] {
            app.bringForward();
            nav.openTab(Destination::Kind::home);
        });
    add(file, "file.closeTab", L10n::App::Mac::zavritPanel(), QKeySequence(Qt::CTRL | Qt::Key_W),
        [&nav] { nav.closeTab(nav.currentTab()); });
    add(file, "file.closeWindow", L10n::App::Mac::zavritOkno(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), [this] {
        if (m_hooks.closeWindow)
            m_hooks.closeWindow();
    });
    add(file, "file.reopenTab", L10n::App::Mac::znovuOtevritZavrenyPanel(),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), [&nav] { nav.reopenClosedTab(); });
    file->addSeparator();
    add(file, "file.copyLink", L10n::Navigation::copyLink(), {}, [&app] {
        const auto url = app.webURL();
        if (!url)
            return;
        // The clipboard takes ownership of the data. It carries the link both as a URL and as
        // text, so that plain text fields can paste it too.
        auto* data = new QMimeData;
        data->setUrls({*url});
        data->setText(url->toString(QUrl::FullyEncoded));
        QGuiApplication::clipboard()->setMimeData(data);
    });
    add(file, "file.openInBrowser", L10n::App::Mac::otevritVProhlizeci(), {}, [&app] {
        if (const auto url = app.webURL())
            QDesktopServices::openUrl(*url);
    });
    file->addSeparator();
    add(file, "file.settings", L10n::App::Mac::nastaveni(), QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] {
        if (m_context.windows)
            m_context.windows->openSettings();
    });
    add(file, "file.quit", QStringLiteral("Ukončit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (m_hooks.quit)
            m_hooks.quit();
    });

    QMenu* edit = menuBar->addMenu(QStringLiteral("Úpravy"));
    add(edit, "edit.search", L10n::App::Mac::hledatUkolyAProstory(), QKeySequence(Qt::CTRL | Qt::Key_K),
        [&app] { app.perform(PlatformAction::page(P::search)); });

    QMenu* view = menuBar->addMenu(QStringLiteral("Zobrazení"));
    // Flips what the hook reports, not the tick, which Qt has already toggled by the time this
    // runs. An unknown state counts as shown, so the request would be to hide; refresh disables
    // the entry in that case.
    QAction* sidebar = add(view, "view.sidebar", L10n::App::Mac::bocniPanel(),
                           QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S), [this] {
                               if (!m_hooks.sidebarShown || !m_hooks.setSidebarShown)
                                   return;
                               const auto shown = m_hooks.sidebarShown();
                               m_hooks.setSidebarShown(!shown.value_or(true));
                           });
    sidebar->setCheckable(true);
    view->addSeparator();
    m_view = view;
    // This separator marks the end of the places: rebuildPlaces inserts before it, so the entries
    // added below stay underneath.
    m_placesEnd = view->addSeparator();
    QAction* assistant = add(view, "view.assistant", L10n::App::Mac::asistent(),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J),
                             [&app, &nav] { app.showAssistant(!nav.assistantShown()); });
    assistant->setCheckable(true);
    add(view, "view.inspector", L10n::App::Mac::zobrazitNeboSkrytInspektor(),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), [&nav] { nav.toggleInspector(); });
    add(view, "view.refresh", L10n::Shell::refresh(), QKeySequence(Qt::CTRL | Qt::Key_R), [&nav] { nav.refresh(); });

    QMenu* go = menuBar->addMenu(QStringLiteral("Přejít"));
    add(go, "go.back", L10n::AgentConsent::back(), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [&nav] { nav.back(); });
    add(go, "go.forward", L10n::App::Mac::vpred(), QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
        [&nav] { nav.forward(); });
    go->addSeparator();
    add(go, "go.inbox", L10n::Shell::inbox(), {}, [&app] { app.perform(PlatformAction::page(P::inbox)); });
    add(go, "go.search", L10n::Shell::searchPlaceholder(), {}, [&app] { app.perform(PlatformAction::page(P::search)); });

    m_organizations = menuBar->addMenu(QStringLiteral("Organizace"));

    QMenu* window = menuBar->addMenu(QStringLiteral("Okno"));
    // Qt reports Shift+Tab as Key_Backtab, so the shortcut is written with that key and not with
    // Key_Tab.
    add(window, "window.previousTab", L10n::App::Mac::zobrazitPredchoziPanel(),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [&nav] { nav.selectAdjacentTab(-1); });
    add(window, "window.nextTab", L10n::App::Mac::zobrazitDalsiPanel(), QKeySequence(Qt::CTRL | Qt::Key_Tab),
        [&nav] { nav.selectAdjacentTab(1); });

    QMenu* help = menuBar->addMenu(QStringLiteral("Nápověda"));
    auto helpLink = [this](const char* path) {
        // Works on a copy of the base address: the configured app URL, or the public host when no
        // configuration is loaded.
        QUrl base = m_context.app->config() ? m_context.app->config()->appURL
                                            : QUrl(QStringLiteral("https://") + OrbrinConfig::publicWebHost());
        QString p = base.path();
        // The slash keeps a base path intact: /app gives /app/faq, and an empty path gives /faq.
        if (!p.endsWith(QLatin1Char('/')))
            p += QLatin1Char('/');
        base.setPath(p + QLatin1String(path));
        QDesktopServices::openUrl(base);
    };
    add(help, "help.faq", L10n::App::Mac::napovedaOrbrin(), {}, [helpLink] { helpLink("faq"); });
    add(help, "help.changelog", L10n::App::Mac::coJeNoveho(), {}, [helpLink] { helpLink("changelog"); });

    connect(m_context.navigator, &Navigator::changed, this, &OrbrinCommands::refresh);
    if (m_context.session)
        connect(m_context.session, &ShellSession::changed, this, [this] {
            rebuildOrganizations();
            rebuildPlaces();
            refresh();
        });
    // The rebuilds come first because refresh sets the enabled state of the new place actions,
    // which start out enabled even when nobody is signed in.
    rebuildOrganizations();
    rebuildPlaces();
    refresh();
}

QList<Destination> OrbrinCommands::shortcutDestinations(const Organization* organization, const Account* account)
{
    QList<Destination> list = organization && account ? SearchPlaces::withCatalogue(*organization, *account)
                                                       : SearchPlaces::head();
    // Nine, as the shortcuts use the digits 1 to 9. A shorter list comes back whole.
    return list.mid(0, 9);
}

// Replaces the place entries for the current account and organisation. The caller must run refresh
// afterwards to set their enabled state.
void OrbrinCommands::rebuildPlaces()
{
    for (QAction* a : std::as_const(m_placeActions)) {
        // The pointer leaves m_actions before the delete, or refresh and action would read a
        // destroyed object. Deleting the action also takes it out of the menu.
        m_actions.removeOne(a);
        delete a;
    }
    m_placeActions.clear();
    ShellSession* session = m_context.session;
    const auto account = session ? session->account() : std::nullopt;
    const auto organization = session ? session->organization() : std::nullopt;
    const QList<Destination> places =
        shortcutDestinations(organization ? &*organization : nullptr, account ? &*account : nullptr);
    for (qsizetype i = 0; i < places.size(); ++i) {
        // A copy for the handler below, because the list is gone when the entry is used.
        const Destination place = places[i];
        auto* a = new QAction(DestinationTitles::title(place), m_view);
        // Names and shortcuts count from 1: the place at index 0 is view.place.1 with Ctrl+1.
        // refresh recognises the entries by this prefix.
        a->setObjectName(QStringLiteral("view.place.%1").arg(i + 1));
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(i + 1)));
        a->setShortcutContext(Qt::ApplicationShortcut);
        connect(a, &QAction::triggered, this, [this, place] {
            m_context.app->bringForward();
            m_context.navigator->go(place);
        });
        // Each new entry goes directly before the separator, and so after the previous one, which
        // keeps the list's order.
        m_view->insertAction(m_placesEnd, a);
        m_actions.append(a);
        m_placeActions.append(a);
    }
}

// Creates an entry and records it in m_actions. The name has to be unique, as action returns the
// first match, and refresh relies on it. An empty key sequence leaves the entry without a
// shortcut.
QAction* OrbrinCommands::add(QMenu* menu, const QString& name, const QString& title, const QKeySequence& keys,
                             std::function<void()> run)
{
    auto* action = menu->addAction(title);
    action->setObjectName(name);
    action->setShortcut(keys);
    // Application-wide, so the shortcut also works while another window of the program has the
    // focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    m_actions.append(action);
    return action;
}

// Searches only what add and rebuildPlaces recorded. Entries of the organisation menu are not in
// the list, so asking for organization.settings gives null.
QAction* OrbrinCommands::action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool OrbrinCommands::signedIn() const
{
    return m_context.app && m_context.app->isSignedIn();
}

void OrbrinCommands::refresh()
{
    const Navigator& nav = *m_context.navigator;
    const bool in = signedIn();
    for (QAction* a : std::as_const(m_actions)) {
        const QString name = a->objectName();
        // These need nothing but a signed-in user. Entries with further conditions are set one by
        // one below, and those in neither group, such as file.quit and the help links, stay
        // enabled.
        if (name.startsWith(QLatin1String("view.place.")) || name == QLatin1String("file.newTask")
            || name == QLatin1String("file.newTab") || name == QLatin1String("edit.search")
            || name == QLatin1String("view.refresh") || name == QLatin1String("go.inbox")
            || name == QLatin1String("go.search") || name == QLatin1String("view.assistant")
            || name == QLatin1String("view.inspector"))
            a->setEnabled(in);
    }
    // The result is used without a null test here and below, so renaming an entry in the
    // constructor means renaming it here as well.
    action("file.newTask")->setText(nav.currentDestination() == Destination(Destination::Kind::agent)
                                        ? L10n::App::Mac::AgentChat::newChat()
                                        : L10n::ActivityFeed::taskCreated());
    // The last tab cannot be closed from the menu: with one tab the entry is off, with two it is
    // on.
    action("file.closeTab")->setEnabled(in && nav.tabs().size() >= 2);
    action("file.reopenTab")->setEnabled(in && !nav.closedTabs().isEmpty());
    action("go.back")->setEnabled(in && nav.canGoBack());
    action("go.forward")->setEnabled(in && nav.canGoForward());
    const bool severalTabs = nav.tabs().size() >= 2;
    action("window.previousTab")->setEnabled(in && severalTabs);
    action("window.nextTab")->setEnabled(in && severalTabs);
    // The link entries depend on whether the current place has a web address, not on the sign-in
    // directly.
    const bool hasAddress = m_context.app && m_context.app->webURL().has_value();
    action("file.copyLink")->setEnabled(hasAddress);
    action("file.openInBrowser")->setEnabled(hasAddress);
    action("view.assistant")->setChecked(nav.assistantShown());
    // No hook and a hook that returns nothing mean the same: there is no sidebar, so the entry is
    // disabled and its tick falls back to on.
    const auto sidebar = m_hooks.sidebarShown ? m_hooks.sidebarShown() : std::nullopt;
    action("view.sidebar")->setEnabled(sidebar.has_value());
    action("view.sidebar")->setChecked(sidebar.value_or(true));
}

void OrbrinCommands::rebuildOrganizations()
{
    // clear deletes the actions this menu owns. They are kept out of m_actions, where their
    // pointers would dangle after it, and therefore get their enabled state here and not in
    // refresh.
    m_organizations->clear();
    ShellSession* session = m_context.session;
    const auto account = session ? session->account() : std::nullopt;
    const auto current = session ? session->currentOrgId() : std::nullopt;
    // A choice makes sense from two organisations on. Otherwise a disabled entry merely shows the
    // current name, or ORBRIN when there is none.
    if (account && account->orgs.size() >= 2) {
        auto* group = new QActionGroup(m_organizations);
        for (const Organization& org : account->orgs) {
            QAction* a = m_organizations->addAction(org.name);
            a->setCheckable(true);
            a->setChecked(current == org.id);
            group->addAction(a);
            // Captures the id alone, because org belongs to a local copy of the account. The
            // organisation is looked up again on use, and nothing happens if the account no longer
            // lists it or it is already the current one.
            connect(a, &QAction::triggered, this, [this, id = org.id] {
                ShellSession* s = m_context.session;
                const auto acc = s->account();
                const auto chosen = acc ? acc->org(id) : std::nullopt;
                if (!chosen || s->currentOrgId() == id)
                    return;
                s->chooseOrganization(*chosen);
                m_context.navigator->switchOrganization();
            });
        }
    } else {
        const auto org = session ? session->organization() : std::nullopt;
        m_organizations->addAction(org ? org->name : QStringLiteral("ORBRIN"))->setEnabled(false);
    }
    m_organizations->addSeparator();
    QAction* settings = m_organizations->addAction(L10n::App::Mac::nastaveniOrganizace());
    settings->setObjectName(QStringLiteral("organization.settings"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Comma));
    settings->setShortcutContext(Qt::ApplicationShortcut);
    settings->setEnabled(signedIn());
    connect(settings, &QAction::triggered, this, [this] {
        // The section is requested before the window opens, so that the request is already in
        // place by then.
        OrgSettingsRequest::shared().request(OrgSettingsSection::organization);
        if (m_context.windows)
            m_context.windows->openOrgSettings();
    });
    QAction* create = m_organizations->addAction(L10n::App::Mac::novaOrganizace());
    create->setEnabled(signedIn());
    connect(create, &QAction::triggered, this, [this] {
        // The sheet is only asked for through the navigator, so the window is brought forward
        // first; joining by invitation works the same way.
        m_context.app->bringForward();
        m_context.navigator->setOrganizationSheet(OrganizationSheet::create);
    });
    QAction* join = m_organizations->addAction(L10n::App::Mac::prijmoutPozvanku());
    join->setEnabled(signedIn());
    connect(join, &QAction::triggered, this, [this] {
        m_context.app->bringForward();
        m_context.navigator->setOrganizationSheet(OrganizationSheet::join);
    });
    m_organizations->addSeparator();
    QAction* signOut = m_organizations->addAction(L10n::Auth::signOut());
    signOut->setObjectName(QStringLiteral("organization.signOut"));
    signOut->setEnabled(signedIn());
    connect(signOut, &QAction::triggered, this, [this] {
        if (m_context.session)
            m_context.session->signOut();
    });
}
