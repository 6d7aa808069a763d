#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for network tests. It answers with
// scripted responses (in order, or from a handler) and records every request.
// Keep-alive, chunked request bodies and concurrent connections are handled;
// delays run on timers, so nothing blocks the event loop.

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;

namespace TestSupport {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method;
    QString path;                               // percent-decoded path
    QByteArray rawPath;                         // path as sent
    QByteArray rawQuery;                        // text after '?', as sent
    QList<std::pair<QString, QString>> query;   // decoded pairs, in order ('+' is a blank)
    HeaderList headers;                         // names in lower case, in order
    QByteArray body;                            // de-chunked
    int connection = 0;                         // which connection carried it (1, 2, ...)

    // First value of a header (name case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    std::optional<QString> queryValue(const QString& name) const;
    QStringList queryValues(const QString& name) const;
    QJsonDocument json() const { return QJsonDocument::fromJson(body); }
};

struct HttpResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    std::chrono::milliseconds delay { 0 };
    // Close the connection instead of answering (a network failure).
    bool drop = false;

    static HttpResponse json(int status, const QByteArray& body);
    static HttpResponse text(int status, const QByteArray& body);
    static HttpResponse dropped();
    HttpResponse& withHeader(const QByteArray& name, const QByteArray& value);
    HttpResponse& after(std::chrono::milliseconds wait);
};

// Decodes a query string the way form decoders do: pairs split on '&', the
// first '=' separates name and value, '+' is a blank, %XX escapes decoded.
QList<std::pair<QString, QString>> decodeQuery(const QByteArray& raw);

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>", no trailing slash.
    QUrl url() const;

    // Scripted answers are served first, in order; when none is left the
    // handler answers; without a handler the answer is 404.
    void enqueue(HttpResponse response);
    void setHandler(Handler handler);

    const QList<HttpRequest>& requests() const { return m_requests; }
    qsizetype requestCount() const { return m_requests.size(); }
    const HttpRequest& lastRequest() const { return m_requests.back(); }
    void clearRequests() { m_requests.clear(); }
    // Number of connections accepted so far.
    int connectionCount() const { return m_connectionCount; }
    // Closes every open connection (keep-alive sockets included).
    void closeConnections();

signals:
    void requestReceived(const TestSupport::HttpRequest& request);

private:
    struct Connection;
    void onNewConnection();
    void onReadable(Connection* connection);
    void serveNext(Connection* connection);
    void finish(Connection* connection, const QByteArray& method, const HttpResponse& response, bool keepAlive);
    void discard(Connection* connection);
    HttpResponse answerFor(const HttpRequest& request);

    QTcpServer* m_server = nullptr;
    std::deque<HttpResponse> m_script;
    Handler m_handler;
    QList<HttpRequest> m_requests;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
    int m_connectionCount = 0;
};

} // namespace TestSupport
