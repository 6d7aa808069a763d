/*
 * Derives the visible settings sections from the access flags and hashes the whole record.
 */
#include "OrbrinCore/Settings/OrgSettingsAccess.h"

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/RecordHash.h"

// Organization and calendar are listed for everyone. With agencyTools alone the list is
// organization, modules, fields, templates, calendar; integrations additionally needs staff,
// canEdit, or finances together with invoicing.
QList<OrgSettingsSection> OrgSettingsAccess::sections() const
{
    using S = OrgSettingsSection;
    QList<S> out = {S::organization};
    if (staff || canEdit || !invitableSpaceIds.isEmpty())
        out << S::members << S::roles;
    if (agencyTools)
        out << S::modules << S::fields << S::templates;
    out << S::calendar;
    if (agencyTools && (staff || canEdit || (canFinances && invoicing)))
        out << S::integrations;
    return out;
}

size_t qHash(const OrgSettingsAccess& a, size_t seed)
{
    const std::optional<QString> role = a.role ? std::optional<QString>(EnumText::raw(*a.role)) : std::nullopt;
    return Hashing::values(seed, a.orgId, role, a.canEdit, a.staff, a.agencyTools, a.invitableSpaceIds, a.canFinances,
                               a.invoicing, a.taskSpaceIds);
}
