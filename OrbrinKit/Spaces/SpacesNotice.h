#pragma once

#include <QString>

// A confirmation shown by the spaces notice banner. Four kinds carry a name
// (`deleted`, `invited`, `allowed`, `restoredItem`); the rest carry nothing.
struct SpacesNotice {
    enum class Kind {
        deleted,
        invited,
        allowed,
        restoredItem,
        archived,
        restored,
        templateSaved,
        projectDone,
        templateDeleted,
        accessAllowed,
        accessDenied,
        saved,
        duplicated,
        trashed,
        pinned,
        unpinned,
        resent,
        restoredMany,
        deletedForever,
        emptied,
    };

    Kind kind = Kind::saved;
    QString name;

    static SpacesNotice of(Kind kind, QString name = {}) { return {kind, std::move(name)}; }
    bool operator==(const SpacesNotice&) const = default;
};
