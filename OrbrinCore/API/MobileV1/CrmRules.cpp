/*
 * Supplies the rules() definitions of six CRM page requests, all returning a reference to one
 * shared table. A change to that table therefore affects all six pages at once.
 */
#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileV1/CrmDeal.h"
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/API/MobileV1/CrmPerson.h"
#include "OrbrinCore/API/MobileV1/CrmProposal.h"

namespace MobileV1 {

namespace {

// Every CRM page read names its organisation by slug; nothing else of these
// requests is constrained.
const MobileRules& orgSlugRules()
{
    // Built on the first call, thread-safely, and kept until the program ends, so the returned
    // reference stays valid. Lengths 1 and 120 are within the limits; 0 and 121 are not.
    static const MobileRules rules = [] {
        MobileRule slug;
        slug.minLength = 1;
        slug.maxLength = 120;
        return MobileRuleTable::make({{"orgSlug", slug}});
    }();
    return rules;
}

} // namespace

const MobileRules& CrmCompanies::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmCompany::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmDeals::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmDeal::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmPerson::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmProposal::Request::rules() { return orgSlugRules(); }

} // namespace MobileV1
