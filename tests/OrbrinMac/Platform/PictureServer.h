/*
 * Supplies picture tests with PNG bytes and with a local server to download them from. Each
 * request is counted under its path before it is answered, which lets a test tell a new download
 * from a picture taken out of memory. The server works through Qt signals on the thread that made
 * it, so answers go out only while that thread runs its event loop.
 */
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace TestPictures {

// Encodes a picture of one colour in memory; no file is written.
inline QByteArray png(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A tiny HTTP/1.0 server on 127.0.0.1: "/missing" answers 404, "/text"
// answers bytes that are no picture, any other path a 4 × 3 PNG.
class PictureServer final : public QObject {
public:
    PictureServer()
    {
        // No port is given, so the system picks a free one and url() reads it back. Several
        // servers can thus run side by side.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    // A request line such as "GET /a.png HTTP/1.1" splits at its spaces, and part
                    // 1 is the path. value(1) gives an empty path if there is no such part.
                    const QByteArray path = request.split(' ').value(1);
                    ++requests[path];
                    QByteArray status = "200 OK";
                    QByteArray body;
                    if (path == "/missing") {
                        status = "404 Not Found";
                        body = "no";
                    } else if (path == "/text") {
                        body = "this is not a picture";
                    } else {
                        body = png(4, 3);
                    }
                    socket->write("HTTP/1.0 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // Qt sends what is still waiting to be written before it closes the
                    // connection, so the body is not cut short.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url(const char* path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1StringView(path)));
    }

    QTcpServer server;
    QHash<QByteArray, int> requests;
};


} // namespace TestPictures

using TestPictures::PictureServer;
using TestPictures::png;
