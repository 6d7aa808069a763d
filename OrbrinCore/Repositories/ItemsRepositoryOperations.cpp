/*
 * Turns item operations into JSON bodies and hands them to SpacesLibraryRepository::post with the
 * shared backend. Calls that take a list of item ids go through postChunked(), which adds the ids
 * to the fields common to all chunks; the others build their whole body themselves. create(),
 * duplicate() and uploadFolders() read something out of the answer, while the remaining calls
 * discard it and report success by not throwing.
 */
#include "OrbrinCore/Repositories/ItemsRepository.h"

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/Text.h"
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"

// The own-API item writes: one POST of a JSON object each, or one per chunk of
// ids; failures leave through SpacesLibraryRepository::apiError.

namespace {

using Body = SpacesLibraryRepository::Body;

JSONValue idList(const QStringList& ids)
{
    JSONValue::Array array;
    array.reserve(ids.size());
    for (const QString& id : ids)
        array.append(id);
    return array;
}

// The key stays in the body with a null value when there is no id, so a request states "no parent"
// instead of omitting it.
JSONValue optionalId(const std::optional<QString>& id)
{
    return id ? JSONValue(*id) : JSONValue::null();
}

} // namespace

// Five strings with a size of 2 give pieces of 2, 2 and 1. The empty list is handled first, so a
// size of 0 yields no piece for it rather than one empty piece.
QList<QStringList> ItemsRepository::chunked(const QStringList& list, qsizetype size)
{
    if (list.isEmpty())
        return {};
    // This guard also keeps the loop below finite: with a size of 0 its start index would not
    // advance.
    if (size <= 0)
        return {list};
    QList<QStringList> out;
    for (qsizetype from = 0; from < list.size(); from += size)
        out.append(list.mid(from, size));
    return out;
}

// The match is exact and case-sensitive, so "EN" and "en-GB" both give "cs".
QString ItemsRepository::locale(const QString& languageCode)
{
    return languageCode == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("cs");
}

// 450 ids go out as requests of 200, 200 and 50, each awaited before the next. Nothing is rolled
// back here: if the second request fails, the first 200 ids have already been sent and the last 50
// are not. With no ids the loop does not run, so the call succeeds without a request.
QCoro::Task<> ItemsRepository::postChunked(QString path, QStringList ids, JSONValue::Object rest) const
{
    // Later rounds of the loop run after a suspension, so the backend is held here and not reached
    // through the repository again.
    const auto backend = m_backend;
    for (const QStringList& chunk : chunked(ids, apiChunkSize)) {
        // Each chunk starts from a fresh copy of the common fields, because the body is moved into
        // the request and "ids" differs per chunk.
        Body body = rest;
        body.insert(QStringLiteral("ids"), idList(chunk));
        co_await SpacesLibraryRepository::post(path, std::move(body), backend);
    }
}

// The title is trimmed but not checked, so one made of blanks is sent as an empty title. The
// language code is reduced by locale() before it is sent.
QCoro::Task<QString> ItemsRepository::create(QString spaceId, std::optional<QString> parentId, NewKind kind,
                                             QString title, QString languageCode) const
{
    Body body {
        {QStringLiteral("workspaceId"), spaceId},
        {QStringLiteral("parentId"), optionalId(parentId)},
        {QStringLiteral("kind"), EnumText::raw(kind)},
        {QStringLiteral("title"), Text::trimmed(title)},
        {QStringLiteral("locale"), locale(languageCode)},
    };
    const auto answer = co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/create"), std::move(body),
                                                               m_backend);
    // Callers get a plain id, so an answer without one has to become an error here; duplicate()
    // passes the gap on instead.
    if (!answer.id)
        throw OrbrinError::server(QStringLiteral("create_failed"));
    co_return *answer.id;
}

QCoro::Task<> ItemsRepository::rename(QString id, QString title) const
{
    Body body {{QStringLiteral("id"), id}, {QStringLiteral("title"), Text::trimmed(title)}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/rename"), std::move(body), m_backend);
}

// Target space and parent are the same for all chunks. A move without a parent sends "parentId" as
// null with each of them.
QCoro::Task<> ItemsRepository::move(QStringList ids, QString spaceId, std::optional<QString> parentId) const
{
    JSONValue::Object rest {{QStringLiteral("workspaceId"), spaceId}, {QStringLiteral("parentId"), optionalId(parentId)}};
    co_await postChunked(QStringLiteral("spaces/items/move"), std::move(ids), std::move(rest));
}

QCoro::Task<std::optional<QString>> ItemsRepository::duplicate(QString id) const
{
    Body body {{QStringLiteral("id"), id}};
    const auto answer = co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/duplicate"),
                                                               std::move(body), m_backend);
    // An empty result is not a failure: the request went through, but the answer named no copy.
    co_return answer.id;
}

QCoro::Task<> ItemsRepository::archive(QStringList ids) const
{
    // There are no common fields, so the body holds nothing but "ids".
    co_await postChunked(QStringLiteral("spaces/items/archive"), std::move(ids), {});
}

QCoro::Task<> ItemsRepository::restore(QString id) const
{
    Body body {{QStringLiteral("id"), id}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/restore"), std::move(body), m_backend);
}

QCoro::Task<> ItemsRepository::remove(QStringList ids) const
{
    co_await postChunked(QStringLiteral("spaces/items/delete"), std::move(ids), {});
}

QCoro::Task<> ItemsRepository::setVisibility(QString id, SpacesVisibility visibility) const
{
    Body body {{QStringLiteral("id"), id}, {QStringLiteral("visibility"), EnumText::raw(visibility)}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/visibility"), std::move(body), m_backend);
}

QCoro::Task<> ItemsRepository::setInternal(QStringList ids, bool internal) const
{
    // The same flag goes out with each chunk, so after a failure part way some items may have the
    // new value and others the old one.
    JSONValue::Object rest {{QStringLiteral("internal"), internal}};
    co_await postChunked(QStringLiteral("spaces/items/internal"), std::move(ids), std::move(rest));
}

QCoro::Task<> ItemsRepository::notifyGuests(QString id) const
{
    Body body {{QStringLiteral("id"), id}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/notify-guests"), std::move(body), m_backend);
}

// All paths travel in a single request, unlike the item ids above, which are split by
// apiChunkSize.
QCoro::Task<QMap<QString, QString>> ItemsRepository::uploadFolders(QString spaceId, std::optional<QString> parentId,
                                                                   QStringList paths) const
{
    Body body {
        {QStringLiteral("workspaceId"), spaceId},
        {QStringLiteral("parentId"), optionalId(parentId)},
        {QStringLiteral("paths"), idList(paths)},
    };
    const auto answer = co_await SpacesLibraryRepository::post(QStringLiteral("spaces/items/upload-folders"),
                                                               std::move(body), m_backend);
    // An answer without folders becomes an empty map, so callers must expect that a path they sent
    // may have no entry.
    co_return answer.folders.value_or(QMap<QString, QString> {});
}

// Restoring and purging tasks use their own paths under "spaces/tasks", apart from restore() and
// remove() for items.
QCoro::Task<> ItemsRepository::restoreTask(QString id) const
{
    Body body {{QStringLiteral("id"), id}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/tasks/restore"), std::move(body), m_backend);
}

QCoro::Task<> ItemsRepository::purgeTask(QString id) const
{
    Body body {{QStringLiteral("id"), id}};
    co_await SpacesLibraryRepository::post(QStringLiteral("spaces/tasks/purge"), std::move(body), m_backend);
}
