#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct Organization;

// The organisation's further areas beyond the fixed sidebar entries.
enum class MoreItem {
    spaces, projects, reports, favorites, inbox, trash, time, finances, deals, companies, contacts, automations,
    campaigns, ads, brands, brandAssets,
};

constexpr auto enumTexts(MoreItem)
{
    using E = MoreItem;
    return std::to_array<EnumEntry<E>>({{E::spaces, "spaces"}, {E::projects, "projects"}, {E::reports, "reports"},
        {E::favorites, "favorites"}, {E::inbox, "inbox"}, {E::trash, "trash"}, {E::time, "time"},
        {E::finances, "finances"}, {E::deals, "deals"}, {E::companies, "companies"}, {E::contacts, "contacts"},
        {E::automations, "automations"}, {E::campaigns, "campaigns"}, {E::ads, "ads"}, {E::brands, "brands"},
        {E::brandAssets, "brandAssets"}});
}

// The web path of the item's page ("/brands/assets" for brandAssets).
QString moreItemPath(MoreItem item);

struct MoreGroup {
    enum class Kind { organization, finance, crm, brand, campaigns, personal };

    Kind kind = Kind::organization;
    QList<MoreItem> items;

    bool operator==(const MoreGroup&) const = default;
};

constexpr auto enumTexts(MoreGroup::Kind)
{
    using E = MoreGroup::Kind;
    return std::to_array<EnumEntry<E>>({{E::organization, "organization"}, {E::finance, "finance"},
        {E::crm, "crm"}, {E::brand, "brand"}, {E::campaigns, "campaigns"}, {E::personal, "personal"}});
}

size_t qHash(const MoreGroup& group, size_t seed = 0);

namespace MoreCatalog {

// Every group with all its items, in kind order.
const QList<MoreGroup>& all();
// The non-empty groups of the organisation's navigation, in kind order.
// `campaigns`: whether the campaigns area is open to the person (none: as listed).
QList<MoreGroup> groups(const Organization& organization, std::optional<bool> campaigns);

} // namespace MoreCatalog
