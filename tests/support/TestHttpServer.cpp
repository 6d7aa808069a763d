/*
 * Accepts loopback connections, parses requests from a byte buffer per connection and answers from
 * the script, the handler or a default 404. onReadable() records a request and queues its answer,
 * serveNext() applies the delay and finish() writes head and body. m_connections owns the
 * connection state; discard() removes an entry, so code that may trigger it holds a shared pointer
 * and checks the closed flag before going on. Answers leave a connection in request order.
 */
#include "tests/support/TestHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace TestSupport {

namespace {

// Applies only while the blank line that ends the headers is still absent: 1 << 20 is 1,048,576
// bytes. Bodies are not held to it.
constexpr qsizetype maxHeaderBytes = 1 << 20;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 406: return "Not Acceptable";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Blanks are restored before escapes are decoded, so an escaped plus survives: "a+b%2Bc" becomes
// "a b+c".
QString decodeComponent(QByteArray part)
{
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

bool bodyAllowed(const QByteArray& method, int status)
{
    return method != "HEAD" && status != 204 && status != 304 && !(status >= 100 && status < 200);
}

} // namespace

// Parsing stores names in lower case, so only the argument needs lowering. A missing header and an
// empty one look the same here; hasHeader() tells them apart.
QByteArray HttpRequest::header(const QByteArray& name) const
{
    const QByteArray lower = name.toLower();
    for (const auto& [key, value] : headers)
        if (key == lower)
            return value;
    return {};
}

bool HttpRequest::hasHeader(const QByteArray& name) const
{
    const QByteArray lower = name.toLower();
    for (const auto& entry : headers)
        if (entry.first == lower)
            return true;
    return false;
}

std::optional<QString> HttpRequest::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query)
        if (key == name)
            return value;
    return std::nullopt;
}

QStringList HttpRequest::queryValues(const QString& name) const
{
    QStringList values;
    for (const auto& [key, value] : query)
        if (key == name)
            values << value;
    return values;
}

HttpResponse HttpResponse::json(int status, const QByteArray& body)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json; charset=utf-8"));
    return response;
}

HttpResponse HttpResponse::text(int status, const QByteArray& body)
{
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "text/plain; charset=utf-8"));
    return response;
}

HttpResponse HttpResponse::dropped()
{
    HttpResponse response;
    response.drop = true;
    return response;
}

// Appends without replacing, so adding Content-Type to a json() or text() answer sends that header
// twice.
HttpResponse& HttpResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append(std::pair(name, value));
    return *this;
}

HttpResponse& HttpResponse::after(std::chrono::milliseconds wait)
{
    delay = wait;
    return *this;
}

// Empty parts are skipped and a name without '=' gets an empty value: "a=1&&b&c=x=y" gives (a, 1),
// (b, empty) and (c, x=y).
QList<std::pair<QString, QString>> decodeQuery(const QByteArray& raw)
{
    QList<std::pair<QString, QString>> pairs;
    if (raw.isEmpty())
        return pairs;
    for (const QByteArray& part : raw.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({ decodeComponent(part), QString() });
        else
            pairs.append({ decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1)) });
    }
    return pairs;
}

// State of one socket. buffer holds bytes not yet consumed by a complete request, busy is set
// while the front answer waits for its delay, and closed tells callers further up the stack to
// stop.
struct TestHttpServer::Connection {
    QTcpSocket* socket = nullptr;
    int id = 0;
    QByteArray buffer;
    bool continueSent = false;
    bool busy = false;
    bool closed = false;
    struct Outgoing {
        QByteArray method;
        HttpResponse response;
        bool keepAlive = true;
    };
    std::deque<Outgoing> outgoing;
};

TestHttpServer::TestHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    // Port 0 lets the system pick a free port, so servers running side by side do not collide.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("test HTTP server cannot listen on 127.0.0.1");
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer()
{
    closeConnections();
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl TestHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void TestHttpServer::enqueue(HttpResponse response)
{
    m_script.push_back(std::move(response));
}

void TestHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

void TestHttpServer::closeConnections()
{
    // discard() erases from m_connections, so the loop walks a copy.
    const auto connections = m_connections;
    for (const auto& connection : connections)
        discard(connection.get());
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->id = ++m_connectionCount;
        m_connections.insert(socket, connection);
        // The slot can hold a raw pointer because discard() cuts the socket's signals to this
        // server before the state is released.
        Connection* raw = connection.get();
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { onReadable(raw); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (auto found = m_connections.find(socket); found != m_connections.end())
                discard(found->get());
        });
    }
}

HttpResponse TestHttpServer::answerFor(const HttpRequest& request)
{
    if (!m_script.empty()) {
        HttpResponse response = std::move(m_script.front());
        m_script.pop_front();
        return response;
    }
    if (m_handler)
        return m_handler(request);
    return HttpResponse::text(404, "no scripted answer");
}

void TestHttpServer::onReadable(Connection* raw)
{
    // Handlers, slots and drops may discard the connection while it is read.
    const std::shared_ptr<Connection> keep = m_connections.value(raw->socket);
    if (!keep)
        return;
    Connection* connection = keep.get();
    connection->buffer += connection->socket->readAll();
    // Each pass takes one full request off the front, so pipelined requests are handled in one
    // call. A partial request leaves the buffer untouched and is parsed again from its first line
    // at the next readyRead.
    for (;;) {
        QByteArray& buffer = connection->buffer;
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (buffer.size() > maxHeaderBytes)
                discard(connection);
            return;
        }
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        // Splitting on the line feed leaves a carriage return, which trimmed() removes. "GET
        // /a?x=1 HTTP/1.1" gives three parts, then rawPath "/a" and rawQuery "x=1".
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3) {
            discard(connection);
            return;
        }
        HttpRequest request;
        request.connection = connection->id;
        request.method = requestLine[0];
        const QByteArray target = requestLine[1];
        const QByteArray version = requestLine[2];
        const qsizetype question = target.indexOf('?');
        request.rawPath = question < 0 ? target : target.left(question);
        request.rawQuery = question < 0 ? QByteArray() : target.mid(question + 1);
        request.path = QUrl::fromPercentEncoding(request.rawPath);
        request.query = decodeQuery(request.rawQuery);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            request.headers.append({ line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed() });
        }

        qsizetype consumed = headerEnd + 4;
        const bool chunked = request.header("transfer-encoding").toLower().contains("chunked");
        if (chunked) {
            QByteArray body;
            qsizetype at = consumed;
            bool complete = false;
            // Example with CRLF line ends, offsets from the body start: for the lines "5",
            // "hello", "0" and an empty one, the first size line ends at 1, 1 + 2 + 5 + 2 moves at
            // to 10, the zero ends at 11, and 11 + 4 leaves at on 15, where the next request
            // begins.
            for (;;) {
                const qsizetype lineEnd = buffer.indexOf("\r\n", at);
                if (lineEnd < 0)
                    break;
                QByteArray sizeText = buffer.mid(at, lineEnd - at);
                if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0)
                    sizeText.truncate(semi);
                bool ok = false;
                const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
                if (!ok || size < 0) {
                    discard(connection);
                    return;
                }
                if (size == 0) {
                    // Optional trailers, then an empty line.
                    const qsizetype trailerEnd = buffer.indexOf("\r\n\r\n", lineEnd);
                    if (buffer.mid(lineEnd, 4) == "\r\n\r\n") {
                        at = lineEnd + 4;
                        complete = true;
                    } else if (trailerEnd >= 0) {
                        at = trailerEnd + 4;
                        complete = true;
                    }
                    break;
                }
                if (buffer.size() < lineEnd + 2 + size + 2)
                    break;
                body += buffer.mid(lineEnd + 2, size);
                at = lineEnd + 2 + size + 2;
            }
            if (!complete) {
                // The client may hold its body back until told to go on. This branch is reached
                // again on every partial read, so the flag limits the interim answer to one per
                // request.
                if (request.header("expect").toLower() == "100-continue" && !connection->continueSent) {
                    connection->continueSent = true;
                    connection->socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                }
                return;
            }
            request.body = body;
            consumed = at;
        } else {
            // A missing Content-Length counts as 0; a negative or unreadable one drops the
            // connection.
            bool ok = true;
            const QByteArray lengthText = request.header("content-length");
            const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
            if (!ok || length < 0) {
                discard(connection);
                return;
            }
            if (buffer.size() < consumed + length) {
                if (request.header("expect").toLower() == "100-continue" && !connection->continueSent) {
                    connection->continueSent = true;
                    connection->socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                }
                return;
            }
            request.body = buffer.mid(consumed, length);
            consumed += length;
        }
        // Done before the handler and slots run, so a nested event loop there finds the buffer
        // starting at the next request.
        buffer.remove(0, consumed);
        connection->continueSent = false;

        const QByteArray connectionHeader = request.header("connection").toLower();
        // HTTP/1.0 closes unless asked to stay open; other versions stay open unless asked to
        // close.
        const bool keepAlive = version == "HTTP/1.0" ? connectionHeader.contains("keep-alive")
                                                     : !connectionHeader.contains("close");
        // Recorded first, so a handler already finds the request in requests(). Slots run once the
        // answer is chosen but before it is served, so an answer enqueued by a slot goes to a
        // later request.
        m_requests.append(request);
        HttpResponse response = answerFor(request);
        connection->outgoing.push_back({ request.method, std::move(response), keepAlive });
        emit requestReceived(request);
        // A handler or a slot may have closed the connection.
        if (connection->closed)
            return;
        serveNext(connection);
        if (connection->closed)
            return;
    }
}

void TestHttpServer::serveNext(Connection* connection)
{
    if (connection->busy || connection->outgoing.empty())
        return;
    // Only one answer at a time is under way, which keeps pipelined answers in order: with delays
    // of 100 ms and 0 ms, the second waits for the first. A delay starts counting when its answer
    // reaches the front.
    connection->busy = true;
    const auto delay = connection->outgoing.front().response.delay;
    QTcpSocket* socket = connection->socket;
    auto send = [this, socket] {
        // Looked up again by socket, as the connection may have been discarded during the delay.
        auto found = m_connections.find(socket);
        if (found == m_connections.end())
            return;
        const std::shared_ptr<Connection> keep = *found;
        Connection* current = keep.get();
        Connection::Outgoing next = std::move(current->outgoing.front());
        current->outgoing.pop_front();
        current->busy = false;
        HttpResponse response = std::move(next.response);
        // Tested after the delay, so dropped().after() gives a late failure.
        if (response.drop) {
            discard(current);
            return;
        }
        finish(current, next.method, response, next.keepAlive);
        if (!current->closed)
            serveNext(current);
    };
    // The socket is the timer's context, so deleting it cancels the pending answer.
    if (delay.count() > 0)
        QTimer::singleShot(delay, socket, send);
    else
        send();
}

void TestHttpServer::finish(Connection* connection, const QByteArray& method, const HttpResponse& response,
    bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    // A length set by the script is sent as given and suppresses the computed one.
    bool hasLength = false;
    for (const auto& [name, value] : response.headers) {
        if (name.toLower() == "content-length")
            hasLength = true;
        head += name + ": " + value + "\r\n";
    }
    if (!hasLength && response.status != 204 && response.status != 304)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    head += "\r\n";
    connection->socket->write(head);
    // HEAD answers carry the length of the body they would have had, but no body.
    if (!response.body.isEmpty() && bodyAllowed(method, response.status))
        connection->socket->write(response.body);
    if (!keepAlive) {
        // Set before the disconnect, which may signal at once and run discard(). Unlike abort(),
        // disconnectFromHost() lets bytes already written go out first.
        connection->closed = true;
        connection->socket->disconnectFromHost();
    }
}

void TestHttpServer::discard(Connection* connection)
{
    QTcpSocket* socket = connection->socket;
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    // Keeps the state alive past the erase, so closed can still be set for callers that hold it. A
    // second call for the same socket has already returned above.
    std::shared_ptr<Connection> keep = *found;
    m_connections.erase(found);
    keep->closed = true;
    // Signals are cut before abort(), which would otherwise run the disconnected slot from in
    // here. deleteLater() is needed because this can run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace TestSupport
