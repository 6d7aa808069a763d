/*
 * Fetches the data of the spaces area, mostly by posting a small JSON object to the backend's own
 * API and decoding the answer. The page methods go through read or spaceRead of the header, which
 * send through request and turn failures into OrbrinError with apiError; post does the same for
 * plain answers. Channels and visits instead talk to the database directly through Supabase, and
 * their failures skip that translation. Coroutines hold their own copy of the backend pointer
 * while they wait, so a request does not depend on the repository staying alive.
 */
#include "OrbrinCore/Repositories/SpacesLibraryRepository.h"

#include "OrbrinCore/API/Backend.h"
#include "OrbrinCore/API/MobileAPI.h"
#include "SupabaseClient/Client.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The map becomes a Qt JSON object and then compact bytes; an empty body is sent as "{}", not as
// nothing.
QByteArray encodeBody(const SpacesLibraryRepository::Body& body)
{
    return QJsonDocument(JSONValue(body).toQJsonValue().toObject()).toJson(QJsonDocument::Compact);
}

// The key pair that names one space by its organisation and its own slug; the pages read through
// spaceRead all send it.
SpacesLibraryRepository::Body slugs(const QString& orgSlug, const QString& wsSlug)
{
    return {{QStringLiteral("orgSlug"), orgSlug}, {QStringLiteral("wsSlug"), wsSlug}};
}

} // namespace

SpacesLibraryRepository::SpacesLibraryRepository(std::shared_ptr<Backend> backend) : m_backend(std::move(backend)) { }

// The parameters are taken by value, so they live in the coroutine and stay valid while the
// request is pending.
QCoro::Task<QByteArray> SpacesLibraryRepository::request(QString path, Body body, std::shared_ptr<Backend> backend,
                                                         Supabase::CancelToken token)
{
    // An unset retry lets the path decide: only the reads are retried.
    const QByteArray encoded = encodeBody(body);
    co_return co_await backend->api().request(std::move(path), encoded, std::nullopt, std::move(token));
}

// Failures of the request and of the decoding are both kept as an exception pointer and translated
// after the handler, so callers see a single error type.
QCoro::Task<SpacesLibraryRepository::Answer> SpacesLibraryRepository::post(QString path, Body body,
                                                                           std::shared_ptr<Backend> backend,
                                                                           Supabase::CancelToken token)
{
    std::exception_ptr failure;
    try {
        const QByteArray bytes = co_await request(std::move(path), std::move(body), backend, std::move(token));
        co_return JSONCodec::decode<Answer>(bytes);
    } catch (...) {
        failure = std::current_exception();
    }
    throw apiError(failure);
}

// Rethrows the stored exception to find out its type. An own-API failure with the code "moved"
// becomes notFound, which spaceRead then turns into the server error "space_not_found"; another
// code is carried on as a server error. Other types fall through the empty handler to the general
// conversion, and so does a null pointer, which skips the rethrow.
OrbrinError SpacesLibraryRepository::apiError(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const MobileAPI::Failure& api) {
        if (api.code == QLatin1String("moved"))
            return OrbrinError::notFound();
        return OrbrinError::server(api.code);
    } catch (...) {
    }
    return OrbrinError::from(failure);
}

QCoro::Task<SpacesLibrary> SpacesLibraryRepository::library(QString orgSlug, Supabase::CancelToken token) const
{
    Body body {{QStringLiteral("orgSlug"), orgSlug}};
    co_return co_await read<SpacesLibrary>(QStringLiteral("spaces/app"), std::move(body), std::move(token));
}

QCoro::Task<SpacesNewOptions> SpacesLibraryRepository::newOptions(QString orgSlug, Supabase::CancelToken token) const
{
    Body body {{QStringLiteral("orgSlug"), orgSlug}};
    co_return co_await read<SpacesNewOptions>(QStringLiteral("spaces/new-options"), std::move(body),
                                              std::move(token));
}

// Goes through spaceRead, as do files, people, settings and trash, so a moved space has the same
// error on each of these pages.
QCoro::Task<SpacesSpacePage> SpacesLibraryRepository::space(QString orgSlug, QString wsSlug,
                                                            Supabase::CancelToken token) const
{
    Body body = slugs(orgSlug, wsSlug);
    co_return co_await spaceRead<SpacesSpacePage>(QStringLiteral("spaces/space"), std::move(body), std::move(token));
}

QCoro::Task<std::optional<SpacesPeek>> SpacesLibraryRepository::peek(QString orgSlug, QString spaceId,
                                                                     Supabase::CancelToken token) const
{
    // "data" must be there; null means no peek.
    Body body {{QStringLiteral("orgSlug"), orgSlug}, {QStringLiteral("spaceId"), spaceId}};
    // Reading the raw value first keeps a null "data" apart from a record that cannot be decoded.
    const auto answer = co_await read<QJsonValue>(QStringLiteral("spaces/peek"), std::move(body), std::move(token));
    if (answer.isNull())
        co_return std::nullopt;
    // This decoding happens outside read, so its failure has to be translated here as well.
    try {
        co_return JSONCodec::fromJSON<SpacesPeek>(answer);
    } catch (...) {
        throw apiError(std::current_exception());
    }
}

QCoro::Task<SpacesFilesPage> SpacesLibraryRepository::files(QString orgSlug, QString wsSlug,
                                                            Supabase::CancelToken token) const
{
    Body body = slugs(orgSlug, wsSlug);
    co_return co_await spaceRead<SpacesFilesPage>(QStringLiteral("spaces/files"), std::move(body), std::move(token));
}

QCoro::Task<SpacesPeoplePage> SpacesLibraryRepository::people(QString orgSlug, QString wsSlug,
                                                              Supabase::CancelToken token) const
{
    Body body = slugs(orgSlug, wsSlug);
    co_return co_await spaceRead<SpacesPeoplePage>(QStringLiteral("spaces/people"), std::move(body),
                                                   std::move(token));
}

QCoro::Task<SpacesSettingsPage> SpacesLibraryRepository::settings(QString orgSlug, QString wsSlug,
                                                                  Supabase::CancelToken token) const
{
    Body body = slugs(orgSlug, wsSlug);
    co_return co_await spaceRead<SpacesSettingsPage>(QStringLiteral("spaces/settings"), std::move(body),
                                                     std::move(token));
}

QCoro::Task<SpacesTrashPage> SpacesLibraryRepository::trash(QString orgSlug, QString wsSlug,
                                                            Supabase::CancelToken token) const
{
    Body body = slugs(orgSlug, wsSlug);
    co_return co_await spaceRead<SpacesTrashPage>(QStringLiteral("spaces/trash"), std::move(body), std::move(token));
}

// Uses read and not spaceRead, so a moved item stays notFound and does not become
// "space_not_found".
QCoro::Task<ItemsPageData> SpacesLibraryRepository::item(QString itemId, Supabase::CancelToken token) const
{
    Body body {{QStringLiteral("itemId"), itemId}};
    co_return co_await read<ItemsPageData>(QStringLiteral("spaces/item"), std::move(body), std::move(token));
}

// The answer wraps the items in a page record inside "data"; only the list is handed on.
QCoro::Task<QList<SpacesSharedItem>> SpacesLibraryRepository::shared(Supabase::CancelToken token) const
{
    const auto page = co_await read<SpacesSharedItemList>(QStringLiteral("spaces/shared"), Body {}, std::move(token));
    co_return page.items;
}

QCoro::Task<SpacesOrganizationsPage> SpacesLibraryRepository::organizations(Supabase::CancelToken token) const
{
    co_return co_await read<SpacesOrganizationsPage>(QStringLiteral("spaces/organizations"), Body {},
                                                     std::move(token));
}

// Repeats the steps of read without its "data" wrapper, because the whole answer is decoded as the
// folder list.
QCoro::Task<QList<SpacesFolder>> SpacesLibraryRepository::folders(QString workspaceId,
                                                                  Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Body body {{QStringLiteral("workspaceId"), workspaceId}};
    std::exception_ptr failure;
    try {
        const QByteArray bytes = co_await request(QStringLiteral("spaces/folders"), std::move(body), backend, token);
        co_return JSONCodec::decode<SpacesFolderList>(bytes).folders;
    } catch (...) {
        failure = std::current_exception();
    }
    throw apiError(failure);
}

QCoro::Task<QUrl> SpacesLibraryRepository::fileURL(QString itemId, bool download, Supabase::CancelToken token) const
{
    Body body {{QStringLiteral("itemId"), itemId}, {QStringLiteral("download"), download}};
    const Answer answer = co_await post(QStringLiteral("spaces/file-url"), std::move(body), std::move(token));
    if (answer.url) {
        // Strict parsing accepts a relative address, so the scheme is tested too: "/files/a" is
        // valid but has no scheme and ends as notFound, just like an answer without an address.
        const QUrl url(*answer.url, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            co_return url;
    }
    throw OrbrinError::notFound();
}

QCoro::Task<QList<SpacesChannel>> SpacesLibraryRepository::channels(QString spaceId, Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    Supabase::QueryBuilder query = backend->supabase().from(QStringLiteral("channels"));
    // Archived channels are filtered out on the server. The order by creation time decides which
    // rows remain when a space has more than the limit; it is not the order shown.
    query.select(QStringLiteral("id, name, kind, internal"))
        .eq(QStringLiteral("workspace_id"), spaceId)
        .isNull(QStringLiteral("archived_at"))
        .order(QStringLiteral("created_at"), true, Supabase::Nulls::last)
        .limit(channelLimit);
    const Supabase::PostgrestResponse answer = co_await query.execute(token);
    auto channels = JSONCodec::decode<QList<SpacesChannel>>(answer.body, JSONCodec::KeyStyle::snakeCase);
    // Sorting comes after the limit, so it arranges only the rows that were fetched.
    SpacesChannel::sortForDisplay(channels);
    co_return channels;
}

QCoro::Task<> SpacesLibraryRepository::touchVisit(QString spaceId, std::optional<QString> itemId,
                                                  Supabase::CancelToken token) const
{
    const auto backend = m_backend;
    // The item is sent as an explicit null when there is none, because PostgREST picks a function
    // by the names of the arguments it receives. Setting the item replaces that null.
    QJsonObject params {{QStringLiteral("p_workspace"), spaceId}, {QStringLiteral("p_item"), QJsonValue::Null}};
    if (itemId)
        params.insert(QStringLiteral("p_item"), *itemId);
    Supabase::QueryBuilder call = backend->supabase().rpc(QStringLiteral("touch_space_visit"), params);
    // The answer is not used, but a failure of the call reaches the caller.
    co_await call.execute(token);
}
