/*
 * Combines all fifteen capability flags with the seed, so two sets that compare equal hash alike
 * under the same seed.
 */
#include "OrbrinCore/Records/Organization.h"

size_t qHash(const OrgCapabilities& c, size_t seed)
{
    return Hashing::values(seed, c.staff, c.agencyTools, c.orgAdmin, c.canInvite, c.canFinances, c.canCreateSpace,
                           c.canCreateProject, c.company, c.seesMoney, c.invoicing, c.workTime, c.canUnbill, c.crm,
                           c.reportsProfit, c.reportsDeals);
}
