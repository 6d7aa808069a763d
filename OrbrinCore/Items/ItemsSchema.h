#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One column of a database. Only `id` is required: every other member that
// is missing, null or of the wrong type takes its default (`name` the id).
struct ItemsProperty {
    QString id;
    QString name;
    QString type = QStringLiteral("text");
    bool primary = false;
    QList<QString> options;
    QMap<QString, QString> colors;
    std::optional<QString> target;
    std::optional<QString> prefix;
    bool clientHidden = false;

    // Cells the server computes.
    bool isReadOnly() const;
    bool isChoice() const;
    // Cells that hold a list.
    bool isList() const;

    template <class F>
    static void fields(F& f)
    {
        constexpr auto soft = JSONCodec::lenient | JSONCodec::orDefault;
        f("id", &ItemsProperty::id);
        f("name", &ItemsProperty::name, soft);
        f("type", &ItemsProperty::type, soft);
        f("primary", &ItemsProperty::primary, soft);
        f("options", &ItemsProperty::options, soft);
        f("colors", &ItemsProperty::colors, soft);
        f("target", &ItemsProperty::target, soft);
        f("prefix", &ItemsProperty::prefix, soft);
        f("clientHidden", &ItemsProperty::clientHidden, soft);
    }
    bool operator==(const ItemsProperty&) const = default;
};
ORBRIN_RECORD_HASH(ItemsProperty)

// A database's columns, title columns first. Unreadable and repeated
// properties are dropped; a schema without any keeps one title column.
struct ItemsSchema {
    QList<ItemsProperty> properties;

    // The first title column.
    std::optional<ItemsProperty> primary() const;

    // Applies the reading rules to properties as read.
    static ItemsSchema fromProperties(const QList<ItemsProperty>& read);
    static ItemsProperty fallbackProperty();

    template <class F>
    static void fields(F& f) { f("properties", &ItemsSchema::properties); }
    bool operator==(const ItemsSchema&) const = default;
};
ORBRIN_RECORD_HASH(ItemsSchema)

template <>
struct JSONCodec::Coder<ItemsProperty> {
    static ItemsProperty decode(const QJsonValue& v, Decoder& d);
};

template <>
struct JSONCodec::Coder<ItemsSchema> {
    static ItemsSchema decode(const QJsonValue& v, Decoder& d);
};
