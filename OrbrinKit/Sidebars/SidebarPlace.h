#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Sidebars/MoreCatalog.h"
#include "OrbrinKit/Sidebars/SidebarNavigation.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

struct Organization;

// The organisation's module apps with a sidebar of their own.
enum class SidebarApp { crm, finance, brand, campaigns };

constexpr auto enumTexts(SidebarApp)
{
    return std::to_array<EnumEntry<SidebarApp>>({{SidebarApp::crm, "crm"}, {SidebarApp::finance, "finance"},
        {SidebarApp::brand, "brand"}, {SidebarApp::campaigns, "campaigns"}});
}

QString sidebarAppName(SidebarApp app);

// One app the organisation has, with its pages in catalogue order (never empty).
struct AvailableApp {
    SidebarApp app = SidebarApp::crm;
    QList<MoreItem> items;

    bool operator==(const AvailableApp&) const = default;

    // The organisation's apps in app order; `campaigns`: whether the campaigns
    // module is open to the person.
    static QList<AvailableApp> list(const Organization& organization, bool campaigns);
};

// Localised title of a module item's page.
QString moreItemTitle(MoreItem item);
// Icon raw name of a module item's page (an OrbrinIcon raw value).
QString moreItemIcon(MoreItem item);

// The text of the sidebar search field, and how often it was submitted.
struct SidebarSearch {
    QString query;
    int submits = 0;
    bool operator==(const SidebarSearch&) const = default;

    // The query without white space at both ends.
    QString trimmed() const { return query.trimmed(); }
};

// Case- and diacritic-insensitive containment, as the sidebars search.
bool sidebarMatches(const QString& text, const QString& trimmedQuery);

// The place the sidebar's middle band shows.
struct SidebarPlace {
    enum class Kind { organization, spaces, space, app, brands, brand };

    Kind kind = Kind::organization;
    QString id;
    SidebarApp app = SidebarApp::crm;

    static SidebarPlace organization() { return {}; }
    static SidebarPlace spaces() { return {Kind::spaces, {}, SidebarApp::crm}; }
    static SidebarPlace space(QString id) { return {Kind::space, std::move(id), SidebarApp::crm}; }
    static SidebarPlace appPlace(SidebarApp app) { return {Kind::app, {}, app}; }
    static SidebarPlace brands() { return {Kind::brands, {}, SidebarApp::crm}; }
    static SidebarPlace brand(QString id) { return {Kind::brand, std::move(id), SidebarApp::crm}; }

    bool operator==(const SidebarPlace& other) const
    {
        return kind == other.kind && id == other.id && (kind != Kind::app || app == other.app);
    }

    int depth() const;
    // Placeholder text of the search field.
    QString searchPrompt() const;

    static SidebarPlace resolve(const SidebarRoute& route, const std::optional<QString>& pageSpaceId,
                                const QList<AvailableApp>& apps);
};

size_t qHash(const SidebarPlace& place, size_t seed = 0);
