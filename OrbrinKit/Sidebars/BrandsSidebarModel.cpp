/*
 * Lists the organisation's brands and the entry rows above them, computed at each call from the
 * brands model and filtered by the query the caller passes in. The query is not stored, so one
 * event should use the same text for entryRows, visibleBrands, showsNoMatch and submit. Both
 * sources are held through QPointer and may disappear, in which case the methods answer with empty
 * values. The static matching() does the filtering and also serves BrandSidebarModel.
 */
#include "OrbrinKit/Sidebars/BrandsSidebarModel.h"

#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinKit/Sidebars/SidebarPlace.h"

namespace {

using L10nTable::literal;

} // namespace

BrandsSidebarModel::BrandsSidebarModel(BrandsModel* brands, SidebarNavigation* navigation, QObject* parent)
    : QObject(parent), m_brands(brands), m_navigation(navigation)
{
    if (m_brands)
        connect(m_brands, &BrandsModel::changed, this, &BrandsSidebarModel::changed);
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &BrandsSidebarModel::changed);
}

QList<BrandsSidebarModel::BrandEntry> BrandsSidebarModel::matching(const QList<BrandsBrand>& activeBrands,
                                                                   const QString& query)
{
    // Trimming makes a query of spaces behave like an empty one, which keeps every brand.
    const QString q = query.trimmed();
    QList<BrandEntry> out;
    for (const auto& brand : activeBrands)
        if (q.isEmpty() || sidebarMatches(brand.name, q))
            out.append({brand.id, brand.name, brand.color, SidebarRoute::brand(brand.id)});
    return out;
}

QString BrandsSidebarModel::organizationName() const
{
    // Also empty once the brands model has been destroyed, since the QPointer then reads as null.
    return m_brands ? m_brands->workplace().org.name : QString();
}

bool BrandsSidebarModel::showsAgencyRows() const
{
    if (!m_brands)
        return false;
    const Organization& org = m_brands->workplace().org;
    return !org.parentId && org.agency && org.role;
}

QList<BrandsSidebarModel::Row> BrandsSidebarModel::entryRows(const QString& query) const
{
    if (!query.trimmed().isEmpty())
        return {};
    const int active = m_brands ? int(m_brands->activeBrands().size()) : 0;
    // The row for all brands is present even without a brands model, with count 0.
    QList<Row> out {{SidebarRoute::moduleItem(MoreItem::brands), literal("Všechny značky"), QStringLiteral("tag"), active,
                     QStringLiteral("sidebar.brands")}};
    if (showsAgencyRows()) {
        out.append({SidebarRoute::moduleItem(MoreItem::brandAssets), literal("Knihovna assetů"), QStringLiteral("picture"),
                    0, QStringLiteral("sidebar.brandAssets")});
        out.append({SidebarRoute::brandChecks(), literal("Kontroly souladu"), QStringLiteral("shieldCheck"), 0,
                    QStringLiteral("sidebar.brandChecks")});
    }
    return out;
}

QList<BrandsSidebarModel::BrandEntry> BrandsSidebarModel::visibleBrands(const QString& query) const
{
    return m_brands ? matching(m_brands->activeBrands(), query) : QList<BrandEntry> {};
}

bool BrandsSidebarModel::showsNoMatch(const QString& query) const
{
    // A blank query is not reported as a failed search, even when there are no brands.
    return !query.trimmed().isEmpty() && visibleBrands(query).isEmpty();
}

std::optional<SidebarRoute> BrandsSidebarModel::selection() const
{
    if (!m_navigation)
        return std::nullopt;
    return m_navigation->current();
}

std::optional<SidebarRoute> BrandsSidebarModel::submit(const QString& query) const
{
    // Taking the first entry of visibleBrands keeps Return in step with the list on screen. With a
    // blank query that is the first active brand, unlike BrandSidebarModel::submit, which then
    // gives nothing.
    const auto visible = visibleBrands(query);
    if (visible.isEmpty())
        return std::nullopt;
    return visible.first().route;
}

QCoro::Task<> BrandsSidebarModel::appear()
{
    // Nothing is read from this object after the await, so the coroutine does not depend on the
    // model still existing when the load ends.
    if (m_brands && !m_brands->loaded())
        co_await m_brands->load();
}
