/*
 * Turns a navigation route into the place the sidebar's middle band shows, and supplies the
 * titles, icons, search prompts and text matching around it. AvailableApp::list reduces the module
 * catalogue to the apps that have pages, and SidebarPlace::resolve takes such a list to find the
 * app a module item belongs to. Nothing here keeps state, so a place follows entirely from the
 * route, the page's space and the app list passed in. The hash at the end has to stay in step with
 * the equality in the header.
 */
#include "OrbrinKit/Sidebars/SidebarPlace.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Localisation/L10n/App.h"
#include "OrbrinCore/Localisation/L10n/Shell.h"
#include "OrbrinCore/Localisation/L10n/SpacesApp.h"
#include "OrbrinCore/Localisation/L10nTable.h"
#include "OrbrinCore/Records/Organization.h"

namespace {

using L10nTable::literal;

// Compatibility decomposition splits an accented letter into its base letter and a combining mark;
// dropping the marks and folding case leaves the bare text. "Koš" becomes "Kos" plus a caron, then
// "Kos", then "kos".
QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out.toCaseFolded();
}

} // namespace

QString sidebarAppName(SidebarApp app)
{
    // There is no default label, so compilers can warn when a new app has no name yet; the empty
    // return covers values outside the enumeration.
    switch (app) {
    case SidebarApp::crm: return literal("CRM");
    case SidebarApp::finance: return literal("Finance");
    case SidebarApp::brand: return literal("Brand");
    case SidebarApp::campaigns: return literal("Kampaně");
    }
    return {};
}

QList<AvailableApp> AvailableApp::list(const Organization& organization, bool campaigns)
{
    const QList<MoreGroup> groups = MoreCatalog::groups(organization, campaigns);
    // The order of this table decides the order of the result, whatever order the catalogue lists
    // its groups in. Groups of other kinds are left out.
    const std::pair<SidebarApp, MoreGroup::Kind> kinds[] {
        {SidebarApp::crm, MoreGroup::Kind::crm},
        {SidebarApp::finance, MoreGroup::Kind::finance},
        {SidebarApp::brand, MoreGroup::Kind::brand},
        {SidebarApp::campaigns, MoreGroup::Kind::campaigns},
    };
    QList<AvailableApp> out;
    for (const auto& [app, kind] : kinds)
        for (const MoreGroup& group : groups)
            if (group.kind == kind) {
                // An app whose group has no items is skipped, which keeps the promise that a
                // listed app has pages. The break applies either way, so the first group of a kind
                // decides.
                if (!group.items.isEmpty())
                    out.append({app, group.items});
                break;
            }
    return out;
}

QString moreItemTitle(MoreItem item)
{
    switch (item) {
    case MoreItem::spaces: return literal("Prostory");
    case MoreItem::projects: return literal("Projekty");
    case MoreItem::reports: return literal("Reporty");
    case MoreItem::favorites: return literal("Oblíbené");
    case MoreItem::inbox: return literal("Oznámení");
    case MoreItem::trash: return literal("Koš");
    case MoreItem::time: return literal("Výkazy");
    case MoreItem::finances: return literal("Rozpočty");
    case MoreItem::deals: return literal("Obchody");
    case MoreItem::companies: return literal("Firmy");
    case MoreItem::contacts: return literal("Kontakty");
    case MoreItem::automations: return literal("Automatizace");
    case MoreItem::campaigns: return literal("Obsahový kalendář");
    case MoreItem::ads: return literal("Reklamy");
    case MoreItem::brands: return literal("Značky");
    case MoreItem::brandAssets: return literal("Assety");
    }
    return {};
}

QString moreItemIcon(MoreItem item)
{
    switch (item) {
    case MoreItem::spaces: return QStringLiteral("folder");
    case MoreItem::projects: return QStringLiteral("projects");
    case MoreItem::reports: return QStringLiteral("layoutGrid");
    case MoreItem::favorites: return QStringLiteral("star");
    case MoreItem::inbox: return QStringLiteral("bell");
    case MoreItem::trash: return QStringLiteral("trash2");
    case MoreItem::time: return QStringLiteral("timer");
    case MoreItem::finances: return QStringLiteral("wallet");
    case MoreItem::deals: return QStringLiteral("trendingUp");
    case MoreItem::companies: return QStringLiteral("building2");
    case MoreItem::contacts: return QStringLiteral("users");
    case MoreItem::automations: return QStringLiteral("zap");
    case MoreItem::campaigns: return QStringLiteral("calendarRange");
    case MoreItem::ads: return QStringLiteral("trendingUp");
    case MoreItem::brands: return QStringLiteral("tag");
    case MoreItem::brandAssets: return QStringLiteral("picture");
    }
    return {};
}

bool sidebarMatches(const QString& text, const QString& trimmedQuery)
{
    // An empty query lets every row through. The query is not trimmed here: a leading space left
    // in it would have to occur in the text as well.
    if (trimmedQuery.isEmpty())
        return true;
    return folded(text).contains(folded(trimmedQuery));
}

int SidebarPlace::depth() const
{
    switch (kind) {
    case Kind::organization: return 0;
    case Kind::spaces:
    case Kind::brands:
    case Kind::app: return 1;
    case Kind::space:
    case Kind::brand: return 2;
    }
    return 0;
}

QString SidebarPlace::searchPrompt() const
{
    switch (kind) {
    case Kind::organization: return L10n::Shell::search();
    case Kind::spaces: return L10n::SpacesApp::searchSpaces();
    case Kind::space: return L10n::SpacesApp::searchSpace();
    case Kind::app: return L10n::App::Mac::hledatStranky();
    case Kind::brands:
    case Kind::brand: return L10n::App::Mac::hledatZnacky();
    }
    return {};
}

SidebarPlace SidebarPlace::resolve(const SidebarRoute& route, const std::optional<QString>& pageSpaceId,
                                   const QList<AvailableApp>& apps)
{
    using K = SidebarRoute::Kind;
    switch (route.kind) {
    case K::space:
    case K::spaceSection: return space(route.id);
    case K::spacesLibrary: return spaces();
    // An item route carries just the item's id, so the space has to come from the open page. Until
    // the page reports one, the sidebar shows the organisation.
    case K::item: return pageSpaceId ? space(*pageSpaceId) : organization();
    case K::brand: return brand(route.id);
    default: break;
    }
    // Reached by the top, module and other kinds. The first app whose pages contain the module
    // wins, and the brand app leads to the brands place instead of an app place. Thus
    // brandChecks(), of kind other with module brands, gives brands() when the brand app lists
    // that item, and organization() when no app does.
    if (route.module) {
        for (const AvailableApp& app : apps)
            if (app.items.contains(*route.module))
                return app.app == SidebarApp::brand ? brands() : appPlace(app.app);
    }
    return organization();
}

size_t qHash(const SidebarPlace& place, size_t seed)
{
    seed = Hashing::values(seed, static_cast<int>(place.kind));
    // Equality compares the app for this kind alone, so the app may enter the hash only here.
    // Hashing it for other kinds would let two equal places get different hashes and break lookups
    // in a QHash or QSet.
    if (place.kind == SidebarPlace::Kind::app)
        return Hashing::values(seed, EnumText::raw(place.app));
    if (!place.id.isEmpty())
        return Hashing::values(seed, place.id);
    return seed;
}
