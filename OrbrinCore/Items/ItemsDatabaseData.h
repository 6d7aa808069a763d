/*
 * Describes the content of a database item as plain values: rows of cells, plus the relations,
 * people, files and saved views that go with them. The small records name their members in a
 * `fields` template, which passes each JSON key and member pointer to the visitor it is given.
 * ItemsDatabaseData instead offers `lenientFields`, which leaves out the rows, and has its own
 * Coder that reads the rows first and then visits the other members.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// One row of a database: cells by property id.
struct ItemsRow {
    QString id;
    QMap<QString, JSONValue> data;
    std::optional<QString> pageId;

    // A new member has to be listed here as well; a visitor passes over one that is not, although
    // the defaulted comparison picks it up by itself.
    template <class F>
    static void fields(F& f)
    {
        f("id", &ItemsRow::id);
        f("data", &ItemsRow::data);
        f("pageId", &ItemsRow::pageId);
    }
    bool operator==(const ItemsRow&) const = default;
};
ORBRIN_RECORD_HASH(ItemsRow)

// The content of a database item. Only the rows are required; every other
// member that cannot be read takes its default, a list as a whole.
struct ItemsDatabaseData {
    struct Linked {
        QString id;
        QString title;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Linked::id);
            f("title", &Linked::title);
        }
        bool operator==(const Linked&) const = default;
    };
    struct PersonRef {
        QString id;
        std::optional<QString> name;
        template <class F>
        static void fields(F& f)
        {
            f("id", &PersonRef::id);
            f("name", &PersonRef::name);
        }
        bool operator==(const PersonRef&) const = default;
    };
    struct FileRef {
        QString id;
        QString title;
        std::optional<QString> mime;
        template <class F>
        static void fields(F& f)
        {
            f("id", &FileRef::id);
            f("title", &FileRef::title);
            f("mime", &FileRef::mime);
        }
        bool operator==(const FileRef&) const = default;
    };
    struct ClientCount {
        int visible = 0;
        int total = 0;
        template <class F>
        static void fields(F& f)
        {
            f("visible", &ClientCount::visible);
            f("total", &ClientCount::total);
        }
        bool operator==(const ClientCount&) const = default;
    };
    struct SavedView {
        QString id;
        QString name;
        // Kept as raw JSON; layout() looks at one key of it, so the other settings need no member
        // here.
        JSONValue config;
        bool shared = false;

        // The "layout" text of the configuration; "table" without one.
        QString layout() const;

        template <class F>
        static void fields(F& f)
        {
            f("id", &SavedView::id);
            f("name", &SavedView::name);
            f("config", &SavedView::config);
            f("shared", &SavedView::shared);
        }
        bool operator==(const SavedView&) const = default;
    };

    QList<ItemsRow> rows;
    QMap<QString, QList<Linked>> relations;
    QList<PersonRef> people;
    bool rowsFailed = false;
    // Decoding presets this to the number of rows, so the 0 stands only in a value built without
    // decoding.
    int total = 0;
    QString currency = QStringLiteral("CZK");
    bool canEdit = false;
    bool canManage = false;
    bool isStaff = false;
    std::optional<QString> clientGate;
    std::optional<ClientCount> clientCount;
    // Falls back as a whole: one unreadable entry among five leaves the list empty, not four long.
    QList<FileRef> files;
    QList<SavedView> savedViews;
    bool canSubmit = false;

    // Every member but the rows, each read leniently.
    template <class F>
    static void lenientFields(F& f)
    {
        // Both flags go on each member below, so that a damaged extra cannot make the rows
        // unavailable. The rows are absent from this list because decode reads them itself and
        // fails without them.
        constexpr auto soft = JSONCodec::lenient | JSONCodec::orDefault;
        f("relations", &ItemsDatabaseData::relations, soft);
        f("people", &ItemsDatabaseData::people, soft);
        f("rowsFailed", &ItemsDatabaseData::rowsFailed, soft);
        f("total", &ItemsDatabaseData::total, soft);
        f("currency", &ItemsDatabaseData::currency, soft);
        f("canEdit", &ItemsDatabaseData::canEdit, soft);
        f("canManage", &ItemsDatabaseData::canManage, soft);
        f("isStaff", &ItemsDatabaseData::isStaff, soft);
        f("clientGate", &ItemsDatabaseData::clientGate, soft);
        f("clientCount", &ItemsDatabaseData::clientCount, soft);
        f("files", &ItemsDatabaseData::files, soft);
        f("savedViews", &ItemsDatabaseData::savedViews, soft);
        f("canSubmit", &ItemsDatabaseData::canSubmit, soft);
    }
};
ORBRIN_RECORD_HASH(ItemsDatabaseData::Linked)
ORBRIN_RECORD_HASH(ItemsDatabaseData::PersonRef)
ORBRIN_RECORD_HASH(ItemsDatabaseData::FileRef)
ORBRIN_RECORD_HASH(ItemsDatabaseData::ClientCount)
ORBRIN_RECORD_HASH(ItemsDatabaseData::SavedView)

template <>
struct JSONCodec::Coder<ItemsDatabaseData> {
    // The order inside matters: rows, then the preset total, then the lenient members, since a
    // later preset would overwrite a total read from the JSON. This specialization must be
    // declared before any code that would instantiate the general Coder for the type.
    static ItemsDatabaseData decode(const QJsonValue& v, Decoder& d);
};
