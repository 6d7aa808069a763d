/*
 * Holds one space as a plain value, with equality and a hash over its members so that it can be
 * compared and used as a key.
 */
#pragma once

#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Spaces/SpaceKind.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The session's record of a space, as far as these records need it.
struct Space {
    QString id;
    QString orgId;
    QString name;
    QString slug;
    // The same kind that enumFallback() gives for unknown texts.
    SpaceKind kind = SpaceKind::client;
    QList<QString> roles;
    bool isStaff = false;
    std::optional<QString> color;
    std::optional<QString> icon;
    bool archived = false;
    QSet<QString> permissions;

    bool operator==(const Space&) const = default;
};

// Any member used here must also take part in ==, or equal spaces could hash differently. Leaving
// one out would only cause more collisions.
inline size_t qHash(const Space& s, size_t seed = 0)
{
    return RecordHash::combine(seed, s.id, s.orgId, s.name, s.slug, s.kind, s.roles, s.isStaff, s.color, s.icon,
                               s.archived, s.permissions);
}
