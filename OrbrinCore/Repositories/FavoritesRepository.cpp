/*
 * Reads and changes a person's favourites, each a space or an item within one. Listing matches the
 * rows with the account's spaces and leaves out those that cannot be shown; adding picks a
 * position key after the existing ones; restoring inserts removed entries again from the copies
 * the caller kept. Updates and deletions ask for the ids of the rows they touched, as a filter
 * that matches nothing raises no error. Methods copy the shared backend pointer before a request,
 * so the backend outlives the wait even if the repository does not.
 */
#include "OrbrinCore/Repositories/FavoritesRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Timestamp.h"
#include "OrbrinCore/Identity/FractionalIndex.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/Records/Account.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Errors.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString table = QStringLiteral("favorites");
const QString idColumn = QStringLiteral("id");
const QString userColumn = QStringLiteral("user_id");
const QString positionColumn = QStringLiteral("position");

struct IdRow {
    QString id;
    template <class F>
    static void fields(F& f)
    {
        f("id", &IdRow::id);
    }
};

struct Last {
    QString position;
    template <class F>
    static void fields(F& f)
    {
        f("position", &Last::position);
    }
};

QList<IdRow> idRows(const Supabase::PostgrestResponse& answer)
{
    return JSONCodec::decode<QList<IdRow>>(answer.body, JSONCodec::KeyStyle::snakeCase);
}

// The entry's own id is left out, so a restored favourite must not be looked up by its former id.
// The position is kept, which puts it back in its old place, and a favourite without an item
// writes null for `item_id`.
QJsonObject restoredRow(const FavoriteEntry& entry, const QString& userId)
{
    return QJsonObject {
        {userColumn, userId},
        {QStringLiteral("workspace_id"), entry.space.id},
        {QStringLiteral("item_id"), entry.item ? QJsonValue(entry.item->id) : QJsonValue()},
        {positionColumn, entry.position},
    };
}

} // namespace

FavoritesRepository::FavoritesRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

QCoro::Task<QList<FavoriteEntry>> FavoritesRepository::list(Account account, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder query = backend->supabase().from(table);
    // The nested `items(...)` has the server attach the linked item to each row, which saves a
    // second request.
    query.select(QStringLiteral("id, workspace_id, item_id, position, items(title, kind, archived_at, updated_at)"))
        .eq(userColumn, account.userId)
        .order(positionColumn, true, Supabase::Nulls::last)
        .order(QStringLiteral("created_at"), true, Supabase::Nulls::last);
    const Supabase::PostgrestResponse answer = co_await query.execute(token);
    const auto rows = JSONCodec::decode<QList<Row>>(answer.body, JSONCodec::KeyStyle::snakeCase);
    QList<FavoriteEntry> entries;
    for (const Row& row : rows) {
        const auto space = std::find_if(account.spaces.cbegin(), account.spaces.cend(),
                                        [&](const Space& s) { return s.id == row.workspaceId; });
        // A favourite in a space the account does not hold is skipped, not reported.
        if (space == account.spaces.cend())
            continue;
        FavoriteEntry entry {row.id, *space, std::nullopt, row.position};
        if (row.itemId) {
            // An item that did not come with the row, or is archived, drops the whole favourite;
            // otherwise it would pass for a favourite of the space itself.
            if (!row.items || row.items->archivedAt)
                continue;
            entry.item = SpaceItem {*row.itemId, row.items->title, row.items->kind, std::nullopt,
                                    Timestamp::parse(row.items->updatedAt)};
        }
        entries.append(std::move(entry));
    }
    co_return entries;
}

QCoro::Task<> FavoritesRepository::add(QString workspaceId, QString itemId, QString userId,
                                       Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    // The keys of the person's last favourites; a failed read counts as none.
    QList<QString> highestFirst;
    try {
        Supabase::QueryBuilder query = backend->supabase().from(table);
        // Descending order puts the highest key first, as the list's name says; ten rows are
        // enough to find the end without reading them all.
        query.select(positionColumn).eq(userColumn, userId).order(positionColumn, false, Supabase::Nulls::last).limit(10);
        const Supabase::PostgrestResponse answer = co_await query.execute(token);
        if (!answer.isNull())
            for (const Last& last : JSONCodec::decode<QList<Last>>(answer.body, JSONCodec::KeyStyle::snakeCase))
                highestFirst.append(last.position);
    } catch (const Supabase::Cancelled&) {
        // Must leave the method, since the handler below would otherwise swallow the cancellation
        // and go on to the insert.
        throw;
    } catch (...) {
        // A failed read costs only the knowledge of the last position; the favourite is still
        // added, with the key given for an empty list.
        highestFirst.clear();
    }
    const QJsonObject row {
        {userColumn, userId},
        {QStringLiteral("workspace_id"), workspaceId},
        {QStringLiteral("item_id"), itemId},
        {positionColumn, FractionalIndex::keyAfterLast(highestFirst)},
    };
    Supabase::QueryBuilder write = backend->supabase().from(table);
    write.insert(row);
    co_await write.execute(token);
}

QCoro::Task<> FavoritesRepository::move(QString id, QString position, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder write = backend->supabase().from(table);
    // Only the moved row is written; the other favourites keep their keys.
    write.update(QJsonObject {{positionColumn, position}}).eq(idColumn, id).select(idColumn);
    const Supabase::PostgrestResponse answer = co_await write.execute(token);
    // An empty answer means no row was updated, be it out of the person's reach or already gone;
    // the two cases are not told apart.
    if (idRows(answer).isEmpty())
        throw OrbrinError::forbidden();
}

QCoro::Task<> FavoritesRepository::remove(QString id, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder write = backend->supabase().from(table);
    write.remove().eq(idColumn, id).select(idColumn);
    const Supabase::PostgrestResponse answer = co_await write.execute(token);
    // Deleting a favourite that no longer exists also ends here, so a repeated removal throws.
    if (idRows(answer).isEmpty())
        throw OrbrinError::forbidden();
}

// Unlike `remove`, a partial result is no error: if two of three ids were deleted, the set holds
// those two, and the caller can compare it with what was asked.
QCoro::Task<QSet<QString>> FavoritesRepository::removeMany(QStringList ids, Supabase::CancelToken token) const
{
    QSet<QString> deleted;
    // Returns before any request when there is nothing to delete.
    if (ids.isEmpty())
        co_return deleted;
    const auto backend = m_backend;
    Supabase::QueryBuilder write = backend->supabase().from(table);
    write.remove().in(idColumn, ids).select(idColumn);
    const Supabase::PostgrestResponse answer = co_await write.execute(token);
    for (const IdRow& row : idRows(answer))
        deleted.insert(row.id);
    co_return deleted;
}

QCoro::Task<> FavoritesRepository::restore(FavoriteEntry entry, QString userId, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder write = backend->supabase().from(table);
    write.insert(restoredRow(entry, userId));
    co_await write.execute(token);
}

QCoro::Task<> FavoritesRepository::restoreMany(QList<FavoriteEntry> entries, QString userId,
                                               Supabase::CancelToken token) const
{
    if (entries.isEmpty())
        co_return;
    const auto backend = m_backend;
    // The rows travel in one insert, which the server runs as one statement: either all of them
    // are restored or none.
    QJsonArray rows;
    for (const FavoriteEntry& entry : entries)
        rows.append(restoredRow(entry, userId));
    Supabase::QueryBuilder write = backend->supabase().from(table);
    write.insert(rows);
    co_await write.execute(token);
}
