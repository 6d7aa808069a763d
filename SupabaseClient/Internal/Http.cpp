/*
 * Carries one HTTP exchange from a Request to a Response, and holds the helpers that build its URL
 * and headers. Text is percent-encoded piece by piece, then buildUrl joins the finished pieces and
 * parses them strictly, so nothing is encoded twice. send() races the network reply against a
 * timer and the cancel token; both end the wait by aborting the reply, and the checks after the
 * wait decide which exception the caller sees.
 */
#include "SupabaseClient/Internal/Http.h"

#include "SupabaseClient/Clock.h"
#include "SupabaseClient/Errors.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace Supabase::Internal {

namespace {

// Deletion is deferred because the coroutine can be resumed from inside one of the reply's own
// signals, where a direct delete would destroy the emitting object.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Used only when no HTTP status arrived. Errors without a case of their own, such as a failed TLS
// handshake, become unknown (-1).
int networkCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return NetworkError::cannotConnectToHost;
    case QNetworkReply::HostNotFoundError:
        return NetworkError::cannotFindHost;
    case QNetworkReply::TimeoutError:
        return NetworkError::timedOut;
    case QNetworkReply::RemoteHostClosedError:
        return NetworkError::networkConnectionLost;
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return NetworkError::notConnectedToInternet;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return NetworkError::badServerResponse;
    default:
        return NetworkError::unknown;
    }
}

bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

// Matches names without regard to case and replaces the first match in place, keeping the spelling
// already stored; otherwise the header is appended.
void setHeader(Headers& headers, const QByteArray& name, const QByteArray& value)
{
    const QByteArray lower = name.toLower();
    for (auto& entry : headers) {
        if (entry.first.toLower() == lower) {
            entry.second = value;
            return;
        }
    }
    headers.append(std::pair(name, value));
}

// Returns the first match; a missing header and one with an empty value both give an empty array.
QByteArray headerValue(const Headers& headers, const QByteArray& name)
{
    const QByteArray lower = name.toLower();
    for (const auto& entry : headers)
        if (entry.first.toLower() == lower)
            return entry.second;
    return {};
}

QByteArray percentEncode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out += c;
        } else {
            // char may be signed, so a byte above 0x7F could give a negative index without this
            // cast. "é" is C3 A9 in UTF-8 and becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

QByteArray encodeQuery(const QueryItems& items)
{
    QByteArray out;
    for (const auto& [name, value] : items) {
        if (!out.isEmpty())
            out += '&';
        out += percentEncode(name) + '=' + percentEncode(value);
    }
    return out;
}

// Splitting first keeps '/' as a separator: "/a b/c" gives "/a%20b/c", its empty first segment
// preserving the leading slash.
QByteArray encodePath(const QString& path)
{
    QByteArray out;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0)
            out += '/';
        out += percentEncode(segments[i]);
    }
    return out;
}

// Trailing slashes of the base are dropped and none is added, so a non-empty encodedPath must
// begin with '/'.
QUrl buildUrl(const QUrl& base, const QByteArray& encodedPath, const QueryItems& query)
{
    QByteArray text = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (text.endsWith('/'))
        text.chop(1);
    text += encodedPath;
    if (!query.isEmpty())
        text += '?' + encodeQuery(query);
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

QCoro::Task<Response> send(Transport transport, Request request, CancelToken token)
{
    token.throwIfCancelled();
    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // A redirect is not followed; its 3xx status comes back to the caller as an ordinary answer.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Cookies are neither sent nor stored.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (request.method == "HEAD")
        reply.reset(transport.network->head(networkRequest));
    else if (request.method == "GET")
        reply.reset(transport.network->get(networkRequest));
    else
        reply.reset(transport.network->sendCustomRequest(networkRequest, request.method, request.body));

    QNetworkReply* raw = reply.get();
    bool timedOut = false;
    TimerHandle timer = transport.clock->singleShot(transport.timeout, [raw, &timedOut] {
        timedOut = true;
        raw->abort();
    });
    CancelRegistration registration = token.onCancel([raw] { raw->abort(); });

    co_await raw;
    // The timer callback refers to the local timedOut and both callbacks hold the raw reply, so
    // they are detached before the coroutine can end.
    timer.cancel();
    registration.reset();

    // An aborted reply only reports a generic cancelled error, so the causes are told apart here.
    // Cancellation is tested first and wins if the time-out fired too.
    if (token.isCancelled())
        throw Cancelled();
    if (timedOut)
        throw NetworkError(NetworkError::timedOut, QStringLiteral("The request timed out."));
    // The status decides, not raw->error(), because Qt also reports an error for answers such as
    // 404, which must reach the caller as a Response.
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() == 0)
        throw NetworkError(networkCode(raw->error()), raw->errorString());

    Response response;
    response.status = status.toInt();
    for (const auto& pair : raw->rawHeaderPairs())
        response.headers.append(pair);
    response.body = raw->readAll();
    co_return response;
}

} // namespace Supabase::Internal
