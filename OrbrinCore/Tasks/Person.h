#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>

// One person as lists show them.
struct Person {
    QString id;
    std::optional<QString> name;
    std::optional<QString> color;

    bool operator==(const Person&) const = default;
};

inline size_t qHash(const Person& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.name, p.color);
}
