#pragma once

#include "OrbrinKit/Sidebars/OrganizationSidebarModel.h"
#include "OrbrinKit/Sidebars/SidebarFrameModel.h"
#include "OrbrinKit/Sidebars/SpaceSidebarModel.h"
#include "OrbrinKit/Sidebars/SpacesSidebarModel.h"
#include "OrbrinMac/Design/UndoBanner.h"
#include "OrbrinMac/Sidebars/SidebarRow.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <QWidget>

class ItemOpsSheets;
class QMenu;
class QVBoxLayout;

// Fills the context menu of a space row: the actions of SidebarSpaceMenu,
// each carrying its action's name as object name ("sidebar.spaceMenu.open", ...).
void populateSpaceMenu(QMenu& menu, const QString& spaceId, SidebarNavigation* navigation,
                       SpacesLibraryModel* library, std::function<void(int)> shift);

// A scrolling list of groups, rebuilt from its model whenever it changes.
class SidebarListView : public QWidget {
    Q_OBJECT

public:
    SidebarListView(SidebarFrameModel* frame, SidebarNavigation* navigation, QWidget* parent = nullptr);

    // The rows now shown, top to bottom.
    QList<SidebarRow*> rows() const;
    SidebarRow* row(const QString& identifier) const;
    InterfaceDensity density() const { return m_density; }
    void setDensity(InterfaceDensity density);

    void rebuild();
    // Rebuilds once the current event is handled (a row may be emitting).
    void scheduleRebuild();

protected:
    virtual void fill(QVBoxLayout* layout) = 0;
    virtual void submitted() { }
    // Return in the search field: opens the model's first match of the query
    // and empties the query.
    template <class Model>
    void openFirstMatch(const Model& model)
    {
        if (model && m_frame)
            if (auto route = model->submit(m_frame->search().query))
                openMatch(*route);
    }
    void openMatch(const SidebarRoute& route);
    // A row that navigates to `route` (selected when it is `selection`), with
    // the open-in-new-tab menu.
    using MenuExtras = std::function<void(QMenu&)>;
    SidebarRow* navigationRow(SidebarRow::Options options, const SidebarRoute& route,
                              const std::optional<SidebarRoute>& selection, MenuExtras extras = {});
    // A row that opens the space, drawn with the space's tile, with the space menu.
    SidebarRow* spaceRow(SidebarRow::Options options, const QString& spaceId, const std::optional<QString>& color,
                         const std::optional<QString>& icon, const std::optional<SidebarRoute>& selection,
                         SpacesLibraryModel* library, std::function<void(int)> shift);

    QPointer<SidebarFrameModel> m_frame;
    QPointer<SidebarNavigation> m_navigation;

private:
    QWidget* m_body = nullptr;
    InterfaceDensity m_density = InterfaceDensity::comfortable;
    int m_seenSubmits = 0;
    bool m_rebuildPending = false;
};

class OrganizationSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    OrganizationSidebarView(OrganizationSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                            QWidget* parent = nullptr);

    // The context menu of a favourite row; `ids` are the group's rows (empty in search results).
    std::unique_ptr<QMenu> favoriteMenu(const FavoriteEntry& favorite, const QStringList& ids,
                                        QWidget* parent = nullptr) const;

signals:
    void createSpaceRequested();

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;

private:
    SidebarRow* modelRow(const OrganizationSidebarModel::Row& row, const std::optional<SidebarRoute>& selection,
                         MenuExtras extras = {});
    SidebarRow* modelSpaceRow(const OrganizationSidebarModel::Row& row, const std::optional<SidebarRoute>& selection,
                              std::function<void(int)> shift);
    // `ids` empty: the search form, without reordering.
    SidebarRow* favoriteRow(const FavoriteEntry& favorite, const QStringList& ids,
                            const std::optional<SidebarRoute>& selection);

    QPointer<OrganizationSidebarModel> m_model;
};

// The favourite entry of the item menus: whether an item of a space is a
// favourite, and flipping it. The entry shows only when both are given.
struct ItemFavorites {
    std::function<bool(const QString& spaceId, const QString& itemId)> contains;
    std::function<void(const QString& spaceId, const QString& itemId)> toggle;
    explicit operator bool() const { return contains && toggle; }
};

class SpaceSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    SpaceSidebarView(SpaceSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                     QWidget* parent = nullptr);

    void setFavorites(ItemFavorites favorites);
    // The context menu of an item row; `inTree` rows also move up and down.
    std::unique_ptr<QMenu> itemMenu(const QString& itemId, bool inTree, QWidget* parent = nullptr) const;
    // The contents group's add menu; none without the right to create items.
    QWidget* addMenu() const { return m_addMenu; }
    // Shown while trashed items can be restored.
    UndoBanner* undoBanner() const { return m_banner; }
    ItemOpsSheets* sheets() const { return m_sheets; }

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    SidebarRow* treeRow(const SpaceSidebarModel::TreeRow& row, bool reorder);
    QWidget* makeAddMenu();
    void updateBanner();
    void placeBanner();

    QPointer<SpaceSidebarModel> m_model;
    ItemFavorites m_favorites;
    QPointer<QWidget> m_addMenu;
    QPointer<UndoBanner> m_banner;
    ItemOpsSheets* m_sheets = nullptr;
};

class AppSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    AppSidebarView(AvailableApp app, QString organizationName, SidebarFrameModel* frame, SidebarNavigation* navigation,
                   QWidget* parent = nullptr);

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;

private:
    QList<MoreItem> matches() const;

    AvailableApp m_app;
    QString m_organizationName;
};

class SpacesSidebarView final : public SidebarListView {
    Q_OBJECT

public:
    SpacesSidebarView(SpacesSidebarModel* model, SidebarFrameModel* frame, SidebarNavigation* navigation,
                      QWidget* parent = nullptr);

signals:
    void createSpaceRequested();

protected:
    void fill(QVBoxLayout* layout) override;
    void submitted() override;

private:
    QPointer<SpacesSidebarModel> m_model;
};
