/*
 * Describes an organisation as one person sees it: identity, role, capability flags, permissions
 * and navigation. The static `fields` templates hand a visitor each text key with its member
 * pointer, so generic code can walk a type without naming its members. Equality is defaulted and
 * each hash lists the same members by hand. A member added later therefore needs its own entry in
 * the hash and, where the type has one, in `fields`; equality picks it up by itself.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/EnumText.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The person's role in an organisation.
enum class OrgRole { owner, admin, member, viewer };

// The unnamed parameter carries no value: its type alone selects this overload among the
// `enumTexts` functions of other enums.
constexpr auto enumTexts(OrgRole)
{
    return std::to_array<EnumEntry<OrgRole>>({
        {OrgRole::owner, "owner"},
        {OrgRole::admin, "admin"},
        {OrgRole::member, "member"},
        {OrgRole::viewer, "viewer"},
    });
}

// Capability flags the backend computes for the person in an organisation.
struct OrgCapabilities {
    // Each flag starts false, so a default-built object grants nothing until a flag is set.
    bool staff = false;
    bool agencyTools = false;
    bool orgAdmin = false;
    bool canInvite = false;
    bool canFinances = false;
    bool canCreateSpace = false;
    bool canCreateProject = false;
    bool company = false;
    bool seesMoney = false;
    bool invoicing = false;
    bool workTime = false;
    bool canUnbill = false;
    bool crm = false;
    bool reportsProfit = false;
    bool reportsDeals = false;

    // Every flag false.
    static const OrgCapabilities none;

    template <class F>
    static void fields(F& f)
    {
        f("staff", &OrgCapabilities::staff);
        f("agencyTools", &OrgCapabilities::agencyTools);
        f("orgAdmin", &OrgCapabilities::orgAdmin);
        f("canInvite", &OrgCapabilities::canInvite);
        f("canFinances", &OrgCapabilities::canFinances);
        f("canCreateSpace", &OrgCapabilities::canCreateSpace);
        f("canCreateProject", &OrgCapabilities::canCreateProject);
        f("company", &OrgCapabilities::company);
        f("seesMoney", &OrgCapabilities::seesMoney);
        f("invoicing", &OrgCapabilities::invoicing);
        f("workTime", &OrgCapabilities::workTime);
        f("canUnbill", &OrgCapabilities::canUnbill);
        f("crm", &OrgCapabilities::crm);
        f("reportsProfit", &OrgCapabilities::reportsProfit);
        f("reportsDeals", &OrgCapabilities::reportsDeals);
    }
    bool operator==(const OrgCapabilities&) const = default;
};

// Defined after the struct because the type is incomplete inside its own braces; `inline` lets
// several source files include the definition.
inline constexpr OrgCapabilities OrgCapabilities::none {};

size_t qHash(const OrgCapabilities& c, size_t seed = 0);

// The modules and apps an organisation's navigation offers.
struct OrgNavigation {
    struct App {
        QString key;
        QStringList modules;

        template <class F>
        static void fields(F& f)
        {
            f("key", &App::key);
            f("modules", &App::modules);
        }
        bool operator==(const App&) const = default;
    };

    QStringList modules;
    QList<App> apps;

    // Both lists empty.
    static const OrgNavigation empty;

    template <class F>
    static void fields(F& f)
    {
        f("modules", &OrgNavigation::modules);
        f("apps", &OrgNavigation::apps);
    }
    bool operator==(const OrgNavigation&) const = default;
};

inline const OrgNavigation OrgNavigation::empty {};

// Qt hashes a list through the `qHash` of its elements, so hashing `apps` below depends on this
// overload.
inline size_t qHash(const OrgNavigation::App& a, size_t seed = 0)
{
    return Hashing::values(seed, a.key, a.modules);
}

inline size_t qHash(const OrgNavigation& n, size_t seed = 0)
{
    return Hashing::values(seed, n.modules, n.apps);
}

// One organisation the signed-in person belongs to.
struct Organization {
    QString id;
    QString name;
    QString slug;
    QString brandColor;
    std::optional<QString> logoPath;
    std::optional<QString> parentId;
    // An unset role is a state of its own and differs from `viewer`.
    std::optional<OrgRole> role;
    bool agency = false;
    QStringList modules;
    QSet<QString> permissions;
    OrgCapabilities capabilities;
    OrgNavigation navigation;

    // Both lookups match the whole key, case included, and give false for an unknown one. Modules
    // are a list and searched one by one; permissions are a set and found by hash.
    bool hasModule(const QString& key) const { return modules.contains(key); }
    bool hasPermission(const QString& key) const { return permissions.contains(key); }

    bool operator==(const Organization&) const = default;
};

// Module order counts, here as in the comparison. The permissions' hash does not depend on the
// set's iteration order, so equal sets give equal hashes.
inline size_t qHash(const Organization& o, size_t seed = 0)
{
    return Hashing::values(seed, o.id, o.name, o.slug, o.brandColor, o.logoPath, o.parentId, o.role, o.agency,
                           o.modules, o.permissions, o.capabilities, o.navigation);
}
