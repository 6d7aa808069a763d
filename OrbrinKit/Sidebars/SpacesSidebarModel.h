#pragma once

#include "OrbrinKit/Sidebars/OrganizationSidebarModel.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"
#include "OrbrinKit/Spaces/SpacesLibraryModel.h"
#include "OrbrinKit/Workplace/Workplace.h"

#include <QObject>
#include <QPointer>

// The sidebar of the spaces library: the library's shelves with their counts,
// the organisation's active spaces grouped by kind, creating a space and the
// archived spaces, all filtered by the sidebar search.
class SpacesSidebarModel final : public QObject {
    Q_OBJECT

public:
    struct Shelf {
        SidebarRoute route;
        QString name;
        QString icon;
        // Absent until the library has loaded, and always for the recent shelf.
        std::optional<int> count;
        bool filled = false;
        bool operator==(const Shelf&) const = default;
    };
    struct Group {
        SpaceKind kind = SpaceKind::client;
        QString title;
        QList<SidebarSpaceEntry> entries;
        bool operator==(const Group&) const = default;
    };

    SpacesSidebarModel(Workplace workplace, SpacesLibraryModel* library, SidebarNavigation* navigation,
                       QObject* parent = nullptr);

    QString organizationName() const { return m_workplace.org.name; }
    bool managesSpaces() const;
    QList<Shelf> shelves(const QString& query) const;
    // Matching entries in source order.
    QList<SidebarSpaceEntry> entries(const QString& query) const;
    // Client, internal and personal groups, each sorted by name.
    QList<Group> groups(const QString& query) const;
    int archivedCount() const;
    bool showsNoMatch(const QString& query) const;
    bool showsNewSpace(const QString& query) const;
    // The archived item, when it shows.
    std::optional<Shelf> archivedItem(const QString& query) const;
    // Return in the search field: the first matching space in source order.
    std::optional<SidebarRoute> submit(const QString& query) const;

    // Loads the library when it has not loaded yet.
    QCoro::Task<> appear();

signals:
    void changed();

private:
    bool filled(const SidebarRoute& route, const QString& icon) const;

    Workplace m_workplace;
    QPointer<SpacesLibraryModel> m_library;
    QPointer<SidebarNavigation> m_navigation;
};
