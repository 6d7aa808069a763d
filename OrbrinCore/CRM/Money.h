#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>

// An amount in currency units (not minor units).
struct Money {
    QString currency;
    double value = 0;

    bool operator==(const Money&) const = default;
};

inline size_t qHash(const Money& m, size_t seed = 0)
{
    return Hashing::values(seed, m.currency, m.value);
}

// The owner of a CRM record.
struct CRMOwner {
    QString id;
    QString name;

    bool operator==(const CRMOwner&) const = default;
};

inline size_t qHash(const CRMOwner& o, size_t seed = 0)
{
    return Hashing::values(seed, o.id, o.name);
}

// The project a deal is linked to.
struct DealProject {
    QString id;
    QString name;
    std::optional<QString> orgSlug;

    bool operator==(const DealProject&) const = default;
};

inline size_t qHash(const DealProject& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.name, p.orgSlug);
}
