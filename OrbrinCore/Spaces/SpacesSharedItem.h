#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// An item of another space shared with the signed-in person. A `role` other
// than "editor" and "commenter" means read-only access.
struct SpacesSharedItem {
    QString id;
    QString kind;
    QString title;
    std::optional<QString> icon;
    QString role;
    QString orgName;
    QString spaceName;
    std::optional<QString> sharedBy;
    QString sharedAt;
    QString updatedAt;
    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesSharedItem::id);
        f("kind", &SpacesSharedItem::kind);
        f("title", &SpacesSharedItem::title);
        f("icon", &SpacesSharedItem::icon);
        f("role", &SpacesSharedItem::role);
        f("orgName", &SpacesSharedItem::orgName);
        f("spaceName", &SpacesSharedItem::spaceName);
        f("sharedBy", &SpacesSharedItem::sharedBy);
        f("sharedAt", &SpacesSharedItem::sharedAt);
        f("updatedAt", &SpacesSharedItem::updatedAt);
    }
    bool operator==(const SpacesSharedItem&) const = default;
};
ORBRIN_RECORD_HASH(SpacesSharedItem)

// The shared-items answer's "data": the list sits in "items".
struct SpacesSharedItemList {
    QList<SpacesSharedItem> items;
    template <class F>
    static void fields(F& f) { f("items", &SpacesSharedItemList::items); }
};
