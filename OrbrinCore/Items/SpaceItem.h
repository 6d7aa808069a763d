#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"

#include <QString>

#include <optional>

// One item of a space: a document, page, database, list, folder, file or whiteboard.
struct SpaceItem {
    QString id;
    QString title;
    QString kind;
    std::optional<QString> parentId;
    std::optional<Instant> updatedAt;

    QString iconName() const;

    bool operator==(const SpaceItem&) const = default;
};

inline size_t qHash(const SpaceItem& i, size_t seed = 0)
{
    return Hashing::values(seed, i.id, i.title, i.kind, i.parentId, i.updatedAt);
}
