/*
 * Carries one space's files and folders as two flat lists rather than a nested tree; `parentId` on
 * either record is what relates it to a folder. File and Folder can be compared and name their
 * JSON keys in fields(), while the page itself has keys but no equality.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// A space's files with the folders they sit in.
struct SpacesFilesPage {
    struct File {
        QString id;
        QString title;
        std::optional<QString> mime;
        // 64 bits wide, as a file may exceed the 2,147,483,647 bytes an int can count; unset is
        // not the same as 0 bytes.
        std::optional<qint64> size;
        // Separate from `parentId`: both are optional, and nothing here keeps the two in step.
        std::optional<QString> parentTitle;
        QString updatedAt;
        bool internal = false;
        std::optional<QString> thumbUrl;
        std::optional<QString> thumbMime;
        std::optional<QString> parentId;
        template <class F>
        static void fields(F& f)
        {
            f("id", &File::id);
            f("title", &File::title);
            f("mime", &File::mime);
            f("size", &File::size);
            f("parentTitle", &File::parentTitle);
            f("updatedAt", &File::updatedAt);
            f("internal", &File::internal);
            f("thumbUrl", &File::thumbUrl);
            f("thumbMime", &File::thumbMime);
            f("parentId", &File::parentId);
        }
        bool operator==(const File&) const = default;
    };

    // Unlike SpacesFolder, it has an icon and no `count`, so the two are not interchangeable.
    struct Folder {
        QString id;
        QString title;
        bool internal = false;
        std::optional<QString> parentId;
        std::optional<QString> icon;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Folder::id);
            f("title", &Folder::title);
            f("internal", &Folder::internal);
            f("parentId", &Folder::parentId);
            f("icon", &Folder::icon);
        }
        bool operator==(const Folder&) const = default;
    };

    QList<File> files;
    QList<Folder> folders;
    bool canUpload = false;

    template <class F>
    static void fields(F& f)
    {
        f("files", &SpacesFilesPage::files);
        f("folders", &SpacesFilesPage::folders);
        f("canUpload", &SpacesFilesPage::canUpload);
    }
};
ORBRIN_RECORD_HASH(SpacesFilesPage::File)
ORBRIN_RECORD_HASH(SpacesFilesPage::Folder)
