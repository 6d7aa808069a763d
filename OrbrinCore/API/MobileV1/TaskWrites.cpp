/*
 * Builds one table of limits for each task write and hands out a reference to it. The tables are
 * function-local statics, so each is filled on the first call, and C++ runs that step once even
 * when several threads arrive together.
 */
#include "OrbrinCore/API/MobileV1/TaskWrites.h"

namespace MobileV1 {

namespace {

// The minimum may be left unset, but a maximum has to be given.
MobileRule textLength(std::optional<qint64> minLength, qint64 maxLength)
{
    MobileRule rule;
    rule.minLength = minLength;
    rule.maxLength = maxLength;
    return rule;
}

} // namespace

const MobileRules& CreateTask::Request::rules()
{
    static const MobileRules rules = [] {
        // Priority is limited by value, from 0 to 3, while assignees are limited by their number.
        MobileRule priority;
        priority.minimum = 0;
        priority.maximum = 3;
        MobileRule assignees;
        assignees.maxItems = 20;
        return MobileRuleTable::make({
            {"title", textLength(1, 200)},
            {"description", textLength(std::nullopt, 10000)},
            {"priority", priority},
            {"assigneeIds", assignees},
        });
    }();
    return rules;
}

const MobileRules& SetTaskStatus::Request::rules()
{
    static const MobileRules rules = MobileRuleTable::make({{"statusId", textLength(1, 64)}});
    return rules;
}

const MobileRules& AddTaskComment::Request::rules()
{
    static const MobileRules rules = MobileRuleTable::make({{"body", textLength(1, 5000)}});
    return rules;
}

} // namespace MobileV1
