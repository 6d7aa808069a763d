#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Records/Space.h"

// One space as the spaces overview lists it; identified by the space's id.
struct SpaceSummary {
    Space space;
    int openTasks = 0;
    bool favorite = false;

    const QString& id() const { return space.id; }

    bool operator==(const SpaceSummary&) const = default;
};

inline size_t qHash(const SpaceSummary& s, size_t seed = 0)
{
    return Hashing::values(seed, s.space, s.openTasks, s.favorite);
}
