/*
 * Switches a person's favourite mark on a space by looking for its row first, then either deleting
 * that row or inserting a new one. Only the insert path needs the person's existing order keys,
 * from which it derives a key that puts the new mark last. A failed lookup, delete or insert
 * throws to the caller, while a failed read of the order keys does not.
 */
#include "OrbrinCore/Repositories/SpacesRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/Identity/FractionalIndex.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QJsonObject>

namespace {

const QString table = QStringLiteral("favorites");

// The person's order keys, highest first; any failure gives none.
QCoro::Task<QList<QString>> positions(std::shared_ptr<Backend> backend, QString userId, Supabase::CancelToken token)
{
    QList<QString> keys;
    try {
        Supabase::QueryBuilder query = backend->supabase().from(table);
        query.select(QStringLiteral("position"))
            .eq(QStringLiteral("user_id"), userId)
            .order(QStringLiteral("position"), false, Supabase::Nulls::last)
            .limit(10);
        const Supabase::PostgrestResponse answer = co_await query.execute(token);
        // A null answer leaves the list empty, just as having no favourites does.
        if (!answer.isNull())
            for (const auto& row : JSONCodec::decode<QList<SpacesRepository::FavoritePosition>>(
                     answer.body, JSONCodec::KeyStyle::snakeCase))
                keys.append(row.position);
    } catch (...) {
        // Ends the failure here, so toggleFavorite() goes on with an empty list instead of giving
        // up the insert.
        keys.clear();
    }
    co_return keys;
}

} // namespace

SpacesRepository::SpacesRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

QCoro::Task<bool> SpacesRepository::toggleFavorite(QString spaceId, QString userId, Supabase::CancelToken token) const
{
    // The coroutine's own reference keeps the backend alive across the awaits, even if the
    // repository is destroyed meanwhile.
    const auto backend = m_backend;
    Supabase::QueryBuilder lookup = backend->supabase().from(table);
    // Rows of this space that name an item do not match, so they neither count as the space's mark
    // nor get deleted.
    lookup.select(QStringLiteral("id"))
        .eq(QStringLiteral("user_id"), userId)
        .eq(QStringLiteral("workspace_id"), spaceId)
        .isNull(QStringLiteral("item_id"))
        .limit(1);
    const Supabase::PostgrestResponse found = co_await lookup.execute(token);
    const auto rows = JSONCodec::decode<QList<FavoriteId>>(found.body, JSONCodec::KeyStyle::snakeCase);
    if (!rows.isEmpty()) {
        Supabase::QueryBuilder drop = backend->supabase().from(table);
        // The id limits the delete to the one row just found.
        drop.remove().eq(QStringLiteral("id"), rows.front().id);
        co_await drop.execute(token);
        co_return false;
    }
    const QList<QString> keys = co_await positions(backend, userId, token);
    // The explicit null in item_id is what the lookup above filters on, so the next toggle finds
    // this row.
    const QJsonObject row {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("workspace_id"), spaceId},
        {QStringLiteral("item_id"), QJsonValue::Null},
        {QStringLiteral("position"), FractionalIndex::keyAfterLast(keys)},
    };
    Supabase::QueryBuilder insert = backend->supabase().from(table);
    insert.insert(row);
    co_await insert.execute(token);
    co_return true;
}
