#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running instance per user. The first launch listens on a local socket
// in the runtime folder (user-only access); a later launch hands its command
// line to it and exits.
class PlatformSingleInstance final : public QObject {
    Q_OBJECT

public:
    // The socket in the user's runtime folder.
    static QString defaultSocketPath();

    explicit PlatformSingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~PlatformSingleInstance() override;

    // Hands `arguments` to a running instance; false when none answers.
    bool forward(const QStringList& arguments, int timeoutMs = 2000) const;
    // Becomes the running instance; false when the socket cannot be served.
    bool listen();
    const QString& socketPath() const { return m_path; }

    // Largest command line accepted from another launch.
    static constexpr qint64 messageLimit = 64 * 1024;

signals:
    // A later launch's command line (without the program name); empty for a
    // launch without arguments.
    void argumentsReceived(const QStringList& arguments);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_path;
    QLocalServer* m_server = nullptr;
};
