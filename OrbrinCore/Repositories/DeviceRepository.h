#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class Backend;

// This installation's push token on the own API.
class DeviceRepository {
public:
    explicit DeviceRepository(const Backend& backend) : m_backend(backend) { }

    QCoro::Task<> registerToken(QByteArray token, bool sandbox) const;
    QCoro::Task<> remove(QByteArray token) const;

    // Lower-case hexadecimal, two digits per byte.
    static QString tokenText(const QByteArray& token) { return QString::fromLatin1(token.toHex()); }

private:
    const Backend& m_backend;
};
