#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QString>

// A failure status of the own API: the status and the server's error code
// (or a code made from the status when the server gives none).
class MobileAPIFailure : public OrbrinException {
public:
    MobileAPIFailure(int status, QString code)
        : OrbrinException(QStringLiteral("HTTP %1: %2").arg(status).arg(code)), m_status(status), m_code(std::move(code)) { }

    int status() const noexcept { return m_status; }
    const QString& code() const noexcept { return m_code; }

private:
    int m_status;
    QString m_code;
};
