#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// One folder of a space, for pickers and the folder tree.
struct SpacesFolder {
    QString id;
    QString title;
    std::optional<QString> parentId;
    bool internal = false;
    int count = 0;
    template <class F>
    static void fields(F& f)
    {
        f("id", &SpacesFolder::id);
        f("title", &SpacesFolder::title);
        f("parentId", &SpacesFolder::parentId);
        f("internal", &SpacesFolder::internal);
        f("count", &SpacesFolder::count);
    }
    bool operator==(const SpacesFolder&) const = default;
};
ORBRIN_RECORD_HASH(SpacesFolder)

// The folder-list answer: the list sits in "folders" at the top.
struct SpacesFolderList {
    QList<SpacesFolder> folders;
    template <class F>
    static void fields(F& f) { f("folders", &SpacesFolderList::folders); }
};
