#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/JSON/JSONCodec.h"

#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The kind of a space. Built from a text it knows only its three raw values;
// read from JSON, every text other than "internal" and "personal" is client.
enum class SpaceKind { client, internal, personal };

constexpr auto enumTexts(SpaceKind)
{
    return std::to_array<EnumEntry<SpaceKind>>({
        {SpaceKind::client, "client"},
        {SpaceKind::internal, "internal"},
        {SpaceKind::personal, "personal"},
    });
}

template <>
struct JSONCodec::Coder<SpaceKind> {
    static SpaceKind decode(const QJsonValue& v, Decoder& d);
    static QJsonValue encode(SpaceKind kind, const Encoder&) { return EnumText::raw(kind); }
};

// One space the signed-in person can see.
struct Space {
    QString id;
    QString orgId;
    QString name;
    QString slug;
    SpaceKind kind = SpaceKind::client;
    QStringList roles;
    bool isStaff = false;
    std::optional<QString> color;
    std::optional<QString> icon;
    bool archived = false;
    QSet<QString> permissions;

    bool hasPermission(const QString& key) const { return permissions.contains(key); }

    bool operator==(const Space&) const = default;
};

inline size_t qHash(const Space& s, size_t seed = 0)
{
    return Hashing::values(seed, s.id, s.orgId, s.name, s.slug, s.kind, s.roles, s.isStaff, s.color, s.icon,
                           s.archived, s.permissions);
}
