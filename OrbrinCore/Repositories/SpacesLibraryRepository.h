#pragma once

#include "OrbrinCore/API/OrbrinError.h"
#include "OrbrinCore/Base/CalendarDay.h"
#include "OrbrinCore/Items/ItemsPageData.h"
#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/JSONValue.h"
#include "OrbrinCore/Spaces/SpacesChannel.h"
#include "OrbrinCore/Spaces/SpacesFilesPage.h"
#include "OrbrinCore/Spaces/SpacesFolder.h"
#include "OrbrinCore/Spaces/SpacesLibrary.h"
#include "OrbrinCore/Spaces/SpacesOrganizationsPage.h"
#include "OrbrinCore/Spaces/SpacesPeek.h"
#include "OrbrinCore/Spaces/SpacesPeoplePage.h"
#include "OrbrinCore/Spaces/SpacesSettingsPage.h"
#include "OrbrinCore/Spaces/SpacesSharedItem.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"
#include "OrbrinCore/Spaces/SpacesTrashPage.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <exception>
#include <memory>
#include <optional>

class Backend;

// Data access of the spaces area: the library, the pages of one space, item
// pages, shared items, folders, file addresses, channels and visits. Own-API
// calls post one JSON object and decode the answer with the declared keys;
// failures leave as OrbrinError through `apiError`.
class SpacesLibraryRepository {
public:
    using Body = JSONValue::Object;

    // The plain answer of the writes and of the file-address read.
    struct Answer {
        bool ok = false;
        std::optional<QString> id;
        std::optional<QString> slug;
        std::optional<QString> orgSlug;
        std::optional<QString> url;
        std::optional<bool> emailed;
        std::optional<int> version;
        std::optional<QMap<QString, QString>> folders;

        template <class F>
        static void fields(F& f)
        {
            f("ok", &Answer::ok);
            f("id", &Answer::id);
            f("slug", &Answer::slug);
            f("orgSlug", &Answer::orgSlug);
            f("url", &Answer::url);
            f("emailed", &Answer::emailed);
            f("version", &Answer::version);
            f("folders", &Answer::folders);
        }
        bool operator==(const Answer&) const = default;
    };

    // The page answers: the record sits in the required key "data".
    template <class T>
    struct Read {
        T data;
        template <class F>
        static void fields(F& f)
        {
            f("data", &Read::data);
        }
    };

    explicit SpacesLibraryRepository(std::shared_ptr<Backend> backend);

    const std::shared_ptr<Backend>& backend() const { return m_backend; }

    // Posts `body` to `path` through the backend's own API; retried after a
    // 429 only where the path allows it.
    static QCoro::Task<Answer> post(QString path, Body body, std::shared_ptr<Backend> backend,
                                    Supabase::CancelToken token = {});
    QCoro::Task<Answer> post(QString path, Body body, Supabase::CancelToken token = {}) const
    {
        return post(std::move(path), std::move(body), m_backend, std::move(token));
    }

    // The record in "data" of the answer to `path`.
    template <class T>
    QCoro::Task<T> read(QString path, Body body, Supabase::CancelToken token = {}) const
    {
        const auto backend = m_backend;
        std::exception_ptr failure;
        try {
            const QByteArray bytes = co_await request(path, std::move(body), backend, token);
            co_return JSONCodec::decode<Read<T>>(bytes).data;
        } catch (...) {
            failure = std::current_exception();
        }
        throw apiError(failure);
    }

    // As `read`, for the pages of one space: a missing or moved space is
    // the server error "space_not_found".
    template <class T>
    QCoro::Task<T> spaceRead(QString path, Body body, Supabase::CancelToken token = {}) const
    {
        try {
            co_return co_await read<T>(std::move(path), std::move(body), std::move(token));
        } catch (const OrbrinError& error) {
            if (error.kind() != OrbrinError::Kind::notFound)
                throw;
        }
        throw OrbrinError::server(QStringLiteral("space_not_found"));
    }

    // "moved" is notFound, another own-API failure the server error with its
    // code, anything else OrbrinError::from.
    static OrbrinError apiError(std::exception_ptr failure);

    QCoro::Task<SpacesLibrary> library(QString orgSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesNewOptions> newOptions(QString orgSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesSpacePage> space(QString orgSlug, QString wsSlug, Supabase::CancelToken token = {}) const;
    // None when the answer's "data" is null.
    QCoro::Task<std::optional<SpacesPeek>> peek(QString orgSlug, QString spaceId,
                                                Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesFilesPage> files(QString orgSlug, QString wsSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesPeoplePage> people(QString orgSlug, QString wsSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesSettingsPage> settings(QString orgSlug, QString wsSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesTrashPage> trash(QString orgSlug, QString wsSlug, Supabase::CancelToken token = {}) const;
    QCoro::Task<ItemsPageData> item(QString itemId, Supabase::CancelToken token = {}) const;
    QCoro::Task<QList<SpacesSharedItem>> shared(Supabase::CancelToken token = {}) const;
    QCoro::Task<SpacesOrganizationsPage> organizations(Supabase::CancelToken token = {}) const;
    // The folder list sits at the top of the answer, not in "data".
    QCoro::Task<QList<SpacesFolder>> folders(QString workspaceId, Supabase::CancelToken token = {}) const;
    // A usable address or notFound.
    QCoro::Task<QUrl> fileURL(QString itemId, bool download, Supabase::CancelToken token = {}) const;
    // The space's live channels (at most 300) in display order; backend
    // failures pass unchanged.
    QCoro::Task<QList<SpacesChannel>> channels(QString spaceId, Supabase::CancelToken token = {}) const;
    // Records a visit of the space, or of one of its items.
    QCoro::Task<> touchVisit(QString spaceId, std::optional<QString> itemId, Supabase::CancelToken token = {}) const;

    static constexpr int channelLimit = 300;

private:
    static QCoro::Task<QByteArray> request(QString path, Body body, std::shared_ptr<Backend> backend,
                                           Supabase::CancelToken token);

    std::shared_ptr<Backend> m_backend;

public:
    // Writes of spaces.

    // What the new-space form hands over.
    struct NewSpace {
        QString orgId;
        // As typed; sent trimmed.
        QString name;
        SpaceKind kind = SpaceKind::client;
        QString color;
        QString icon;
        // Sent only for a client space.
        std::optional<QString> companyId;
        // Sent only when set and the space is not personal.
        bool project = false;
        std::optional<CalendarDay> dueOn;
        std::optional<QString> ownerId;
        QList<QString> team;
        std::optional<QString> templateId;
        bool operator==(const NewSpace&) const = default;
    };

    // The new space as the server answers it.
    struct Created {
        QString id;
        QString slug;
        // None when absent or empty.
        std::optional<QString> orgSlug;
        bool operator==(const Created&) const = default;
    };

    // Creates a space; an answer without id or slug is the server error
    // "create_failed".
    QCoro::Task<Created> create(NewSpace space, Supabase::CancelToken token = {}) const;
};
