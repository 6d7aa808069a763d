#pragma once

#include "OrbrinKit/Sidebars/BrandSidebarModel.h"
#include "OrbrinKit/Sidebars/BrandsSidebarModel.h"
#include "OrbrinKit/Sidebars/OrganizationSidebarModel.h"
#include "OrbrinKit/Sidebars/SidebarFrameModel.h"
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"
#include "OrbrinKit/Sidebars/SpacesSidebarModel.h"
#include "OrbrinKit/Spaces/BadgesModel.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QSettings;
class QToolButton;
class QVBoxLayout;
class SidebarCircleButton;
class SidebarListView;
class SidebarPushStack;
class SidebarSearchField;
class OrganizationSwitcherButton;

// Everything the sidebar reads, handed over by the main window.
struct SidebarContext {
    Workplace workplace;
    // Whether the campaigns module is open to the person in the organisation.
    bool campaignsAvailable = false;
    SidebarNavigation* navigation = nullptr;
    // Switches organisations; without it the top shows the name only.
    SidebarSession* session = nullptr;
    QSettings* defaults = nullptr;
    WorkChanges* changes = nullptr;
    // Loads space pages; without it each space sidebar loads through its own space model.
    SpacePageSource* pages = nullptr;
    // Item order keys; the hosted backend's items table when left out.
    ItemPlacement* placement = nullptr;
    // The person's space order; the hosted backend's "sidebar_orders" when left out.
    SpaceOrderStore* orders = nullptr;
    // The person's favourites; the organisation sidebar shows no favourites group without it.
    FavoritesModel* favorites = nullptr;
    // The unread and due counts of the organisation sidebar's rows; none: no counts.
    BadgesModel* badges = nullptr;
};

// The left column of the main window: organisation name, collapse button and
// search field on top, the place sidebar of the navigator's current place in
// the middle, the signed-in person at the bottom.
class SidebarView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int fixedWidth = 272;

    explicit SidebarView(SidebarContext context, QWidget* parent = nullptr);
    ~SidebarView() override;

    SidebarFrameModel* frame() const { return m_frame; }
    SidebarListView* placeView() const { return m_placeView; }
    SidebarPushStack* placeStack() const { return m_stack; }
    SidebarSearchField* searchField() const { return m_search; }
    SidebarCircleButton* collapseButton() const { return m_collapse; }
    OrganizationSwitcherButton* switcher() const { return m_switcher; }
    OrganizationSidebarModel* organizationModel() const { return m_organization; }
    SpaceSidebarModel* spaceModel() const { return m_space; }
    // The spaces library of the workplace, shared with the organisation sidebar;
    // none without a backend.
    SpacesLibraryModel* spacesLibrary() const { return m_library; }

signals:
    // The main window hides the sidebar.
    void collapseRequested();
    void createSpaceRequested();
    // The app settings window, on the pane SettingsRequest holds.
    void openSettingsRequested();
    // The organisation settings window, on the pane OrgSettingsRequest holds.
    void openOrgSettingsRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPlace(bool animated);
    QWidget* accountMenu();

    SidebarContext m_context;
    std::unique_ptr<ItemPlacement> m_ownPlacement;
    std::unique_ptr<SpaceOrderStore> m_ownOrders;
    SidebarFrameModel* m_frame = nullptr;
    SidebarSearchField* m_search = nullptr;
    SidebarCircleButton* m_collapse = nullptr;
    OrganizationSwitcherButton* m_switcher = nullptr;
    SidebarPushStack* m_stack = nullptr;
    QPointer<SidebarListView> m_placeView;
    QPointer<OrganizationSidebarModel> m_organization;
    SpacesLibraryModel* m_library = nullptr;
    QPointer<SpacesLibraryModel> m_spacesLibrary;
    QPointer<SpacesSidebarModel> m_spacesSidebar;
    QPointer<SpaceSidebarModel> m_space;
    QPointer<BrandsModel> m_brands;
    QPointer<QObject> m_brandPlace;
};
