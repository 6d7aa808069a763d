/*
 * Turns operations on buckets into HTTP requests below /storage/v1 and reads the answers. A
 * StorageBucket method passes its shared context, bucket name and arguments to a free coroutine,
 * which fills a StorageCall and awaits send(). There the address, credentials and headers are put
 * together, and a status of 400 or more becomes a thrown StorageError. The code after send()
 * therefore reads only answers below 400.
 */
#include "SupabaseClient/Storage/StorageClient.h"

#include "SupabaseClient/Auth/AuthClient.h"
#include "SupabaseClient/Errors.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace Supabase {

namespace {

// Strips leading slashes only, because objectPath() puts its own slash after the bucket: "//a//b/"
// becomes "a//b/". Inner and trailing slashes stay part of the name that is looked up.
QString cleanPath(QString path)
{
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// Stricter than cleanPath(), as it decides the name an object is stored under: "//a///b/" becomes
// "/a/b/", then "a/b". A path made only of slashes ends up empty.
QString cleanUploadPath(QString path)
{
    // Static, so the pattern is compiled once and shared by later calls.
    static const QRegularExpression repeated(QString::fromLatin1("/+"));
    path.replace(repeated, QString::fromLatin1("/"));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Builds the error from whatever the body offers. A body that is not a JSON object parses to an
// empty object, so code stays empty and the message falls back to the raw text.
StorageError errorFrom(const Internal::Response& response)
{
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    // Reads a field sent as text or as a number, so 404 and "404" both give "404". A missing, null
    // or otherwise typed field gives an empty string, which starts the next fallback.
    const auto text = [&body](const char* key) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (value.isString())
            return value.toString();
        if (value.isDouble())
            return QString::number(value.toInt());
        return QString();
    };
    // The first non-empty field wins: {"statusCode":"404","error":"not_found"} gives "not_found",
    // not "404".
    QString code = text("code");
    if (code.isEmpty())
        code = text("error");
    if (code.isEmpty())
        code = text("statusCode");
    QString message = text("message");
    if (message.isEmpty())
        message = QString::fromUtf8(response.body.left(300));
    // doExists() compares this status, so the correction below lets a missing object be recognised
    // there even when the answer carries no known code.
    int status = response.status;
    // Older services answer 400 with the real status inside.
    if (status == 400 && text("statusCode") == QLatin1String("404"))
        status = 404;
    return StorageError(status, code, message);
}

// What differs between the operations; send() supplies the rest.
struct StorageCall {
    QByteArray method;
    QByteArray encodedPath;    // below /storage/v1
    Internal::Headers headers;
    // Without a value, send() leaves the request's body untouched.
    std::optional<QByteArray> body;
    // Makes send() set the JSON content type. An upload leaves it false and brings its own
    // content-type header.
    bool json = false;
};

// Holds the context by shared pointer in the coroutine's frame, so references into it stay valid
// across both awaits.
QCoro::Task<Internal::Response> send(std::shared_ptr<const Internal::RestContext> rest, StorageCall call,
    CancelToken token)
{
    const Internal::Context& context = rest->context;
    // Without an auth client the key itself serves as the bearer token. With one, the token is
    // asked for on each call, and a failure there ends the call before anything is sent.
    QString bearer = context.key;
    if (rest->auth)
        bearer = co_await rest->auth->bearerToken(token);
    Internal::Request request;
    request.method = call.method;
    request.url = Internal::buildUrl(context.url, "/storage/v1" + call.encodedPath);
    request.headers = context.headers;
    Internal::setHeader(request.headers, "apikey", context.key.toUtf8());
    Internal::setHeader(request.headers, "Authorization", "Bearer " + bearer.toUtf8());
    for (const auto& [name, value] : call.headers)
        Internal::setHeader(request.headers, name, value);
    if (call.json)
        Internal::setHeader(request.headers, "Content-Type", "application/json");
    if (call.body)
        request.body = *call.body;
    const Internal::Response response = co_await Internal::send(context.transport, request, token);
    // Thrown here once, so that no operation has to check the status itself.
    if (response.status >= 400)
        throw errorFrom(response);
    co_return response;
}

// Bucket and path are encoded separately and the slash between them is added afterwards.
QByteArray objectPath(const QString& bucket, const QString& path)
{
    return Internal::encodePath(bucket) + '/' + Internal::encodePath(path);
}

// Gives a null value for invalid or empty JSON. The callers' toObject() and toArray() turn that
// into an empty container, so a malformed answer does not throw here; whoever needs a field must
// check for it.
QJsonValue parseJson(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isArray())
        return document.array();
    if (document.isObject())
        return document.object();
    return QJsonValue();
}

// Appends the service's relative address to the project address. Slashes at the end of the base
// are dropped because "/storage/v1" brings its own, and signedPath must begin with a slash for the
// same reason.
QUrl signedUrl(const QUrl& base, const QString& signedPath, const std::optional<QString>& download)
{
    QByteArray text = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (text.endsWith('/'))
        text.chop(1);
    text += "/storage/v1" + QUrl(signedPath).toEncoded();
    // A signed path such as "/object/sign/b/a?token=t" already has a query, so the parameter joins
    // with "&"; otherwise it starts one. An empty name still adds "download=", which differs from
    // passing none.
    if (download)
        text += (text.contains('?') ? "&download=" : "?download=") + Internal::percentEncode(*download);
    return QUrl::fromEncoded(text, QUrl::TolerantMode);
}

QCoro::Task<UploadResult> doUpload(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QString path,
    QByteArray data, FileOptions options, CancelToken token)
{
    // The cleaned path is both sent and returned, so for "/a//b" the result says "a/b", the name
    // to use in later calls.
    const QString clean = cleanUploadPath(path);
    StorageCall call;
    call.method = "POST";
    call.encodedPath = "/object/" + objectPath(bucket, clean);
    // The options travel as headers because the body is the file itself; a cacheControl of "3600"
    // goes out as "max-age=3600".
    call.headers = {
        { "x-upsert", options.upsert ? "true" : "false" },
        { "cache-control", "max-age=" + options.cacheControl.toUtf8() },
        { "content-type", options.contentType.toUtf8() },
    };
    call.body = data;
    const Internal::Response response = co_await send(rest, call, token);
    const QJsonObject answer = parseJson(response.body).toObject();
    co_return UploadResult { clean, answer.value(QLatin1String("Key")).toString(),
        answer.value(QLatin1String("Id")).toString() };
}

QCoro::Task<QByteArray> doDownload(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QString path,
    CancelToken token)
{
    StorageCall call;
    call.method = "GET";
    call.encodedPath = "/object/" + objectPath(bucket, cleanPath(path));
    const Internal::Response response = co_await send(rest, call, token);
    co_return response.body;
}

QCoro::Task<QJsonArray> doRemove(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QStringList paths,
    CancelToken token)
{
    // The paths go into the body exactly as given, without cleanPath(), so they must match the
    // stored names. An empty list is still sent.
    StorageCall call;
    call.method = "DELETE";
    call.encodedPath = "/object/" + Internal::encodePath(bucket);
    call.json = true;
    call.body = QJsonDocument(QJsonObject { { QString::fromLatin1("prefixes"), QJsonArray::fromStringList(paths) } })
                    .toJson(QJsonDocument::Compact);
    const Internal::Response response = co_await send(rest, call, token);
    // An answer that is not an array comes back as an empty list, which looks the same as nothing
    // having been removed.
    co_return parseJson(response.body).toArray();
}

QCoro::Task<QJsonObject> doInfo(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QString path,
    CancelToken token)
{
    StorageCall call;
    call.method = "GET";
    call.encodedPath = "/object/info/" + objectPath(bucket, cleanPath(path));
    const Internal::Response response = co_await send(rest, call, token);
    co_return parseJson(response.body).toObject();
}

// Asks for the object's description and discards it; only the way the request ends matters.
QCoro::Task<bool> doExists(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QString path,
    CancelToken token)
{
    try {
        co_await doInfo(rest, bucket, path, token);
    } catch (const StorageError& error) {
        // Absence is recognised by the status or by either of two codes, since the answer may
        // carry it in one place and not the other.
        if (error.status() == 404 || error.code() == QLatin1String("NoSuchKey")
            || error.code() == QLatin1String("not_found"))
            co_return false;
        // Other failures, such as a 403 or 500, must reach the caller; returning false would
        // report an object as absent when nothing is known about it. Exceptions of other types
        // pass the handler by anyway.
        throw;
    }
    co_return true;
}

QCoro::Task<QUrl> doSign(std::shared_ptr<const Internal::RestContext> rest, QString bucket, QString path,
    qint64 expiresIn, std::optional<QString> download, CancelToken token)
{
    StorageCall call;
    call.method = "POST";
    call.encodedPath = "/object/sign/" + objectPath(bucket, cleanPath(path));
    call.json = true;
    call.body = QJsonDocument(QJsonObject { { QString::fromLatin1("expiresIn"), expiresIn } }).toJson(QJsonDocument::Compact);
    const Internal::Response response = co_await send(rest, call, token);
    const QString signedPath = parseJson(response.body).toObject().value(QLatin1String("signedURL")).toString();
    // Also catches an answer that is not a JSON object, as parseJson() and toObject() reduce that
    // to an empty text. Without the check the caller would get an address that leads to no object.
    if (signedPath.isEmpty())
        throw ProtocolError(QString::fromLatin1("the signing answer holds no address"));
    co_return signedUrl(rest->context.url, signedPath, download);
}

QCoro::Task<QList<SignedUrlResult>> doSignMany(std::shared_ptr<const Internal::RestContext> rest, QString bucket,
    QStringList paths, qint64 expiresIn, std::optional<QString> download, CancelToken token)
{
    QList<SignedUrlResult> results;
    // Nothing to sign, so the empty list is returned without a request.
    if (paths.isEmpty())
        co_return results;
    StorageCall call;
    call.method = "POST";
    call.encodedPath = "/object/sign/" + Internal::encodePath(bucket);
    call.json = true;
    call.body = QJsonDocument(QJsonObject {
                                  { QString::fromLatin1("expiresIn"), expiresIn },
                                  { QString::fromLatin1("paths"), QJsonArray::fromStringList(paths) },
                              })
                    .toJson(QJsonDocument::Compact);
    const Internal::Response response = co_await send(rest, call, token);
    // There is one result per entry of the answer, in the answer's order. Match results by path,
    // not by their position in the request.
    for (const QJsonValue& value : parseJson(response.body).toArray()) {
        const QJsonObject entry = value.toObject();
        SignedUrlResult result;
        result.path = entry.value(QLatin1String("path")).toString();
        const QString signedPath = entry.value(QLatin1String("signedURL")).toString();
        if (!signedPath.isEmpty())
            result.url = signedUrl(rest->context.url, signedPath, download);
        // An entry with neither an address nor an error text gets "not signed", so that the caller
        // can tell a refusal by its text as well as by the empty url.
        const QJsonValue error = entry.value(QLatin1String("error"));
        if (error.isString())
            result.error = error.toString();
        else if (!result.url)
            result.error = QString::fromLatin1("not signed");
        results.append(result);
    }
    co_return results;
}

} // namespace

StorageBucket::StorageBucket(std::shared_ptr<const Internal::RestContext> rest, QString bucket)
    : m_rest(std::move(rest))
    , m_bucket(std::move(bucket))
{
}

// This and the methods below are plain functions, not coroutines: they copy m_rest and m_bucket
// into the parameters of the free coroutine. The returned task may therefore outlive the
// StorageBucket, which matters for a temporary from StorageClient::from().
QCoro::Task<UploadResult> StorageBucket::upload(QString path, QByteArray data, FileOptions options,
    CancelToken token) const
{
    return doUpload(m_rest, m_bucket, std::move(path), std::move(data), std::move(options), std::move(token));
}

QCoro::Task<QByteArray> StorageBucket::download(QString path, CancelToken token) const
{
    return doDownload(m_rest, m_bucket, std::move(path), std::move(token));
}

QCoro::Task<QJsonArray> StorageBucket::remove(QStringList paths, CancelToken token) const
{
    return doRemove(m_rest, m_bucket, std::move(paths), std::move(token));
}

QCoro::Task<QJsonObject> StorageBucket::info(QString path, CancelToken token) const
{
    return doInfo(m_rest, m_bucket, std::move(path), std::move(token));
}

QCoro::Task<bool> StorageBucket::exists(QString path, CancelToken token) const
{
    return doExists(m_rest, m_bucket, std::move(path), std::move(token));
}

QCoro::Task<QUrl> StorageBucket::createSignedUrl(QString path, qint64 expiresIn, std::optional<QString> download,
    CancelToken token) const
{
    return doSign(m_rest, m_bucket, std::move(path), expiresIn, std::move(download), std::move(token));
}

QCoro::Task<QList<SignedUrlResult>> StorageBucket::createSignedUrls(QStringList paths, qint64 expiresIn,
    std::optional<QString> download, CancelToken token) const
{
    return doSignMany(m_rest, m_bucket, std::move(paths), expiresIn, std::move(download), std::move(token));
}

StorageClient::StorageClient(std::shared_ptr<const Internal::RestContext> rest)
    : m_rest(std::move(rest))
{
}

} // namespace Supabase
