/*
 * Finds the Czech title, the longer resource title and the icon name for any Destination. Kinds
 * with a route payload are handled by a switch that reads the route and then picks a literal or a
 * row of a table indexed by enum value; the remaining kinds are searched for in simpleRows.
 * titleKey and resourceKey return catalogue keys, and title and titleResource pass those through
 * the lookup for the current language, except for agents and tasks. The tables are constant and
 * must follow the order of the enums in Destination.h.
 */
#include "OrbrinCore/Navigation/DestinationTitles.h"

#include "OrbrinCore/Localisation/L10n/AiAgents.h"
#include "OrbrinCore/Localisation/L10n/TaskViews.h"
#include "OrbrinCore/Localisation/L10nTable.h"

#include <array>

namespace DestinationTitles {

namespace {

using K = Destination::Kind;

struct Row {
    K kind;
    const char* title;
    const char* icon;
};

// Searched by kind, so the order of rows is free, unlike in the tables below. It also covers
// space, project and item, which carry an id but have a fixed title. The agent row serves only its
// icon: titleKey answers for agents before it gets here, so the empty title is not used.
constexpr std::array<Row, 25> simpleRows {{
    {K::home, "Domů", "home"}, {K::inbox, "Oznámení", "bell"}, {K::tasks, "Úkoly", "squareCheckBig"},
    {K::calendar, "Kalendář", "calendarDays"}, {K::chat, "Chat", "messageCircle"},
    {K::spaces, "Všechny prostory", "layers"}, {K::favorites, "Oblíbené", "star"},
    {K::reports, "Reporty", "layoutGrid"}, {K::trash, "Koš", "trash2"}, {K::time, "Výkazy", "timer"},
    {K::deals, "Obchody", "trendingUp"}, {K::companies, "Firmy", "building2"},
    {K::contacts, "Kontakty", "users"}, {K::campaigns, "Obsahový kalendář", "calendarRange"},
    {K::projects, "Projekty", "projects"}, {K::finances, "Rozpočty", "wallet"},
    {K::automations, "Automatizace", "zap"}, {K::ads, "Reklamy", "megaphone"}, {K::brands, "Značky", "tag"},
    {K::brandAssets, "Assety", "picture"}, {K::gettingStarted, "Začínáme", "sparkles"},
    {K::space, "Prostory", "folder"}, {K::project, "Projekty", "projects"}, {K::item, "Dokument", "fileText"},
    {K::agent, "", "sparkles"},
}};

struct Entry {
    const char* title;
    const char* icon;
};

// One row per SpacesShelf value, in enum order.
constexpr std::array<Entry, 6> shelfRows {{{"Všechny prostory", "layers"}, {"Nedávné", "history"},
    {"Oblíbené", "star"}, {"Sdílené s klienty", "users"}, {"Šablony prostorů", "copy"},
    {"Archivované", "archive"}}};

// One row per SpaceSection value, in enum order. These short titles don't mention the space;
// sectionResources holds the fuller ones.
constexpr std::array<Entry, 9> sectionRows {{{"Přehled", "layoutGrid"}, {"Úkoly", "squareCheckBig"},
    {"Kalendář", "calendarDays"}, {"Chat", "messageCircle"}, {"Soubory", "folder"}, {"Obsah", "fileText"},
    {"Lidé a přístup", "users"}, {"Nastavení prostoru", "settings"}, {"Koš", "trash2"}}};

// Parallel to sectionRows and indexed by the same enum. For trash, value 8, the title is "Koš" and
// the resource title "Koš prostoru". Both arrays need a new entry when a section is added.
constexpr std::array<const char*, 9> sectionResources {"Přehled prostoru", "Úkoly prostoru", "Kalendář prostoru",
    "Chat prostoru", "Soubory prostoru", "Obsah prostoru", "Lidé a přístup", "Nastavení prostoru", "Koš prostoru"};

// In the order of CRMRoute::Kind: forecast is 4 and gives "Prognóza".
constexpr std::array<Entry, 6> crmRows {{{"Obchod", "circleDollarSign"}, {"Firma", "building2"},
    {"Kontakt", "user"}, {"Nabídka", "fileText"}, {"Prognóza", "barChart3"}, {"Paušály", "repeat"}}};

struct WorkEntry {
    const char* title;
    const char* resource;
    const char* icon;
};

// In the order of WorkRoute::Kind. The resource text adds the area where the short title would be
// ambiguous: "Přehled" becomes "Reporty – přehled". Where the title is clear by itself, both
// columns are the same.
constexpr std::array<WorkEntry, 11> workRows {{
    {"Měsíc", "Výkazy – měsíc", "calendarDays"},
    {"Záznamy", "Výkazy – záznamy", "listChecks"},
    {"Tým", "Výkazy – tým a schvalování", "users"},
    {"Sazby a rozpočty", "Sazby a rozpočty", "circleDollarSign"},
    {"Rozpočet projektu", "Rozpočet projektu", "wallet"},
    {"Přehled", "Reporty – přehled", "layoutGrid"},
    {"Obchod", "Reporty – obchod", "trendingUp"},
    {"Ziskovost", "Reporty – ziskovost", "circleDollarSign"},
    {"Vlastní report", "Vlastní report", "barChart3"},
    {"Uložené reporty", "Uložené reporty", "bookmark"},
    {"Report pro klienta", "Report pro klienta", "send"},
}};

// In the order of BrandSection: motion is 10 and reads "Pohyb". Inserting a section in the middle
// of the enum without a row here would shift every later title and icon.
constexpr std::array<Entry, 22> brandRows {{
    {"Přehled", "layoutGrid"}, {"Strategie", "target"}, {"Publikum", "users"}, {"Tón komunikace", "messageCircle"},
    {"Logo", "sparkles"}, {"Barvy", "palette"}, {"Typografie", "type"}, {"Fotografie", "camera"},
    {"Grafické prvky", "picture"}, {"Layout", "layoutGrid"}, {"Pohyb", "play"}, {"Generátor", "sparkles"},
    {"Šablony", "copy"}, {"Dokumenty", "fileText"}, {"Kreativy", "picture"}, {"Assety", "folder"},
    {"Kontext pro AI", "sparkles"}, {"Dovednosti", "zap"}, {"Kontroly souladu", "shieldCheck"},
    {"Export", "download"}, {"Sdílení", "share2"}, {"Verze", "history"},
}};

template <class E, std::size_t N>
const auto& at(const std::array<E, N>& table, auto index)
{
    // A scoped enum doesn't convert to an integer by itself, hence the cast. The index isn't
    // range-checked, so each table needs a row for every value of its enum.
    return table[static_cast<std::size_t>(index)];
}

QString text(const char* literal)
{
    // The titles contain Czech letters, so they must be read as UTF-8; Latin-1 would garble
    // "Domů".
    return QString::fromUtf8(literal);
}

QString localised(const QString& key)
{
    // The language is asked for on each call, so nothing here holds on to a text from an earlier
    // language.
    return L10nTable::text(key, {}, L10nTable::currentLanguage());
}

} // namespace

QString workRouteTitle(WorkRoute::Kind kind)
{
    return text(at(workRows, kind).title);
}

QString workRouteTitleResource(WorkRoute::Kind kind)
{
    return text(at(workRows, kind).resource);
}

QString spaceSectionTitleResource(SpaceSection section)
{
    return text(at(sectionResources, section));
}

QString brandSectionTitle(BrandSection section)
{
    return text(at(brandRows, section).title);
}

QString brandSectionIcon(BrandSection section)
{
    return text(at(brandRows, section).icon);
}

QString titleKey(const Destination& d)
{
    // Route payloads are dereferenced without a null check, so the kind must come with its
    // matching payload, as the Destination factories ensure. A bare K::work, for instance, has no
    // WorkRoute to read.
    switch (d.kind) {
    case K::agent: return L10n::AiAgents::unnamed();
    case K::task: return L10n::TaskViews::timelineLead();
    case K::spacesMore: {
        const SpacesRoute& r = *d.route<SpacesRoute>();
        switch (r.kind) {
        case SpacesRoute::Kind::shelf: return text(at(shelfRows, r.shelfValue).title);
        case SpacesRoute::Kind::section: return text(at(sectionRows, r.sectionValue).title);
        case SpacesRoute::Kind::event: return QStringLiteral("Schůzka");
        case SpacesRoute::Kind::sharedWithMe: return QStringLiteral("Sdíleno se mnou");
        }
        // Reached only if the route's kind is outside its enum, since the switch covers all its
        // values.
        return {};
    }
    case K::crmMore: return text(at(crmRows, d.route<CRMRoute>()->kind).title);
    case K::work: return workRouteTitle(d.route<WorkRoute>()->kind);
    case K::marketing:
        switch (d.route<MarketingRoute>()->kind) {
        case MarketingRoute::Kind::automation: return QStringLiteral("Automatizace");
        case MarketingRoute::Kind::newAutomation: return QStringLiteral("Nová automatizace");
        case MarketingRoute::Kind::adAccounts: return QStringLiteral("Reklamní účty");
        }
        return {};
    case K::brand: {
        const BrandRoute& r = *d.route<BrandRoute>();
        // Tested first because checks belongs to no single brand and its section field is only the
        // default; going on would give "Přehled". A brand's own compliance section gets the same
        // title from brandRows.
        if (r.kind == BrandRoute::Kind::checks)
            return QStringLiteral("Kontroly souladu");
        return brandSectionTitle(r.section);
    }
    case K::personal:
        if (*d.route<PersonalRoute>() == PersonalRoute::review)
            return QStringLiteral("Týdenní přehled");
        return QStringLiteral("Organizace");
    default: break;
    }
    // The kinds left over have no route, so a search by kind is enough. A kind with no row gives
    // an empty string.
    for (const Row& row : simpleRows)
        if (row.kind == d.kind)
            return text(row.title);
    return {};
}

QString resourceKey(const Destination& d)
{
    // The place for all spaces is titled "Všechny prostory" but has the shorter resource title
    // "Prostory".
    if (d.kind == K::spaces)
        return QStringLiteral("Prostory");
    // Only pages whose resource title differs are caught here; the rest fall through to titleKey.
    // The recent shelf gives "Nedávné prostory" instead of "Nedávné", while the templates shelf,
    // an event or sharedWithMe keeps its ordinary title.
    if (const auto* r = d.route<SpacesRoute>()) {
        if (r->kind == SpacesRoute::Kind::shelf) {
            switch (r->shelfValue) {
            case SpacesShelf::recent: return QStringLiteral("Nedávné prostory");
            case SpacesShelf::favorites: return QStringLiteral("Oblíbené prostory");
            case SpacesShelf::archived: return QStringLiteral("Archivované prostory");
            default: break;
            }
        }
        if (r->kind == SpacesRoute::Kind::section)
            return spaceSectionTitleResource(r->sectionValue);
    }
    if (const auto* r = d.route<WorkRoute>())
        return workRouteTitleResource(r->kind);
    return titleKey(d);
}

QString title(const Destination& d)
{
    // Agent and task texts come from L10n functions, not from the literals here, so they are
    // returned as they are, with no second lookup.
    if (d.kind == K::agent || d.kind == K::task)
        return titleKey(d);
    return localised(titleKey(d));
}

QString titleResource(const Destination& d)
{
    // The same exception as in title; resourceKey would end in titleKey for these two kinds
    // anyway.
    if (d.kind == K::agent || d.kind == K::task)
        return titleKey(d);
    return localised(resourceKey(d));
}

QString icon(const Destination& d)
{
    // Follows the same cases as titleKey and needs the same match of kind and payload. Agents have
    // no case here and take their icon from simpleRows. Icon names are identifiers, so they are
    // never localised.
    switch (d.kind) {
    case K::task: return QStringLiteral("squareCheckBig");
    case K::spacesMore: {
        const SpacesRoute& r = *d.route<SpacesRoute>();
        switch (r.kind) {
        case SpacesRoute::Kind::shelf: return text(at(shelfRows, r.shelfValue).icon);
        case SpacesRoute::Kind::section: return text(at(sectionRows, r.sectionValue).icon);
        case SpacesRoute::Kind::event: return QStringLiteral("calendarDays");
        case SpacesRoute::Kind::sharedWithMe: return QStringLiteral("users");
        }
        return {};
    }
    case K::crmMore: return text(at(crmRows, d.route<CRMRoute>()->kind).icon);
    case K::work: return text(at(workRows, d.route<WorkRoute>()->kind).icon);
    case K::marketing:
        // The two automation pages share one icon, although their titles differ.
        if (d.route<MarketingRoute>()->kind == MarketingRoute::Kind::adAccounts)
            return QStringLiteral("megaphone");
        return QStringLiteral("zap");
    case K::brand: {
        const BrandRoute& r = *d.route<BrandRoute>();
        if (r.kind == BrandRoute::Kind::checks)
            return QStringLiteral("shieldCheck");
        return brandSectionIcon(r.section);
    }
    case K::personal:
        if (*d.route<PersonalRoute>() == PersonalRoute::review)
            return QStringLiteral("calendarRange");
        return QStringLiteral("building2");
    default: break;
    }
    // As in titleKey, a kind without a row gives an empty string.
    for (const Row& row : simpleRows)
        if (row.kind == d.kind)
            return text(row.icon);
    return {};
}

} // namespace DestinationTitles
