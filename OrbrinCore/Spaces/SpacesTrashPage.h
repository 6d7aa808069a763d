/*
 * Value records for what was deleted in one space: a list of items and a separate list of tasks,
 * with one right and one day that apply to the whole page. Each record lists its JSON keys in
 * `fields`; the two nested records also compare by value and can be hashed.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

// What was deleted in one space.
struct SpacesTrashPage {
    struct Item {
        QString id;
        QString kind;
        QString title;
        // Text as received, like `today` below; nothing here parses either of them.
        QString at;
        std::optional<QString> by;
        std::optional<QString> from;
        int contains = 0;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Item::id);
            f("kind", &Item::kind);
            f("title", &Item::title);
            f("at", &Item::at);
            f("by", &Item::by);
            f("from", &Item::from);
            f("contains", &Item::contains);
        }
        bool operator==(const Item&) const = default;
    };

    struct Task {
        QString id;
        QString title;
        QString at;
        std::optional<QString> milestoneId;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Task::id);
            f("title", &Task::title);
            f("at", &Task::at);
            f("milestoneId", &Task::milestoneId);
        }
        bool operator==(const Task&) const = default;
    };

    QList<Item> items;
    QList<Task> tasks;
    // Starts as false, so a page that has not been filled offers no deletion.
    bool canDelete = false;
    QString today;

    template <class F>
    static void fields(F& f)
    {
        f("items", &SpacesTrashPage::items);
        f("tasks", &SpacesTrashPage::tasks);
        f("canDelete", &SpacesTrashPage::canDelete);
        f("today", &SpacesTrashPage::today);
    }
};
ORBRIN_RECORD_HASH(SpacesTrashPage::Item)
ORBRIN_RECORD_HASH(SpacesTrashPage::Task)
