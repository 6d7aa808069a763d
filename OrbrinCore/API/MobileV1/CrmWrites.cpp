/*
 * Builds the length limits for filing an e-mail, with one table for the request and another for
 * its nested contact, each created on first use.
 */
#include "OrbrinCore/API/MobileV1/CrmWrites.h"

namespace MobileV1 {

namespace {

MobileRule maxLength(qint64 length)
{
    // Sets the upper limit only; minLength keeps the default of MobileRule.
    MobileRule rule;
    rule.maxLength = length;
    return rule;
}

} // namespace

const MobileRules& FileEmail::Request::rules()
{
    static const MobileRules rules = MobileRuleTable::make({{"newCompany", maxLength(200)}});
    return rules;
}

const MobileRules& FileEmail::Contact::rules()
{
    static const MobileRules rules = MobileRuleTable::make(
        {{"name", maxLength(200)}, {"email", maxLength(320)}});
    return rules;
}

} // namespace MobileV1
