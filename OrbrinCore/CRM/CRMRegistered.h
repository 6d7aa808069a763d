/*
 * A plain value with register data in which each part may be missing, compared field by field and
 * hashable.
 */
#pragma once

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/CRM/CRMRegistry.h"

#include <QString>

#include <optional>

// What the company register holds about a company.
struct CRMRegistered {
    std::optional<QString> ico;
    std::optional<QString> dic;
    std::optional<QString> address;
    std::optional<QString> legalForm;
    std::optional<CalendarDay> foundedOn;
    std::optional<CRMRegistry> registry;
    std::optional<Instant> aresCheckedAt;

    bool operator==(const CRMRegistered&) const = default;
};

// Equal values must hash equally, so only fields that operator== compares may go in here.
inline size_t qHash(const CRMRegistered& r, size_t seed = 0)
{
    return Hashing::values(seed, r.ico, r.dic, r.address, r.legalForm, r.foundedOn, r.registry, r.aresCheckedAt);
}
