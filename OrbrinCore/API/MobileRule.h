#pragma once

#include <QString>

#include <optional>

// A per-field rule of a request.
struct MobileRule {
    std::optional<int> minLength;
    std::optional<int> maxLength;
    std::optional<QString> pattern;
    bool emptyOk = false;
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<double> exclusiveMinimum;
    std::optional<double> multipleOf;
    std::optional<int> minItems;
    std::optional<int> maxItems;

    // The text rules: empty when allowed, length in UTF-16 code units, then
    // a regular-expression search of the pattern.
    bool accepts(const QString& text) const;

    bool operator==(const MobileRule&) const = default;
};
