#include "OrbrinCore/API/MobileV1/CrmCompanies.h"
#include "OrbrinCore/API/MobileV1/CrmCompany.h"
#include "OrbrinCore/API/MobileV1/CrmDeal.h"
#include "OrbrinCore/API/MobileV1/CrmDeals.h"
#include "OrbrinCore/API/MobileV1/CrmPerson.h"
#include "OrbrinCore/API/MobileV1/CrmProposal.h"
#include "OrbrinCore/API/MobileV1/CrmWrites.h"

namespace MobileV1 {

namespace {

MobileRule textLength(std::optional<qint64> minLength, qint64 maxLength)
{
    MobileRule rule;
    rule.minLength = minLength;
    rule.maxLength = maxLength;
    return rule;
}

// Every CRM page request names its organisation by slug.
const MobileRules& orgSlugRules()
{
    static const MobileRules rules = MobileRuleTable::make({{"orgSlug", textLength(1, 120)}});
    return rules;
}

} // namespace

const MobileRules& CrmCompanies::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmCompany::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmDeals::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmDeal::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmPerson::Request::rules() { return orgSlugRules(); }
const MobileRules& CrmProposal::Request::rules() { return orgSlugRules(); }

const MobileRules& FileEmail::Request::rules()
{
    static const MobileRules rules = MobileRuleTable::make({{"newCompany", textLength(std::nullopt, 200)}});
    return rules;
}

const MobileRules& FileEmail::Contact::rules()
{
    static const MobileRules rules = MobileRuleTable::make(
        {{"name", textLength(std::nullopt, 200)}, {"email", textLength(std::nullopt, 320)}});
    return rules;
}

} // namespace MobileV1
