#include "OrbrinMac/Sidebars/SidebarView.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Auth.h"
#include "OrbrinCore/Localisation/L10n/SettingsShell.h"
#include "OrbrinKit/Sidebars/RepositoryItemPlacement.h"
#include "OrbrinMac/Design/Colors.h"
#include "OrbrinMac/Design/OrbrinIcon.h"
#include "OrbrinMac/Design/TypeScale.h"
#include "OrbrinMac/Sidebars/OrganizationSwitcherButton.h"
#include "OrbrinMac/Sidebars/SidebarParts.h"
#include "OrbrinMac/Sidebars/SidebarPlaceViews.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

SidebarView::SidebarView(SidebarContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("sidebar"));
    setAccessibleName(L10n::App::Mac::bocniPanel());
    setFixedWidth(fixedWidth);
    setAutoFillBackground(true);
    QPalette canvas = palette();
    canvas.setColor(QPalette::Window, Colors::named(u"Canvas"));
    setPalette(canvas);

    if (!m_context.placement && m_context.workplace.backend) {
        m_ownPlacement = std::make_unique<RepositoryItemPlacement>(m_context.workplace.backend);
        m_context.placement = m_ownPlacement.get();
    }
    if (!m_context.orders && m_context.workplace.backend) {
        m_ownOrders = std::make_unique<RepositorySpaceOrderStore>(m_context.workplace.backend);
        m_context.orders = m_ownOrders.get();
    }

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
    if (m_context.session) {
        m_switcher = new OrganizationSwitcherButton(
            OrganizationSwitcherModel(m_context.workplace, m_context.session, m_context.navigation),
            m_context.workplace.org.name, top);
        head->addWidget(m_switcher, 1);
    } else {
        auto* organization = new QLabel(m_context.workplace.org.name, top);
        organization->setObjectName(QStringLiteral("sidebar.organization.name"));
        organization->setFont(Font::scaledWeight(TextStyle::title3, QFont::DemiBold));
        head->addWidget(organization, 1);
    }
    m_collapse = new QToolButton(top);
    m_collapse->setObjectName(QStringLiteral("sidebar.collapse"));
    m_collapse->setAutoRaise(true);
    m_collapse->setFixedSize(32, 32);
    m_collapse->setIcon(OrbrinIcon::pixmap(OrbrinIcon::Name::sidebar, false, 18, Colors::named(u"InkMuted")));
    m_collapse->setToolTip(L10n::App::Mac::bocniPanel());
    m_collapse->setAccessibleName(L10n::App::Mac::bocniPanel());
    connect(m_collapse, &QToolButton::clicked, this, &SidebarView::collapseRequested);
    head->addWidget(m_collapse);
    topLayout->addLayout(head);
    m_search = new SidebarSearchField(top);
    topLayout->addWidget(m_search);
    layout->addWidget(top);

    auto* middle = new QWidget(this);
    m_middle = new QVBoxLayout(middle);
    m_middle->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(middle, 1);

    layout->addWidget(accountMenu());

    connect(m_search, &SidebarSearchField::queryEdited, m_frame, &SidebarFrameModel::setQuery);
    connect(m_search, &SidebarSearchField::submitted, m_frame, &SidebarFrameModel::submit);
    connect(m_frame, &SidebarFrameModel::searchChanged, this, [this] { m_search->setSearch(m_frame->search()); });
    // Queued: the place changes while a row of the old place is still emitting.
    connect(m_frame, &SidebarFrameModel::placeChanged, this, &SidebarView::showPlace, Qt::QueuedConnection);
    if (m_context.changes)
        connect(m_context.changes, &WorkChanges::changed, this, [this] {
            if (m_space)
                QCoro::connect(m_space->refreshIfNeeded(), m_space.data(), [] { });
            if (m_library)
                QCoro::connect(m_library->refreshIfNeeded(), m_library, [] { });
        });
    showPlace();
}

void SidebarView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_library && !m_library->loaded())
        QCoro::connect(m_library->load(), m_library, [] { });
}

QWidget* SidebarView::accountMenu()
{
    const Account& account = m_context.workplace.account;
    const QString name = account.profile.fullName.value_or(QStringLiteral("—"));
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("sidebar.account"));
    button->setText(name);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setFont(Font::scaled(TextStyle::title3));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(44);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    if (account.email) {
        QAction* email = menu->addAction(*account.email);
        email->setObjectName(QStringLiteral("sidebar.account.email"));
        email->setEnabled(false);
    }
    const std::pair<const char*, QString> panes[] {
        {"profile", L10n::SettingsShell::Pages::profile()},
        {"appearance", L10n::App::Mac::vzhled()},
        {"notifications", L10n::App::Mac::oznameni()},
        {"security", L10n::App::Mac::prihlaseniAZabezpeceni()},
    };
    for (const auto& [pane, text] : panes) {
        QAction* action = menu->addAction(text);
        const QString key = QString::fromLatin1(pane);
        action->setObjectName(QStringLiteral("sidebar.account.") + key);
        connect(action, &QAction::triggered, this, [this, key] { emit settingsRequested(key); });
    }
    menu->addSeparator();
    QAction* signOut = menu->addAction(L10n::Auth::signOut());
    signOut->setObjectName(QStringLiteral("sidebar.account.signOut"));
    SidebarSession* session = m_context.session;
    signOut->setEnabled(session != nullptr);
    connect(signOut, &QAction::triggered, this, [session] {
        if (session)
            session->signOut();
    });
    button->setMenu(menu);
    return button;
}

SidebarView::~SidebarView()
{
    delete m_placeView;
    delete m_organization;
    delete m_space;
    delete m_spacesSidebar;
    delete m_spacesLibrary;
}

void SidebarView::showPlace()
{
    const SidebarPlace& place = m_frame->place();
    m_search->setPrompt(place.searchPrompt());
    if (m_placeView) {
        m_placeView->hide();
        m_placeView->deleteLater();
    }
    if (m_organization)
        m_organization->deleteLater();
    if (m_space)
        m_space->deleteLater();
    if (m_spacesSidebar)
        m_spacesSidebar->deleteLater();
    if (m_spacesLibrary)
        m_spacesLibrary->deleteLater();
    m_organization = nullptr;
    m_space = nullptr;
    m_spacesSidebar = nullptr;
    m_spacesLibrary = nullptr;

    SidebarListView* view = nullptr;
    if (place.kind == SidebarPlace::Kind::space) {
        m_space = new SpaceSidebarModel(m_context.workplace, place.id, m_context.navigation, m_context.defaults,
                                        m_context.pages, m_context.placement, m_context.changes, this);
        view = new SpaceSidebarView(m_space, m_frame, m_context.navigation);
        QCoro::connect(m_space->load(), m_space.data(), [] { });
    } else if (place.kind == SidebarPlace::Kind::spaces && m_context.workplace.backend) {
        // The spaces sidebar keeps a library model of its own.
        m_spacesLibrary = new SpacesLibraryModel(m_context.workplace, this);
        m_spacesSidebar = new SpacesSidebarModel(m_context.workplace, m_spacesLibrary, m_context.navigation, this);
        auto* spaces = new SpacesSidebarView(m_spacesSidebar, m_frame, m_context.navigation);
        connect(spaces, &SpacesSidebarView::createSpaceRequested, this, &SidebarView::createSpaceRequested);
        if (m_context.changes) {
            QPointer<SpacesLibraryModel> library = m_spacesLibrary;
            connect(m_context.changes, &WorkChanges::changed, m_spacesLibrary, [library] {
                if (library)
                    QCoro::connect(library->refreshIfNeeded(), library.data(), [] { });
            });
        }
        view = spaces;
        QCoro::connect(m_spacesSidebar->appear(), m_spacesSidebar.data(), [] { });
    } else if (auto app = m_frame->shownApp()) {
        view = new AppSidebarView(*app, m_context.workplace.org.name, m_frame, m_context.navigation);
    } else {
        // Brands and brand sidebars are not built yet: the organisation
        // sidebar stands in for them.
        m_organization = new OrganizationSidebarModel(m_context.workplace, m_frame->apps(), m_context.navigation,
                                                      m_context.defaults, m_context.orders, this);
        m_organization->setFavorites(m_context.favorites);
        m_organization->setLibrary(m_library);
        auto* organization = new OrganizationSidebarView(m_organization, m_frame, m_context.navigation);
        connect(organization, &OrganizationSidebarView::createSpaceRequested, this, &SidebarView::createSpaceRequested);
        view = organization;
        QCoro::connect(m_organization->syncSpaceOrder(), m_organization.data(), [] { });
    }
    m_placeView = view;
    m_middle->addWidget(view);
}
