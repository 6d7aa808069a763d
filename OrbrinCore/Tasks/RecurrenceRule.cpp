/*
 * Hashes a repeat rule by chaining its fields in a fixed order, each step seeded by the last.
 */
#include "OrbrinCore/Tasks/RecurrenceRule.h"

namespace {

template <class T>
size_t mix(size_t seed, const std::optional<T>& value)
{
    // The leading 1 or 0 keeps an absent value apart from a present 0.
    return value ? qHashMulti(seed, 1, *value) : qHashMulti(seed, 0);
}

} // namespace

size_t qHash(const RecurrenceRule& rule, size_t seed)
{
    seed = qHashMulti(seed, static_cast<int>(rule.freq));
    seed = mix(seed, rule.interval);
    seed = mix(seed, rule.days);
    seed = mix(seed, rule.monthDay);
    seed = mix(seed, rule.nth);
    seed = mix(seed, rule.weekday);
    seed = mix(seed, rule.month);
    seed = mix(seed, rule.until);
    seed = mix(seed, rule.count);
    // Written out because the anchor is cast to int first, as `freq` is.
    return rule.from ? qHashMulti(seed, 1, static_cast<int>(*rule.from)) : qHashMulti(seed, 0);
}
