#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Constants that describe the web application's address space.
namespace SharedSpec {

// Route patterns below an organisation slug, in ascending byte order.
const QStringList& routes();
// First path segments that are never an organisation slug.
const QStringList& reservedSegments();
// Language codes of the web application.
const QStringList& locales();

} // namespace SharedSpec

namespace SharedRoutes {

struct Match {
    QString route;
    QHash<QString, QString> params;

    bool operator==(const Match&) const = default;
};

const QSet<QString>& locales();
const QSet<QString>& reserved();

// The first pattern of the route table that serves `segments` (the path
// below the organisation slug, split, without empty segments).
std::optional<Match> match(const QStringList& segments);

} // namespace SharedRoutes
