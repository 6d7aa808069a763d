/*
 * Builds the limits for the settings requests: two small helpers turn a length range or a regular
 * expression into a MobileRule, and three accessors gather such rules under JSON field keys. Each
 * accessor fills its table on the first call and returns a reference to that same table from then
 * on.
 */
#include "OrbrinCore/API/MobileV1/SettingsRequestRules.h"

namespace MobileV1 {

namespace {

// An empty bound leaves that side unset, so length(std::nullopt, 280) sets only a maximum.
MobileRule length(std::optional<qint64> min, std::optional<qint64> max)
{
    MobileRule rule;
    rule.minLength = min;
    rule.maxLength = max;
    return rule;
}

MobileRule pattern(const char* expression, bool emptyOk)
{
    MobileRule rule;
    rule.pattern = QString::fromLatin1(expression);
    rule.emptyOk = emptyOk;
    return rule;
}

} // namespace

const MobileRules& SaveGeneral::requestRules()
{
    // A slug has 3 to 48 characters: one first, 1 to 46 in the middle and one last, with hyphens
    // allowed only in the middle. legalId and taxId are marked emptyOk because their patterns
    // alone would not match an empty text.
    static const MobileRules rules = MobileRuleTable::make({
        {"name", length(2, 80)},
        {"description", length(std::nullopt, 280)},
        {"slug", pattern("^[a-z0-9]([a-z0-9-]{1,46}[a-z0-9])$", false)},
        {"timezone", length(std::nullopt, 64)},
        {"legalId", pattern("^[0-9]{6,12}$", true)},
        {"taxId", pattern("^[A-Z]{2}[0-9A-Z]{2,14}$", true)},
        {"billingAddress", length(std::nullopt, 300)},
    });
    return rules;
}

const MobileRules& CreateField::requestRules()
{
    static const MobileRules rules = [] {
        // This rule caps how many options there are; the texts inside one option have their limits
        // in optionRules.
        MobileRule options;
        options.maxItems = 100;
        return MobileRuleTable::make({{"label", length(1, 80)}, {"options", options}});
    }();
    return rules;
}

const MobileRules& CreateField::optionRules()
{
    static const MobileRules rules = MobileRuleTable::make({{"id", length(1, 40)}, {"label", length(1, 80)}});
    return rules;
}

} // namespace MobileV1
