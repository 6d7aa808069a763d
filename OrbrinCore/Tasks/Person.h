#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>

// One person as lists show them.
struct Person {
    QString id;
    std::optional<QString> name;
    std::optional<QString> color;

    // The first character of each of the first two words of the name (split at
    // white space, empty words dropped), upper-cased and joined; "?" when the
    // name is absent or has no word.
    QString initials() const;

    bool operator==(const Person&) const = default;
};

inline size_t qHash(const Person& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.name, p.color);
}
