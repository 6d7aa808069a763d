#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The one base of every failure thrown by the project's own code. The message
// is for logs and developers; views word failures themselves.
class OrbrinException : public std::exception {
public:
    explicit OrbrinException(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) { }

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
