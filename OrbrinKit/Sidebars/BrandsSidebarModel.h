#pragma once

#include "OrbrinCore/Brands/BrandsBrand.h"
#include "OrbrinKit/Brands/BrandsModel.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

// The sidebar of the brand kits area: the way back to the organisation, the
// area's entry points and the organisation's brands, filtered by the sidebar
// search.
class BrandsSidebarModel final : public QObject {
    Q_OBJECT

public:
    struct Row {
        SidebarRoute route;
        QString title;
        // An OrbrinIcon case name.
        QString icon;
        int count = 0;
        QString identifier;
        bool operator==(const Row&) const = default;
    };
    // One brand as a sidebar row: it opens the brand's overview.
    struct BrandEntry {
        QString id;
        QString name;
        LabelColor color = LabelColor::blue;
        SidebarRoute route;
        bool operator==(const BrandEntry&) const = default;
    };

    BrandsSidebarModel(BrandsModel* brands, SidebarNavigation* navigation, QObject* parent = nullptr);

    // The active brands whose name holds the trimmed query (all of them for an
    // empty one), in the model's order.
    static QList<BrandEntry> matching(const QList<BrandsBrand>& activeBrands, const QString& query);

    QString organizationName() const;
    // The asset library and the checks are offered to a person with a role in
    // an agency that has no parent organisation.
    bool showsAgencyRows() const;
    // The entry points; none while the trimmed query is not empty.
    QList<Row> entryRows(const QString& query) const;
    QList<BrandEntry> visibleBrands(const QString& query) const;
    bool showsNoMatch(const QString& query) const;
    // The navigator's current place.
    std::optional<SidebarRoute> selection() const;
    // Return in the search field: the first visible brand's overview.
    std::optional<SidebarRoute> submit(const QString& query) const;

    // Loads the brands when they have not loaded yet.
    QCoro::Task<> appear();

signals:
    void changed();

private:
    QPointer<BrandsModel> m_brands;
    QPointer<SidebarNavigation> m_navigation;
};
