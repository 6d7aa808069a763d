#pragma once

#include "OrbrinCore/Navigation/DeepLink.h"

#include <QString>
#include <QUrl>

#include <variant>

// One request from outside the windows: the tray menu, a notification, a
// second launch with arguments, a menu command or a link of the assistant.
struct PlatformAction {
    struct NewTask {
        QString title;
        QString details;
        bool operator==(const NewTask&) const = default;
    };
    struct Link {
        DeepLink link;
        bool operator==(const Link&) const = default;
    };
    struct URL {
        QUrl url;
        bool operator==(const URL&) const = default;
    };
    enum class Page { inbox, tasks, time, search };

    std::variant<NewTask, Link, URL, Page> value;

    bool operator==(const PlatformAction&) const = default;

    static PlatformAction newTask(QString title = {}, QString details = {}) { return {NewTask {std::move(title), std::move(details)}}; }
    static PlatformAction link(DeepLink link) { return {Link {std::move(link)}}; }
    static PlatformAction url(QUrl url) { return {URL {std::move(url)}}; }
    static PlatformAction page(Page page) { return {page}; }
};
