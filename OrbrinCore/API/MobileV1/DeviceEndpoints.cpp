/*
 * Gives registering and removing a device the same token limits through one shared table, so a
 * token whose length suits one request suits the other.
 */
#include "OrbrinCore/API/MobileV1/DeviceEndpoints.h"

namespace MobileV1 {

namespace {

MobileRule textLength(std::optional<qint64> minLength, qint64 maxLength)
{
    MobileRule rule;
    rule.minLength = minLength;
    rule.maxLength = maxLength;
    return rule;
}

const MobileRules& tokenRules()
{
    // As hexadecimal text, 8 to 2048 characters stand for 4 to 1024 bytes.
    static const MobileRules rules = MobileRuleTable::make({{"token", textLength(8, 2048)}});
    return rules;
}

} // namespace

const MobileRules& RegisterDevice::Request::rules() { return tokenRules(); }
const MobileRules& RemoveDevice::Request::rules() { return tokenRules(); }

} // namespace MobileV1
