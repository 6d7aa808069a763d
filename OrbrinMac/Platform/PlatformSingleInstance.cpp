/*
 * Passes a later launch's command line to the instance already running, over a local socket. The
 * sender writes one JSON array ended by a newline and waits for the other side to hang up. The
 * listener checks which user each connection belongs to, collects input until the line is
 * complete, closes the connection and emits the arguments. The sender's calls block, while the
 * listener works from the event loop.
 */
#include "OrbrinMac/Platform/PlatformSingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Whether the peer of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    // The kernel supplies these credentials, not the peer's message; if they cannot be read, the
    // peer is refused.
    ucred credentials {};
    socklen_t length = sizeof credentials;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    if (getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

// Whether a running instance accepts connections on the socket.
bool answers(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    return probe.waitForConnected(500);
}

} // namespace

QString PlatformSingleInstance::defaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the socket goes into the temporary folder.
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/orbrin-instance.sock");
}

PlatformSingleInstance::PlatformSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent)
    , m_path(std::move(socketPath))
{
}

PlatformSingleInstance::~PlatformSingleInstance() = default;

// Each of the three waits gets the full timeout, so the default 2000 ms can block for up to about
// six seconds. True means the message was written, not that its content was accepted.
bool PlatformSingleInstance::forward(const QStringList& arguments, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // JSON escapes line breaks inside strings, so the only raw newline is the one that ends the
    // message. No arguments still sends `[]`.
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance closes the connection once it has read the line.
    socket.waitForDisconnected(timeoutMs);
    return true;
}

bool PlatformSingleInstance::listen()
{
    if (m_server)
        return true;
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        // A socket left behind by an instance that ended without cleaning up:
        // nobody answers on it, so it can go.
        if (server->serverError() == QAbstractSocket::AddressInUseError && !answers(m_path)) {
            QLocalServer::removeServer(m_path);
            if (!server->listen(m_path)) {
                delete server;
                return false;
            }
        } else {
            delete server;
            return false;
        }
    }
    // Set only on success, so a failed call can be repeated.
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &PlatformSingleInstance::accept);
    return true;
}

void PlatformSingleInstance::accept()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Checked before reading is connected, so nothing another user sends gets parsed.
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Bytes that arrived before the connect above raise no new signal.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void PlatformSingleInstance::read(QLocalSocket* socket)
{
    // An incomplete line stays buffered until more data calls this again, but without a newline it
    // may not grow past the limit.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > messageLimit)
            socket->abort();
        return;
    }
    // The extra byte leaves room for the newline after 65,536 bytes of text. A longer line is cut
    // short, loses its closing bracket and fails to parse.
    const QByteArray line = socket->readLine(messageLimit + 1);
    // Releases the waiting sender before the arguments are parsed and handled.
    socket->disconnectFromServer();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    QStringList arguments;
    for (const QJsonValue& value : document.array()) {
        // One element that is not a string discards the whole message.
        if (!value.isString())
            return;
        arguments.append(value.toString());
    }
    emit argumentsReceived(arguments);
}
