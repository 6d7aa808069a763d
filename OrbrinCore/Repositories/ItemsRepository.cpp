/*
 * Reads order keys and writes an item's place straight in the hosted table, without going through
 * the own API. positions() gathers the keys chunk by chunk into one hash, while place() updates by
 * id and judges success by the rows that come back.
 */
#include "OrbrinCore/Repositories/ItemsRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString table = QStringLiteral("items");

// The position is optional so that a row without an order key still decodes; positions() then
// leaves its id out of the hash.
struct PositionRow {
    QString id;
    std::optional<QString> position;
    template <class F>
    static void fields(F& f)
    {
        f("id", &PositionRow::id);
        f("position", &PositionRow::position);
    }
};

} // namespace

ItemsRepository::ItemsRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

QCoro::Task<QHash<QString, QString>> ItemsRepository::positions(QStringList ids, Supabase::CancelToken token) const
{
    // The local copy keeps the backend alive across the co_awaits, even if the repository is
    // destroyed in the meantime.
    const auto backend = m_backend;
    QHash<QString, QString> out;
    // 250 ids make requests of 100, 100 and 50; an empty list makes none and gives an empty hash.
    for (qsizetype from = 0; from < ids.size(); from += chunkSize) {
        Supabase::QueryBuilder query = backend->supabase().from(table);
        query.select(QStringLiteral("id, position")).in(QStringLiteral("id"), ids.mid(from, chunkSize));
        const Supabase::PostgrestResponse answer = co_await query.execute(token);
        for (const PositionRow& row : JSONCodec::decode<QList<PositionRow>>(answer.body, JSONCodec::KeyStyle::snakeCase))
            if (row.position)
                out.insert(row.id, *row.position);
    }
    co_return out;
}

QCoro::Task<> ItemsRepository::place(QString id, std::optional<QString> parentId, QString position,
                                             QString updatedBy, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    // A missing parent goes out as an explicit null, because a key left out of the update would
    // keep the old parent.
    const QJsonObject values {
        {QStringLiteral("parent_id"), parentId ? QJsonValue(*parentId) : QJsonValue()},
        {QStringLiteral("position"), position},
        {QStringLiteral("updated_by"), updatedBy},
    };
    Supabase::QueryBuilder write = backend->supabase().from(table);
    // select() asks for the updated rows back; the check below needs them to tell a written row
    // from an id that matched nothing.
    write.update(values).eq(QStringLiteral("id"), id).select();
    const Supabase::PostgrestResponse answer = co_await write.execute(token);
    if (answer.json().array().isEmpty())
        throw OrbrinError::notFound();
    co_return;
}
