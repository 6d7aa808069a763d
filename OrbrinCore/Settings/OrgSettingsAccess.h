/*
 * Condenses an organisation and an account into a flat record of what the person may do in the
 * settings. make fills the record once from permissions, capabilities, modules and spaces; the
 * sections and the small predicates are then computed from those fields alone. The record does not
 * follow later changes in its sources, so it has to be made again when they change. Equality and
 * qHash let two such records be compared.
 */
#pragma once

#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Records/Organization.h"
#include "OrbrinCore/Records/Space.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

enum class OrgSettingsSection { organization, members, roles, modules, fields, templates, calendar, integrations };

constexpr auto enumTexts(OrgSettingsSection)
{
    using S = OrgSettingsSection;
    return std::to_array<EnumEntry<S>>({{S::organization, "organization"}, {S::members, "members"}, {S::roles, "roles"},
                                        {S::modules, "modules"}, {S::fields, "fields"}, {S::templates, "templates"},
                                        {S::calendar, "calendar"}, {S::integrations, "integrations"}});
}

// What the signed-in person may do in the organisation settings.
struct OrgSettingsAccess {
    QString orgId;
    std::optional<OrgRole> role;
    bool canEdit = false;
    bool staff = false;
    bool agencyTools = false;
    // Non-personal spaces of this organisation in which the person holds "member.manage".
    QList<QString> invitableSpaceIds;
    bool canFinances = false;
    bool invoicing = false;
    // Non-personal spaces within the account's scope for this organisation where the person is
    // staff and holds "task.create".
    QList<QString> taskSpaceIds;

    // From the session's organisation and account records: an organisation
    // with `id`, `role`, `modules`, `permissions` and `capabilities`
    // (`staff`, `agencyTools`, `canFinances`); an account with `spaces` and
    // `scope(orgId)`.
    template <class Organization, class Account>
    static OrgSettingsAccess make(const Organization& org, const Account& account);

    QList<OrgSettingsSection> sections() const;
    // An absent role compares unequal to owner, so this is false without a role.
    bool isOwner() const { return role == OrgRole::owner; }
    // Narrower than the condition for the members section: staff alone see that section but cannot
    // invite.
    bool canInvite() const { return canEdit || !invitableSpaceIds.isEmpty(); }

    bool operator==(const OrgSettingsAccess&) const = default;
};

size_t qHash(const OrgSettingsAccess& access, size_t seed = 0);

template <class Organization, class Account>
OrgSettingsAccess OrgSettingsAccess::make(const Organization& org, const Account& account)
{
    OrgSettingsAccess out;
    out.orgId = org.id;
    out.role = org.role;
    out.canEdit = org.permissions.contains(QStringLiteral("org.settings"));
    out.staff = org.capabilities.staff;
    out.canFinances = org.capabilities.canFinances;
    // The capability counts only together with a role in the organisation; without one the agency
    // sections stay hidden.
    out.agencyTools = org.capabilities.agencyTools && org.role.has_value();
    out.invoicing = org.modules.contains(QStringLiteral("invoicing"));
    const QList<QString> scope = account.scope(org.id);
    for (const auto& space : account.spaces) {
        if (space.kind == SpaceKind::personal)
            continue;
        // The two lists are filled independently, so one space can be in both, in one or in
        // neither.
        if (space.orgId == org.id && space.permissions.contains(QStringLiteral("member.manage")))
            out.invitableSpaceIds.push_back(space.id);
        // Tested against the scope list rather than org.id, so which organisations count is
        // decided by account.scope.
        if (space.isStaff && scope.contains(space.orgId) && space.permissions.contains(QStringLiteral("task.create")))
            out.taskSpaceIds.push_back(space.id);
    }
    return out;
}
