/*
 * Loads and stores one ordered id list per person, organisation and list kind as a single table
 * row. Both methods address the row by the same three columns, so a load returns what the last
 * save wrote. Each copies the backend pointer into its coroutine, which keeps the backend alive if
 * the repository goes away during a request.
 */
#include "OrbrinCore/Repositories/SidebarOrderRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {
const QString table = QStringLiteral("sidebar_orders");
}

SidebarOrderRepository::SidebarOrderRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

QCoro::Task<std::optional<QStringList>> SidebarOrderRepository::load(List list, QString userId, QString orgId,
                                                                     Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder query = backend->supabase().from(table);
    query.select(QStringLiteral("ids"))
        .eq(QStringLiteral("user_id"), userId)
        .eq(QStringLiteral("org_id"), orgId)
        .eq(QStringLiteral("list"), EnumText::raw(list))
        .limit(1);
    const Supabase::PostgrestResponse answer = co_await query.execute(token);
    const auto rows = JSONCodec::decode<QList<Row>>(answer.body, JSONCodec::KeyStyle::snakeCase);
    if (rows.isEmpty())
        co_return std::nullopt;
    // A stored empty list comes back as an empty list, distinct from the none of a missing row.
    co_return rows.front().ids;
}

QCoro::Task<> SidebarOrderRepository::save(QStringList ids, List list, QString userId, QString orgId,
                                           Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    QJsonArray kept;
    QSet<QString> seen;
    for (const QString& id : ids) {
        // The limit counts kept ids, so repeats take no place: 501 entries with one repeat give
        // 500 ids.
        if (kept.size() >= maxIds)
            break;
        if (seen.contains(id))
            continue;
        seen.insert(id);
        kept.append(id);
    }
    // The format below writes a literal Z, so the time must be in UTC.
    const QDateTime now = backend->supabase().clock()->now().toUTC();
    const QJsonObject row {
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("org_id"), orgId},
        {QStringLiteral("list"), EnumText::raw(list)},
        {QStringLiteral("ids"), kept},
        {QStringLiteral("updated_at"), now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
    };
    Supabase::QueryBuilder write = backend->supabase().from(table);
    // These columns are the conflict key: an existing row is overwritten, not joined by a second.
    write.upsert(row, QStringLiteral("user_id,org_id,list")).select();
    co_await write.execute(token);
}
