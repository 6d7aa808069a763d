/*
 * Lays out toolbar, offline banner, sidebar and detail column, then keeps them in step with two
 * sources. Session changes arrive queued and lead to bindOrganization, which loads the tabs and,
 * for an organisation not bound yet, mounts the sidebar, runs pending requests and refreshes the
 * badges; the same signal updates the banner. Navigator changes open or close the search panel and
 * pick up refreshes asked for by hand. The constructor runs these handlers once at its end, since
 * the state may be there before any signal.
 */
#include "OrbrinMac/Shell/MainWindow.h"

#include "OrbrinKit/Favourites/FavoritesModel.h"
#include "OrbrinKit/Shell/AppState.h"
#include "OrbrinKit/Shell/Navigator.h"
#include "OrbrinKit/Shell/ShellSession.h"
#include "OrbrinKit/Sidebars/NavigatorSidebarNavigation.h"
#include "OrbrinKit/Sidebars/ShellSidebarSession.h"
#include "OrbrinKit/Spaces/SpacesNewSpaceModel.h"
#include "OrbrinKit/Workplace/WorkChanges.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarView.h"
#include "OrbrinMac/Spaces/NewSpaceSheet.h"
#include "SupabaseClient/Clock.h"
#include "OrbrinMac/Shell/DetailColumn.h"
#include "OrbrinMac/Shell/SceneWindows.h"
#include "OrbrinMac/Shell/SearchPanel.h"
#include "OrbrinMac/Shell/ShellSkeleton.h"
#include "OrbrinMac/Shell/ShellToolbar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Opens a space created a moment ago once the account has been reloaded, so
// that the account already lists it.
QCoro::Task<> openCreatedSpace(QPointer<ShellSession> session, QPointer<Navigator> navigator, QString id)
{
    // The parameters are copies, so they live in the coroutine across the wait. Session or
    // navigator may be destroyed meanwhile, which is why the navigator is tested only after the
    // reload.
    if (session)
        co_await session->refreshAccount();
    if (navigator)
        navigator->go(Destination::space(id));
}

} // namespace

MainWindow::MainWindow(const ShellContext& context, QSettings* defaults, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_defaults(defaults)
{
    setObjectName(QStringLiteral("shell.main"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_sidebar = new QWidget(this);
    m_sidebar->setObjectName(QStringLiteral("shell.sidebar"));
    // The stored flag says hidden, so it is negated here. Without settings or without a stored
    // value the sidebar is shown.
    m_sidebar->setVisible(!(m_defaults && m_defaults->value(QLatin1String(sidebarHiddenKey), false).toBool()));
    m_toolbar = new ShellToolbar(
        context, [this] { return sidebarShown(); }, [this] { setSidebarShown(true); }, this);
    column->addWidget(m_toolbar);

    m_staleBanner = new QWidget(this);
    m_staleBanner->setObjectName(QStringLiteral("shell.staleBanner"));
    auto* bannerRow = new QHBoxLayout(m_staleBanner);
    m_staleText = new QLabel(m_staleBanner);
    auto* reload = new QPushButton(QStringLiteral("Načíst znovu"), m_staleBanner);
    connect(reload, &QPushButton::clicked, this, [this] { m_context.session->refreshAccount(); });
    bannerRow->addStretch(1);
    bannerRow->addWidget(m_staleText);
    bannerRow->addWidget(reload);
    bannerRow->addStretch(1);
    column->addWidget(m_staleBanner);

    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    m_sidebar->setFixedWidth(SidebarView::fixedWidth);
    auto* sidebarColumn = new QVBoxLayout(m_sidebar);
    sidebarColumn->setContentsMargins(0, 0, 0, 0);
    m_orgName = new QLabel(m_sidebar);
    m_orgName->setObjectName(QStringLiteral("shell.sidebar.organization"));
    sidebarColumn->addWidget(m_orgName);
    sidebarColumn->addStretch(1);
    row->addWidget(m_sidebar);
    m_detail = new DetailColumn(context, this);
    row->addWidget(m_detail, 1);
    column->addLayout(row, 1);

    // Queued: an organisation switch first resets the navigator
    // (switchOrganization runs right after the session changes), then the
    // window binds the navigator to the new organisation.
    connect(
        m_context.session, &ShellSession::changed, this,
        [this] {
            bindOrganization();
            updateBanner();
        },
        Qt::QueuedConnection);
    connect(m_context.navigator, &Navigator::changed, this, &MainWindow::followRequests);
    // A refresh asked for by hand reloads the badges; so does coming back to the window.
    m_seenRefreshes = m_context.navigator->refreshes();
    connect(m_context.navigator, &Navigator::changed, this, [this] {
        const int refreshes = m_context.navigator->refreshes();
        // The navigator has one signal for all its changes; comparing the count picks out the
        // refreshes among them. With 2 seen, a change that still reads 2 is ignored and 3 forces a
        // reload. A count back at 0 only becomes the new baseline.
        if (refreshes == m_seenRefreshes)
            return;
        m_seenRefreshes = refreshes;
        if (refreshes > 0)
            refreshBadges(true);
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Not forced, unlike a refresh by hand: the badges' model is told so through the flag
            // and gets the current time with it.
            if (state == Qt::ApplicationActive)
                refreshBadges(false);
        });
    bindOrganization();
    updateBanner();
    followRequests();
}

// Members are destroyed before the QWidget base deletes its children. Left to its parent, the
// sidebar would outlive the two adapters it holds plain pointers to.
MainWindow::~MainWindow()
{
    // The sidebar reads the navigation and session adapters: it goes first.
    delete m_sidebarView;
}

bool MainWindow::sidebarShown() const
{
    // isHidden tells whether the sidebar itself was hidden. isVisible would also be false while
    // the window is not on screen yet, and setSidebarShown would then misjudge the state.
    return !m_sidebar->isHidden();
}

void MainWindow::setSidebarShown(bool shown)
{
    if (shown == sidebarShown())
        return;
    m_sidebar->setVisible(shown);
    // Stored negated, to match how the constructor reads the key.
    if (m_defaults)
        m_defaults->setValue(QLatin1String(sidebarHiddenKey), !shown);
    m_toolbar->refresh();
    emit sidebarShownChanged(shown);
}

void MainWindow::bindOrganization()
{
    ShellSession& session = *m_context.session;
    const auto organization = session.organization();
    const auto account = session.account();
    // Both are needed to load tabs. Until a session change brings them, whatever was bound before
    // stays as it is.
    if (!organization || !account)
        return;
    // The organisation's stored tabs first, so that a waiting request lands in them.
    m_context.navigator->loadTabs(organization->id, *account);
    // Session changes also come from a mere account reload. The tabs are loaded again then, but
    // the sidebar is not rebuilt and pending requests are not run a second time.
    if (m_boundOrg == organization->id)
        return;
    m_boundOrg = organization->id;
    m_orgName->setText(organization->name);
    mountSidebar(*account, *organization);
    if (m_defaults)
        m_defaults->setValue(QLatin1String(ShellSkeleton::lastOrgNameKey), organization->name);
    if (m_context.app) {
        m_context.app->performPending();
        refreshBadges(true);
    }
}

void MainWindow::refreshBadges(bool force)
{
    AppState* app = m_context.app;
    if (!app)
        return;
    // Without a workplace there is nothing to count for, and the badges keep what they have.
    if (auto workplace = app->workplace())
        app->badges().refresh(std::move(*workplace), force, app->clock()->now());
}

void MainWindow::mountSidebar(const Account& account, const Organization& organization)
{
    const auto backend = m_context.session->backend();
    if (!backend)
        return;
    // The old sidebar goes before its successor is built, and its favourites go with it as its
    // child. The adapters below are made once and serve each later sidebar, as they wrap the
    // navigator and session and not an organisation.
    delete m_sidebarView;
    if (!m_sidebarNavigation)
        m_sidebarNavigation = std::make_unique<NavigatorSidebarNavigation>(m_context.navigator);
    if (!m_sidebarSession)
        m_sidebarSession = std::make_unique<ShellSidebarSession>(m_context.session);
    SidebarContext context;
    context.workplace = Workplace {backend, account, organization};
    context.campaignsAvailable = organization.hasModule(QStringLiteral("campaigns"));
    context.navigation = m_sidebarNavigation.get();
    context.session = m_sidebarSession.get();
    context.defaults = m_defaults;
    context.changes = &WorkChanges::shared();
    // The sidebar's favourites live as long as the sidebar.
    auto* favorites = new FavoritesModel(context.workplace);
    context.favorites = favorites;
    if (m_context.app)
        context.badges = &m_context.app->badges();
    // The context moves into the sidebar, so it must be complete by now. The favourites need the
    // reverse order: they are created first without a parent and get the sidebar as owner once it
    // exists.
    m_sidebarView = new SidebarView(std::move(context), m_sidebar);
    favorites->setParent(m_sidebarView);
    // The sidebar fills its column; the column's spacer only holds the
    // organisation name up while no sidebar is mounted.
    auto* column = static_cast<QVBoxLayout*>(m_sidebar->layout());
    // Backwards, because takeAt shifts the items behind the removed one. With name at 0 and spacer
    // at 1, the loop removes 1 and then looks at 0. On a later mount no spacer is left.
    for (int i = column->count() - 1; i >= 0; --i)
        if (column->itemAt(i)->spacerItem())
            delete column->takeAt(i);
    column->addWidget(m_sidebarView, 1);
    m_orgName->hide();
    connect(m_sidebarView, &SidebarView::collapseRequested, this, [this] { setSidebarShown(false); });
    connect(m_sidebarView, &SidebarView::openSettingsRequested, this, [this] {
        if (m_context.windows)
            m_context.windows->openSettings();
    });
    connect(m_sidebarView, &SidebarView::openOrgSettingsRequested, this, [this] {
        if (m_context.windows)
            m_context.windows->openOrgSettings();
    });
    connect(m_sidebarView, &SidebarView::createSpaceRequested, this, &MainWindow::openNewSpaceSheet);
}

void MainWindow::openNewSpaceSheet()
{
    const auto backend = m_context.session->backend();
    const auto organization = m_context.session->organization();
    const auto account = m_context.session->account();
    // The QPointer clears itself when the sheet is deleted on close, so one sheet at most is open
    // and a new one can follow it.
    if (m_newSpaceSheet || !backend || !organization || !account)
        return;
    auto model = std::make_unique<SpacesNewSpaceModel>(Workplace {backend, *account, *organization});
    // The callback holds guarded pointers because the coroutine it starts may still be waiting for
    // the account after the sheet, or this window, has gone.
    QPointer<ShellSession> session(m_context.session);
    QPointer<Navigator> navigator(m_context.navigator);
    m_newSpaceSheet = new NewSpaceSheet(
        std::move(model), [session, navigator](const QString& id) { openCreatedSpace(session, navigator, id); }, this);
    m_newSpaceSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_newSpaceSheet->open();
}

// Makes the panel follow the navigator's searching flag in both directions. Closing the panel by
// hand sends finished, which clears the flag and so comes back here through the change signal;
// without that the flag would stay set and the next search request could change nothing.
void MainWindow::followRequests()
{
    Navigator& navigator = *m_context.navigator;
    if (navigator.searching() && !m_searchPanel) {
        m_searchPanel = new SearchPanel(m_context, this);
        m_searchPanel->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_searchPanel, &QDialog::finished, this, [this] { m_context.navigator->setSearching(false); });
        m_searchPanel->open();
    } else if (!navigator.searching() && m_searchPanel) {
        m_searchPanel->close();
    }
}

void MainWindow::updateBanner()
{
    const auto since = m_context.session->accountStaleSince();
    // A stale time is present only while the account data is stale, so its presence alone decides
    // whether the banner shows.
    m_staleBanner->setVisible(since.has_value());
    if (since)
        m_staleText->setText(QStringLiteral("Offline · oprávnění z ")
                             + QLocale().toString(since->toLocalTime(), QLocale::ShortFormat));
}
