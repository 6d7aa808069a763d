#pragma once

#include <QHash>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <utility>

// What a value must satisfy before a request carrying it may be sent: a
// text's length (in UTF-16 code units) and shape, a number's range and step,
// a list's size. An absent limit sets no limit.
struct MobileRule {
    std::optional<qint64> minLength;
    std::optional<qint64> maxLength;
    std::optional<QString> pattern;
    bool emptyOk = false;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> exclusiveMinimum;
    std::optional<double> multipleOf;
    std::optional<qint64> minItems;
    std::optional<qint64> maxItems;

    bool checkText(const QString& text) const;
    bool checkNumber(double value) const;
    bool checkCount(qint64 count) const;

    friend bool operator==(const MobileRule& a, const MobileRule& b);
};

size_t qHash(const MobileRule& rule, size_t seed = 0);

// The rules of one record's fields by JSON key; a key without an entry is
// unconstrained.
using MobileRules = QHash<QString, MobileRule>;

namespace MobileRuleTable {

MobileRules make(std::initializer_list<std::pair<const char*, MobileRule>> entries);

// The rule of the key, or none.
const MobileRule* find(const MobileRules& rules, const QString& key);

} // namespace MobileRuleTable
