#include "OrbrinCore/API/MobileRule.h"

#include <QMutex>
#include <QRegularExpression>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Compiled patterns are shared: the same few patterns are checked often.
QRegularExpression compiled(const QString& pattern)
{
    static QMutex mutex;
    static QHash<QString, QRegularExpression> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(pattern);
    if (it == cache.cend())
        it = cache.insert(pattern, QRegularExpression(pattern));
    return *it;
}

size_t hashDouble(const std::optional<double>& x, size_t seed)
{
    if (!x)
        return qHashMulti(seed, 0);
    const std::uint64_t bits = *x == 0 ? 0 : std::bit_cast<std::uint64_t>(*x);
    return qHashMulti(seed, 1, bits);
}

template <class T>
size_t hashOptional(const std::optional<T>& x, size_t seed)
{
    return x ? qHashMulti(seed, 1, *x) : qHashMulti(seed, 0);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || *a == *b || a->normalized(QString::NormalizationForm_C) == b->normalized(QString::NormalizationForm_C);
}

} // namespace

bool MobileRule::checkText(const QString& text) const
{
    if (emptyOk && text.isEmpty())
        return true;
    const qint64 length = text.size();
    if (minLength && length < *minLength)
        return false;
    if (maxLength && length > *maxLength)
        return false;
    if (!pattern)
        return true;
    const QRegularExpression expression = compiled(*pattern);
    // A pattern that does not compile matches nothing.
    return expression.isValid() && expression.match(text).hasMatch();
}

bool MobileRule::checkNumber(double value) const
{
    if (minimum && *minimum > value)
        return false;
    if (maximum && value > *maximum)
        return false;
    if (exclusiveMinimum && *exclusiveMinimum >= value)
        return false;
    if (multipleOf && *multipleOf > 0) {
        const double q = value / *multipleOf;
        if (std::fabs(std::round(q) - q) > 1e-6)
            return false;
    }
    return true;
}

bool MobileRule::checkCount(qint64 count) const
{
    return !(minItems && count < *minItems) && !(maxItems && count > *maxItems);
}

bool operator==(const MobileRule& a, const MobileRule& b)
{
    return a.minLength == b.minLength && a.maxLength == b.maxLength && sameText(a.pattern, b.pattern)
        && a.emptyOk == b.emptyOk && a.minimum == b.minimum && a.maximum == b.maximum
        && a.exclusiveMinimum == b.exclusiveMinimum && a.multipleOf == b.multipleOf && a.minItems == b.minItems
        && a.maxItems == b.maxItems;
}

size_t qHash(const MobileRule& rule, size_t seed)
{
    size_t h = hashOptional(rule.minLength, seed);
    h = hashOptional(rule.maxLength, h);
    h = hashOptional(rule.pattern ? std::optional(rule.pattern->normalized(QString::NormalizationForm_C)) : std::nullopt, h);
    h = qHashMulti(h, rule.emptyOk);
    h = hashDouble(rule.minimum, h);
    h = hashDouble(rule.maximum, h);
    h = hashDouble(rule.exclusiveMinimum, h);
    h = hashDouble(rule.multipleOf, h);
    h = hashOptional(rule.minItems, h);
    return hashOptional(rule.maxItems, h);
}

namespace MobileRuleTable {

MobileRules make(std::initializer_list<std::pair<const char*, MobileRule>> entries)
{
    MobileRules rules;
    rules.reserve(static_cast<qsizetype>(entries.size()));
    for (const auto& [key, rule] : entries)
        rules.insert(QString::fromLatin1(key), rule);
    return rules;
}

const MobileRule* find(const MobileRules& rules, const QString& key)
{
    const auto it = rules.constFind(key);
    return it == rules.cend() ? nullptr : &*it;
}

} // namespace MobileRuleTable
