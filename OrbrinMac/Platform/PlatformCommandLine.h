#pragma once

#include "OrbrinKit/Shell/PlatformAction.h"

#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

// The requests a launch carries on its command line:
//   orbrin [URL ...] [--new-task TEXT] [--open inbox|tasks|time|search]
// A URL goes through the application state's URL handling; the options are
// platform actions.
namespace PlatformCommandLine {

using Request = std::variant<QUrl, PlatformAction>;

struct Parsed {
    QList<Request> requests;
    // The first argument that could not be read, for the error message.
    std::optional<QString> error;
};

// `arguments` without the program name.
Parsed parse(const QStringList& arguments);

} // namespace PlatformCommandLine

// The title and details of a text that becomes a task: the first line is the
// title (at most 200 characters, then "…"), the rest the details. None for a
// text of only white space.
namespace PlatformServices {

struct Task {
    QString title;
    QString details;
    bool operator==(const Task&) const = default;
};

std::optional<Task> parseTask(const QString& text);

} // namespace PlatformServices
