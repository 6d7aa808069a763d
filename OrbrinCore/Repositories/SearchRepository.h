#pragma once

// The task search of the quick-open panel: tasks of a set of organisations
// whose title holds a text.

#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Base/Hashing.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Backend;

// One task found by the search.
struct TaskSearchHit {
    QString id;
    qint64 seq = 0;
    QString title;
    QString workspaceId;
    QString status;
    std::optional<CalendarDay> dueOn;

    bool operator==(const TaskSearchHit&) const = default;
    // "done" and "cancelled" are closed.
    bool closed() const;

    template <class F>
    static void fields(F& f)
    {
        f("id", &TaskSearchHit::id);
        f("seq", &TaskSearchHit::seq);
        f("title", &TaskSearchHit::title);
        f("workspaceId", &TaskSearchHit::workspaceId);
        f("status", &TaskSearchHit::status);
        f("dueOn", &TaskSearchHit::dueOn);
    }
};

size_t qHash(const TaskSearchHit& hit, size_t seed = 0);

namespace SearchRepository {

// The LIKE pattern of a query: none under 2 characters (after trimming),
// else the first 100 characters with the wildcards escaped, between "%".
std::optional<QString> likePattern(const QString& query);
// At most `limit` tasks of the organisations, not deleted, whose title holds
// the query (ignoring case), the most recently updated first. Empty without a
// pattern or without organisations. Fails with the backend client's error.
QCoro::Task<QList<TaskSearchHit>> searchTasks(QString query, QStringList orgIds, int limit, std::shared_ptr<Backend> backend);

} // namespace SearchRepository
