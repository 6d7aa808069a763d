#pragma once

// Client of the storage service: objects in buckets.
//
//     auto bucket = client.storage().from("space-files");
//     co_await bucket.upload(path, bytes, { "3600", "image/png", false });
//     QUrl url = co_await bucket.createSignedUrl(path, 600);

#include "SupabaseClient/Cancellation.h"
#include "SupabaseClient/Postgrest/QueryBuilder.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace Supabase {

struct FileOptions {
    QString cacheControl = QStringLiteral("3600");     // seconds, sent as "max-age=<n>"
    QString contentType = QStringLiteral("text/plain;charset=UTF-8");
    bool upsert = false;
};

struct UploadResult {
    QString path;       // as the caller named it
    QString key;        // "<bucket>/<path>"
    QString id;
};

struct SignedUrlResult {
    QString path;
    std::optional<QUrl> url;     // none when the service refused this path
    QString error;
};

class StorageBucket {
public:
    StorageBucket(std::shared_ptr<const Internal::RestContext> rest, QString bucket);

    const QString& name() const { return m_bucket; }

    QCoro::Task<UploadResult> upload(QString path, QByteArray data, FileOptions options = {}, CancelToken token = {}) const;
    QCoro::Task<QByteArray> download(QString path, CancelToken token = {}) const;
    // The objects that were removed, as the service lists them.
    QCoro::Task<QJsonArray> remove(QStringList paths, CancelToken token = {}) const;
    // The object's description; StorageError when there is none.
    QCoro::Task<QJsonObject> info(QString path, CancelToken token = {}) const;
    QCoro::Task<bool> exists(QString path, CancelToken token = {}) const;
    // `download`: none for a plain link; an empty text asks for a download
    // under the object's name; a name asks for a download under that name.
    QCoro::Task<QUrl> createSignedUrl(QString path, qint64 expiresIn, std::optional<QString> download = std::nullopt,
        CancelToken token = {}) const;
    QCoro::Task<QList<SignedUrlResult>> createSignedUrls(QStringList paths, qint64 expiresIn,
        std::optional<QString> download = std::nullopt, CancelToken token = {}) const;

private:
    std::shared_ptr<const Internal::RestContext> m_rest;
    QString m_bucket;
};

class StorageClient {
public:
    explicit StorageClient(std::shared_ptr<const Internal::RestContext> rest);
    StorageBucket from(const QString& bucket) const { return StorageBucket(m_rest, bucket); }

private:
    std::shared_ptr<const Internal::RestContext> m_rest;
};

} // namespace Supabase
