#pragma once

#include "OrbrinCore/Records/Space.h"
#include "OrbrinCore/Repositories/ItemsRepository.h"
#include "OrbrinMac/Design/OrbrinIcon.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ItemOps;
class QMenu;
class WebMenuColumn;

// The entries that create something new in one place: the top of a space
// (no parent) or a folder.
struct NewItemMenuItems {
    enum class Entry { task, doc, note, templateDoc, list, database, folder, upload };

    QPointer<ItemOps> ops;
    Space space;
    std::optional<QString> parentId;
    // Shown in the first header.
    QString placeName;
    bool canUpload = false;
    bool canAddTask = false;
    // Opens a newly created item.
    std::function<void(const QString& itemId)> open;
    // Asks the main window for the new-task sheet of the space.
    std::function<void(const QString& spaceId)> newTask;
    // Starts an upload into the place; without it there is no upload entry.
    std::function<void()> upload;

    // The entries offered, in order.
    QList<Entry> entries() const;
    static QString text(Entry entry);
    static OrbrinIcon::Name icon(Entry entry);
    // What choosing the entry does.
    void choose(Entry entry) const;

    // Native form: a "new in" section, then an "organise" section with the
    // list and database entries in a submenu.
    void fill(QMenu& menu) const;
    // Popup form: the same entries as one flat list under captions.
    void fill(WebMenuColumn& column) const;
};
