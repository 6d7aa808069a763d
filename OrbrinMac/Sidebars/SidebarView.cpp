/*
 * Keeps the sidebar's fixed parts in place and swaps the middle part whenever the current place
 * changes. The constructor fills gaps in the context, builds the head, search field, stack and
 * account bar, wires them to the frame model and shows the first place without animation. After
 * that the frame model drives things: a place change arrives queued at showPlace, which drops the
 * old place's models, builds a new model and view pair and pushes the view on the stack. Work
 * changes reach the models as refresh tasks, through connections made either once in the
 * constructor or together with the place's own model.
 */
#include "OrbrinMac/Sidebars/SidebarView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinKit/Sidebars/RepositoryItemPlacement.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Sidebars/AccountBar.h"
#include "OrbrinMac/Sidebars/BrandSidebarViews.h"
#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"
#include "OrbrinMac/Sidebars/SidebarPushStack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One task: the favourites first, then the spaces library.
QCoro::Task<> refreshFavoritesThenSpaces(QPointer<FavoritesModel> favorites, QPointer<SpacesLibraryModel> library)
{
    // The pointers are passed by value, so the coroutine frame holds its own copies. Each is
    // tested just before use, because the library can be destroyed while the favourites refresh is
    // still awaited.
    if (favorites)
        co_await favorites->refreshIfNeeded();
    if (library)
        co_await library->refreshIfNeeded();
}

} // namespace

SidebarView::SidebarView(SidebarContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(L10n::App::Mac::bocniPanel());
    setFixedWidth(fixedWidth);
    setAutoFillBackground(true);
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, Colors::named(u"Canvas"));
    setPalette(canvas);

    // Later code reads the placement and the order store from m_context alone, whether the caller
    // supplied them or this object owns them. Both must be settled before the first showPlace,
    // which hands them to the place models. Without a backend a missing one stays null.
    if (!m_context.placement && m_context.workplace.backend) {
        m_ownPlacement = std::make_unique<RepositoryItemPlacement>(m_context.workplace.backend);
        m_context.placement = m_ownPlacement.get();
    }
    if (!m_context.orders && m_context.workplace.backend) {
        m_ownOrders = std::make_unique<RepositorySpaceOrderStore>(m_context.workplace.backend);
        m_context.orders = m_ownOrders.get();
    }

    // Stays null without a backend, so every later use tests it or passes the null on.
    if (m_context.workplace.backend)
        m_library = new SpacesLibraryModel(m_context.workplace, this);

    m_frame = new SidebarFrameModel(m_context.navigation,
                                    AvailableApp::list(m_context.workplace.org, m_context.campaignsAvailable),
                                    this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(8, 8, 8, 8);
    topLayout->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(2);
    // Either widget gets stretch 1 in the head row, which keeps the collapse button at the far
    // edge.
    if (m_context.session) {
        m_switcher = new OrganizationSwitcherButton(m_context.workplace, m_context.session, m_context.navigation, top);
        connect(m_switcher, &OrganizationSwitcherButton::openSettingsRequested, this, &SidebarView::openSettingsRequested);
        head->addWidget(m_switcher, 1);
    } else {
        auto* organization = new QLabel(m_context.workplace.org.name, top);
        organization->setObjectName(QStringLiteral("sidebar.organization.name"));
        organization->setFont(Font::scaledWeight(TextStyle::title3, QFont::DemiBold));
        head->addWidget(organization, 1);
    }
    m_collapse = new SidebarCircleButton(OrbrinIcon::Name::sidebar, 32, top);
    m_collapse->setObjectName(QStringLiteral("sidebar.collapse"));
    m_collapse->setToolTip(L10n::App::Mac::bocniPanel());
    m_collapse->setAccessibleName(L10n::App::Mac::bocniPanel());
    connect(m_collapse, &QToolButton::clicked, this, &SidebarView::collapseRequested);
    head->addWidget(m_collapse);
    topLayout->addLayout(head);
    m_search = new SidebarSearchField(top);
    topLayout->addWidget(m_search);
    layout->addWidget(top);

    // The stack is the sole item in the column with a stretch factor, so it takes the height that
    // the head and the account bar leave over.
    m_stack = new SidebarPushStack(this);
    layout->addWidget(m_stack, 1);

    layout->addWidget(accountMenu());

    // The search text makes a round trip: the field reports edits to the frame model, and
    // searchChanged writes the model's state back into the field. A search changed by the model
    // itself therefore shows up in the field too.
    connect(m_search, &SidebarSearchField::queryEdited, m_frame, &SidebarFrameModel::setQuery);
    connect(m_search, &SidebarSearchField::submitted, m_frame, &SidebarFrameModel::submit);
    connect(m_frame, &SidebarFrameModel::searchChanged, this, [this] { m_search->setSearch(m_frame->search()); });
    // Queued: the place changes while a row of the old place is still emitting.
    connect(m_frame, &SidebarFrameModel::placeChanged, this, &SidebarView::showPlace, Qt::QueuedConnection);
    if (m_context.changes)
        connect(m_context.changes, &WorkChanges::changed, this, [this] {
            // m_space is read when the signal arrives, so this one connection serves whichever
            // space sidebar is shown then, and does nothing in other places. The continuation is
            // empty because nothing here waits for the result.
            if (m_space)
                QCoro::connect(m_space->refreshIfNeeded(), m_space.data(), [] { });
        });
    // One of the two is enough to connect; the task skips the one that is null.
    if (m_context.changes && (m_context.favorites || m_library)) {
        QPointer<FavoritesModel> favorites = m_context.favorites;
        QPointer<SpacesLibraryModel> library = m_library;
        // Queued: a new task after the writer's own, as the writer records its version first.
        connect(m_context.changes, &WorkChanges::changed, this, [this, favorites, library] {
            QCoro::connect(refreshFavoritesThenSpaces(favorites, library), this, [] { });
        }, Qt::QueuedConnection);
    }
    // A direct call, since placeChanged reports later changes and the first place has to be built
    // here.
    showPlace(false);
}

// Loading starts when the sidebar is first shown rather than when it is built. A later show starts
// a load again if loaded() is still false by then, for example after a load that did not succeed.
void SidebarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_context.favorites && !m_context.favorites->loaded())
        QCoro::connect(m_context.favorites->load(), m_context.favorites, [] { });
    if (m_library && !m_library->loaded())
        QCoro::connect(m_library->load(), m_library, [] { });
}

QWidget* SidebarView::accountMenu()
{
    auto* bar = new AccountBar(m_context.workplace, m_context.session, this);
    connect(bar, &AccountBar::openSettingsRequested, this, &SidebarView::openSettingsRequested);
    connect(bar, &AccountBar::openOrgSettingsRequested, this, &SidebarView::openOrgSettingsRequested);
    return bar;
}

// The order matters. Members such as m_ownPlacement and m_ownOrders are destroyed before QWidget
// deletes its children, so models left to the parent would outlive the stores they were given. The
// view goes first because it was built on the models, then each sidebar model before the library
// or brands model it was built with. A pointer whose object is already gone is null, and deleting
// null does nothing.
SidebarView::~SidebarView()
{
    delete m_placeView;
    delete m_organization;
    delete m_space;
    delete m_spacesSidebar;
    delete m_spacesLibrary;
    delete m_brandPlace;
    delete m_brands;
}

// Replaces the models and the view for the frame model's current place. The first matching branch
// wins: a spaces, brands or brand place without a backend fails its own test, goes on to the
// shownApp test and ends at the organisation sidebar if no app is shown. Each branch must set
// view, which is used unconditionally at the end.
void SidebarView::showPlace(bool animated)
{
    const SidebarPlace& place = m_frame->place();
    m_search->setPrompt(place.searchPrompt());
    if (m_organization)
        m_organization->deleteLater();
    if (m_space)
        m_space->deleteLater();
    if (m_spacesSidebar)
        m_spacesSidebar->deleteLater();
    if (m_spacesLibrary)
        m_spacesLibrary->deleteLater();
    // deleteLater leaves the objects alive until control returns to the event loop. Clearing the
    // pointers at once keeps the accessors and the change handler in the constructor from reaching
    // the old models meanwhile.
    m_organization = nullptr;
    m_space = nullptr;
    m_spacesSidebar = nullptr;
    m_spacesLibrary = nullptr;
    if (m_brandPlace)
        m_brandPlace->deleteLater();
    if (m_brands)
        m_brands->deleteLater();
    m_brandPlace = nullptr;
    m_brands = nullptr;

    SidebarListView* view = nullptr;
    if (place.kind == SidebarPlace::Kind::space) {
        m_space = new SpaceSidebarModel(m_context.workplace, place.id, m_context.navigation, m_context.defaults,
                                        m_context.pages, m_context.placement, m_context.changes, this);
        auto* spaceView = new SpaceSidebarView(m_space, m_frame, m_context.navigation);
        if (m_context.favorites) {
            // The callbacks belong to the view and may run after the favourites model is gone,
            // hence the weak pointer. In that case no item counts as a favourite and toggling does
            // nothing.
            QPointer<FavoritesModel> favorites = m_context.favorites;
            spaceView->setFavorites({[favorites](const QString& spaceId, const QString& itemId) {
                                         return favorites && favorites->contains(spaceId, itemId);
                                     },
                                     [favorites](const QString& spaceId, const QString& itemId) {
                                         if (favorites)
                                             QCoro::connect(favorites->toggle(spaceId, itemId), favorites.data(),
                                                            [] { });
                                     }});
        }
        view = spaceView;
        // Started after the view exists, so the view is already built on the model when the load
        // begins.
        QCoro::connect(m_space->load(), m_space.data(), [] { });
    } else if (place.kind == SidebarPlace::Kind::spaces && m_context.workplace.backend) {
        // The spaces sidebar keeps a library model of its own.
        m_spacesLibrary = new SpacesLibraryModel(m_context.workplace, this);
        m_spacesSidebar = new SpacesSidebarModel(m_context.workplace, m_spacesLibrary, m_context.navigation, this);
        auto* spaces = new SpacesSidebarView(m_spacesSidebar, m_frame, m_context.navigation);
        connect(spaces, &SpacesSidebarView::createSpaceRequested, this, &SidebarView::createSpaceRequested);
        if (m_context.changes) {
            QPointer<SpacesLibraryModel> library = m_spacesLibrary;
            // The library is the connection's context object, so the connection ends with it when
            // the place changes. With this view as context, opening the spaces twice would leave
            // two handlers behind.
            connect(m_context.changes, &WorkChanges::changed, m_spacesLibrary, [library] {
                if (library)
                    QCoro::connect(library->refreshIfNeeded(), library.data(), [] { });
            });
        }
        view = spaces;
        QCoro::connect(m_spacesSidebar->appear(), m_spacesSidebar.data(), [] { });
    } else if (place.kind == SidebarPlace::Kind::brands && m_context.workplace.backend) {
        m_brands = new BrandsModel(m_context.workplace, this);
        auto* model = new BrandsSidebarModel(m_brands, m_context.navigation, this);
        // The brands and brand branches build different model types; this QObject pointer holds
        // either one so that it can be deleted, while the typed local goes to the view.
        m_brandPlace = model;
        if (m_context.changes) {
            QPointer<BrandsModel> brands = m_brands;
            // Tied to m_brands for the same reason as the spaces library above. It calls refresh()
            // on each change, without the "if needed" test of the other models.
            connect(m_context.changes, &WorkChanges::changed, m_brands, [brands] {
                if (brands)
                    QCoro::connect(brands->refresh(), brands.data(), [] { });
            });
        }
        view = new BrandsSidebarView(model, m_frame, m_context.navigation);
        QCoro::connect(model->appear(), model, [] { });
    } else if (place.kind == SidebarPlace::Kind::brand && m_context.workplace.backend) {
        m_brands = new BrandsModel(m_context.workplace, this);
        const auto work = BrandWorkModel::shared(m_context.workplace, place.id);
        // Stands in for the brand page, which loads the shared model, until that page is built.
        if (!work->shell() && !work->loading())
            QCoro::connect(work->loadShell(), work.get(), [] { });
        auto* model = new BrandSidebarModel(place.id, work, m_brands, m_context.navigation, this);
        m_brandPlace = model;
        view = new BrandSidebarView(model, m_frame, m_context.navigation);
    } else if (auto app = m_frame->shownApp()) {
        // This sidebar gets no model created here, so all the place model pointers stay null while
        // an app is shown.
        view = new AppSidebarView(*app, m_context.workplace.org.name, m_frame, m_context.navigation);
    } else {
        // Without a backend the organisation sidebar also stands in for the brands and brand sidebars.
        m_organization = new OrganizationSidebarModel(m_context.workplace, m_frame->apps(), m_context.navigation,
                                                      m_context.defaults, m_context.orders, this);
        m_organization->setFavorites(m_context.favorites);
        m_organization->setLibrary(m_library);
        if (QPointer<BadgesModel> badges = m_context.badges) {
            // Holds both models weakly and copies the three counts across. It runs once by hand
            // below, because the changed signal covers later changes only and the rows would
            // otherwise start without counts.
            const auto apply = [badges, model = m_organization] {
                if (badges && model)
                    model->setBadges({int(badges->inbox()), int(badges->chat()), int(badges->due())});
            };
            connect(badges, &BadgesModel::changed, m_organization, apply);
            apply();
        }
        auto* organization = new OrganizationSidebarView(m_organization, m_frame, m_context.navigation);
        connect(organization, &OrganizationSidebarView::createSpaceRequested, this, &SidebarView::createSpaceRequested);
        view = organization;
        QCoro::connect(m_organization->syncSpaceOrder(), m_organization.data(), [] { });
    }
    // The density is read anew for each view, so a stored change applies at the latest when the
    // next place is shown.
    view->setDensity(storedInterfaceDensity(m_context.defaults));
    m_placeView = view;
    m_stack->push(view, m_frame->deeper(), animated);
}
