#pragma once

#include "OrbrinCore/Brands/BrandSections.h"
#include "OrbrinKit/Brands/BrandWorkModel.h"
#include "OrbrinKit/Sidebars/BrandsSidebarModel.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

// The sidebar of one brand: a header card of the brand, its overview and its
// sections in five groups with counts and readiness marks, drawn from the
// brand's shared work model; while the search holds a query, the
// organisation's matching brands instead.
class BrandSidebarModel final : public QObject {
    Q_OBJECT

public:
    // Below this readiness a manual section is marked.
    static constexpr qint64 readyPercent = 75;

    struct SectionRow {
        BrandSection section = BrandSection::overview;
        QString title;
        // An OrbrinIcon case name.
        QString icon;
        SidebarRoute route;
        int count = 0;
        bool caution = false;
        // "Hotovo z N %" while marked, empty otherwise.
        QString accessibilityValue;
        bool operator==(const SectionRow&) const = default;
    };
    struct Group {
        BrandSections::Group group = BrandSections::Group::base;
        QString title;
        QList<SectionRow> rows;
        bool operator==(const Group&) const = default;
    };
    struct Header {
        QString name;
        LabelColor color = LabelColor::blue;
        // The approved manual's state, or the draft's.
        QString status;
        qint64 percent = 0;
        QString percentText;
        QString percentHelp;
        bool operator==(const Header&) const = default;
    };

    BrandSidebarModel(QString brandId, std::shared_ptr<BrandWorkModel> work, BrandsModel* brands,
                      SidebarNavigation* navigation, QObject* parent = nullptr);

    const QString& brandId() const { return m_brandId; }
    static bool searching(const QString& query) { return !query.trimmed().isEmpty(); }
    // While searching, the organisation's active brands whose name holds the query.
    QList<BrandsSidebarModel::BrandEntry> matches(const QString& query) const;
    // The section of the navigator's brand page, whatever its brand and detail.
    std::optional<BrandSection> currentSection() const;
    // The current section's row of this brand, without detail.
    std::optional<SidebarRoute> selection() const;
    // Only with a shell.
    std::optional<Header> header() const;
    SectionRow overviewRow() const;
    // The groups with at least one section left once the sections of editors
    // are hidden from a person who cannot edit (also while there is no shell).
    QList<Group> groups() const;
    // Return in the search field: the first match's overview.
    std::optional<SidebarRoute> submit(const QString& query) const;

    // Follows the search: when a search starts and the brand list has not
    // loaded, it is loaded.
    void searchChanged(const QString& query);

signals:
    void changed();

private:
    SectionRow row(BrandSection section) const;
    static bool editorsOnly(BrandSection section);

    QString m_brandId;
    std::shared_ptr<BrandWorkModel> m_work;
    QPointer<BrandsModel> m_brands;
    QPointer<SidebarNavigation> m_navigation;
    bool m_searching = false;
};
