/*
 * Bundles what one item page needs: the item, its space, the permissions and an optional part for
 * database or file content. Visiting `fields` leads into the nested records, while the schema and
 * the database part are read by Coder specializations with rules of their own. The members here
 * are passed without lenient flags, so the leniency lies inside those two parts and not in the
 * frame around them.
 */
#pragma once

#include "OrbrinCore/Items/ItemsDatabaseData.h"
#include "OrbrinCore/Items/ItemsFileData.h"
#include "OrbrinCore/Items/ItemsSchema.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"
#include "OrbrinCore/Records/Space.h"

#include <QString>

#include <optional>

// Everything the page of one space item needs.
struct ItemsPageData {
    struct Item {
        QString id;
        QString workspaceId;
        std::optional<QString> parentId;
        // Plain text, so a kind unknown to this code is kept as received.
        QString kind;
        QString title;
        bool internal = false;
        std::optional<QString> fileMime;
        // Optional, so that an empty file with size 0 differs from an item without a size.
        std::optional<qint64> fileSize;
        std::optional<QString> createdAt;
        std::optional<QString> updatedAt;
        std::optional<QString> updatedByName;
        // When decoded, it holds at least one property, but not necessarily a primary one.
        std::optional<ItemsSchema> dbSchema;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Item::id);
            f("workspaceId", &Item::workspaceId);
            f("parentId", &Item::parentId);
            f("kind", &Item::kind);
            f("title", &Item::title);
            f("internal", &Item::internal);
            f("fileMime", &Item::fileMime);
            f("fileSize", &Item::fileSize);
            f("createdAt", &Item::createdAt);
            f("updatedAt", &Item::updatedAt);
            f("updatedByName", &Item::updatedByName);
            f("dbSchema", &Item::dbSchema);
        }
        bool operator==(const Item&) const = default;
    };
    struct SpaceRef {
        QString id;
        bool isStaff = false;
        SpaceKind kind = SpaceKind::client;
        template <class F>
        static void fields(F& f)
        {
            f("id", &SpaceRef::id);
            f("isStaff", &SpaceRef::isStaff);
            f("kind", &SpaceRef::kind);
        }
        bool operator==(const SpaceRef&) const = default;
    };
    struct Perms {
        // The flags start as false, so a value built in code grants nothing until it is set.
        bool edit = false;
        bool create = false;
        bool upload = false;
        bool comment = false;
        template <class F>
        static void fields(F& f)
        {
            f("edit", &Perms::edit);
            f("create", &Perms::create);
            f("upload", &Perms::upload);
            f("comment", &Perms::comment);
        }
        bool operator==(const Perms&) const = default;
    };

    Item item;
    SpaceRef space;
    Perms perms;
    // Nothing here ties these two optionals to `item.kind`; test the optional itself before using
    // it.
    std::optional<ItemsDatabaseData> database;
    std::optional<ItemsFileData> file;

    template <class F>
    static void fields(F& f)
    {
        f("item", &ItemsPageData::item);
        f("space", &ItemsPageData::space);
        f("perms", &ItemsPageData::perms);
        f("database", &ItemsPageData::database);
        f("file", &ItemsPageData::file);
    }
};
ORBRIN_RECORD_HASH(ItemsPageData::Item)
ORBRIN_RECORD_HASH(ItemsPageData::SpaceRef)
ORBRIN_RECORD_HASH(ItemsPageData::Perms)
