/*
 * Finds tasks by title in the hosted backend's "tasks" table. searchTasks() turns the typed text
 * into an escaped pattern with likePattern(), then filters by organisation, leaves out deleted
 * rows and decodes the hits.
 */
#include "OrbrinCore/Repositories/SearchRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

bool TaskSearchHit::closed() const
{
    return status == QLatin1String("done") || status == QLatin1String("cancelled");
}

size_t qHash(const TaskSearchHit& hit, size_t seed)
{
    return Hashing::values(seed, hit.id, hit.seq, hit.title, hit.workspaceId, hit.status, hit.dueOn);
}

namespace SearchRepository {

// Yields nothing for fewer than two UTF-16 units after trimming. Backslash, percent and underscore
// are escaped so that they match literally: 50%_a becomes %50\%\_a%. The outer percent signs let
// the text match anywhere in the title.
std::optional<QString> likePattern(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.size() < 2)
        return std::nullopt;
    // The limit applies before escaping, so the pattern can be longer than 100. If unit 100 is the
    // first half of a surrogate pair, 99 units are kept.
    qsizetype length = std::min<qsizetype>(trimmed.size(), 100);
    // Never cut a character in half.
    if (length < trimmed.size() && trimmed.at(length - 1).isHighSurrogate())
        --length;
    QString escaped;
    for (const QChar c : QStringView(trimmed).left(length)) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QCoro::Task<QList<TaskSearchHit>> searchTasks(QString query, QStringList orgIds, int limit, std::shared_ptr<Backend> backend)
{
    const auto pattern = likePattern(query);
    // Text that is too short or an empty list of organisations gives no hits, without a request.
    if (!pattern || orgIds.isEmpty())
        co_return QList<TaskSearchHit> {};
    auto request = backend->supabase().from(QStringLiteral("tasks"));
    request.select(QStringLiteral("id, seq, title, workspace_id, status, due_on"))
        .in(QStringLiteral("org_id"), orgIds)
        .isNull(QStringLiteral("deleted_at"))
        .ilike(QStringLiteral("title"), *pattern)
        .order(QStringLiteral("updated_at"), false)
        .limit(limit);
    const auto answer = co_await request.execute();
    co_return JSONCodec::fromJSON<QList<TaskSearchHit>>(answer.json().array(), JSONCodec::KeyStyle::snakeCase);
}

} // namespace SearchRepository
