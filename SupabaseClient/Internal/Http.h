#pragma once

// The client's one road to the network: a request goes out through the shared
// QNetworkAccessManager, with a time-out on the injected clock and
// cancellation through a CancelToken.

#include "SupabaseClient/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <utility>

class QNetworkAccessManager;

namespace Supabase {
class Clock;
}

namespace Supabase::Internal {

using Headers = QList<std::pair<QByteArray, QByteArray>>;
using QueryItems = QList<std::pair<QString, QString>>;

void setHeader(Headers& headers, const QByteArray& name, const QByteArray& value);
QByteArray headerValue(const Headers& headers, const QByteArray& name);

struct Request {
    QByteArray method = "GET";
    QUrl url;
    Headers headers;
    QByteArray body;
};

struct Response {
    int status = 0;
    Headers headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const { return headerValue(headers, name); }
};

struct Transport {
    QNetworkAccessManager* network = nullptr;
    Clock* clock = nullptr;
    std::chrono::milliseconds timeout { 60000 };
};

// Sends the request and yields any HTTP answer (error statuses included).
// Throws NetworkError without an answer, Cancelled when cancelled.
QCoro::Task<Response> send(Transport transport, Request request, CancelToken token);

// Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~
QByteArray percentEncode(const QString& text);
// name=value pairs joined by '&', both sides percent-encoded.
QByteArray encodeQuery(const QueryItems& items);
// Each '/'-separated segment percent-encoded on its own.
QByteArray encodePath(const QString& path);
// `base` (no trailing '/') + `encodedPath` + '?' + query.
QUrl buildUrl(const QUrl& base, const QByteArray& encodedPath, const QueryItems& query = {});

} // namespace Supabase::Internal
