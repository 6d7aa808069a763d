/*
 * Computes what one brand's sidebar shows from three sources it does not change itself: the work
 * model's shell, the brand list and the navigation. Nothing is cached apart from whether a search
 * is on, so header, groups and selection are worked out again at each call. The constructor
 * forwards the sources' changed signals as its own, which is the cue to read the values again.
 * Rows come from row(), which groups() and overviewRow() share, while a search takes its brands
 * through BrandsSidebarModel::matching.
 */
#include "OrbrinKit/Sidebars/BrandSidebarModel.h"

#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/BrandApp.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

// Sections without a counter give 0. The shell counts in 64 bits and rows hold an int, so larger
// values are clamped: 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a negative
// number.
int countOf(const BrandsShell& shell, BrandSection section)
{
    const auto& c = shell.counts;
    qint64 n = 0;
    switch (section) {
    case BrandSection::templates: n = c.templates; break;
    case BrandSection::documents: n = c.documents; break;
    case BrandSection::creatives: n = c.creatives; break;
    case BrandSection::assets: n = c.assets; break;
    case BrandSection::skills: n = c.skills; break;
    case BrandSection::sharing: n = c.shares; break;
    default: break;
    }
    return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

BrandSidebarModel::BrandSidebarModel(QString brandId, std::shared_ptr<BrandWorkModel> work, BrandsModel* brands,
                                     SidebarNavigation* navigation, QObject* parent)
    : QObject(parent), m_brandId(std::move(brandId)), m_work(std::move(work)), m_brands(brands), m_navigation(navigation)
{
    if (m_work)
        connect(m_work.get(), &BrandWorkModel::changed, this, &BrandSidebarModel::changed);
    if (m_brands)
        connect(m_brands, &BrandsModel::changed, this, &BrandSidebarModel::changed);
    if (m_navigation)
        connect(m_navigation, &SidebarNavigation::changed, this, &BrandSidebarModel::changed);
}

// A blank query gives no brands here, although BrandsSidebarModel::matching would return the whole
// list for it. The check therefore has to come first.
QList<BrandsSidebarModel::BrandEntry> BrandSidebarModel::matches(const QString& query) const
{
    if (!searching(query) || !m_brands)
        return {};
    return BrandsSidebarModel::matching(m_brands->activeBrands(), query);
}

std::optional<BrandSection> BrandSidebarModel::currentSection() const
{
    if (!m_navigation)
        return std::nullopt;
    const SidebarRoute current = m_navigation->current();
    if (current.kind != SidebarRoute::Kind::brand)
        return std::nullopt;
    // The route carries the section as text. Text that names no BrandSection gives no value, so no
    // row is selected.
    return EnumText::from<BrandSection>(current.section);
}

// The route is built with this sidebar's own brand id and no detail, so it equals the route that
// row() gives the same section even while the page shows a detail of it.
std::optional<SidebarRoute> BrandSidebarModel::selection() const
{
    if (const auto section = currentSection())
        return SidebarRoute::brand(m_brandId, EnumText::raw(*section));
    return std::nullopt;
}

std::optional<BrandSidebarModel::Header> BrandSidebarModel::header() const
{
    if (!m_work || !m_work->shell())
        return std::nullopt;
    const BrandsShell& shell = *m_work->shell();
    Header header;
    header.name = shell.brand.name;
    // A colour text that names no LabelColor falls back to blue.
    header.color = EnumText::from<LabelColor>(shell.brand.color).value_or(LabelColor::blue);
    if (const auto& approved = shell.versions.approved) {
        // An approved version takes precedence over the draft. Only the exact text "client" picks
        // the client wording; any other decider gets the team wording.
        header.status = approved->decidedAs == QStringLiteral("client") ? L10n::App::Mac::manualKlient(approved->label)
                                                                        : L10n::App::Mac::manualTym(approved->label);
    } else {
        header.status = L10n::BrandApp::versionDraft(shell.versions.draft.label);
    }
    header.percent = shell.readiness.percent;
    header.percentText = BrandSections::percentText(header.percent, QLocale());
    // %lld takes the number and %% stands for one percent sign, so 60 reads "60 % připraveno".
    header.percentHelp = L10nTable::literal("%lld %% připraveno", {L10nTable::Argument::number(header.percent)});
    return header;
}

bool BrandSidebarModel::editorsOnly(BrandSection section)
{
    using S = BrandSection;
    switch (section) {
    case S::generator:
    case S::templates:
    case S::documents:
    case S::context:
    case S::skills:
    case S::compliance:
    case S::sharing: return true;
    default: return false;
    }
}

BrandSidebarModel::SectionRow BrandSidebarModel::row(BrandSection section) const
{
    SectionRow out;
    out.section = section;
    out.title = BrandSections::title(section);
    out.icon = BrandSections::icon(section);
    out.route = SidebarRoute::brand(m_brandId, EnumText::raw(section));
    // Without a shell the row still has its title, icon and route, with count 0 and no mark, so
    // the sidebar can be drawn and used before the data arrives.
    if (!m_work || !m_work->shell())
        return out;
    const BrandsShell& shell = *m_work->shell();
    out.count = countOf(shell, section);
    if (BrandSections::isManual(section)) {
        const auto readiness = shell.sectionReadiness(EnumText::raw(section));
        // The limit itself counts as ready: with readyPercent at 75, a section at 74 is marked and
        // one at 75 is not. A section without a readiness record stays unmarked.
        if (readiness && readiness->percent < readyPercent) {
            out.caution = true;
            out.accessibilityValue = L10nTable::literal("Hotovo z %lld %%", {L10nTable::Argument::number(readiness->percent)});
        }
    }
    return out;
}

BrandSidebarModel::SectionRow BrandSidebarModel::overviewRow() const
{
    return row(BrandSection::overview);
}

QList<BrandSidebarModel::Group> BrandSidebarModel::groups() const
{
    const bool canEdit = m_work && m_work->canEdit();
    QList<Group> out;
    for (const auto group : BrandSections::groups()) {
        Group shown {group, BrandSections::groupTitle(group), {}};
        for (const BrandSection section : BrandSections::sections(group))
            if (canEdit || !editorsOnly(section))
                shown.rows.append(row(section));
        if (!shown.rows.isEmpty())
            out.append(shown);
    }
    return out;
}

// A blank query matches nothing, so Return then opens nothing.
std::optional<SidebarRoute> BrandSidebarModel::submit(const QString& query) const
{
    const auto found = matches(query);
    if (found.isEmpty())
        return std::nullopt;
    return found.first().route;
}

void BrandSidebarModel::searchChanged(const QString& query)
{
    const bool now = searching(query);
    // Only the change between searching and not searching matters. Typing "a" and then "ab" asks
    // for the brands once, and a query of spaces does not count as a search. If the list is still
    // not loaded when a later search starts, it is requested again.
    if (now == m_searching)
        return;
    m_searching = now;
    if (now && m_brands && !m_brands->loaded())
        QCoro::connect(m_brands->load(), m_brands.data(), [] { });
}
