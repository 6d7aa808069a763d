#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QString>

// The system's error as models store it and views word it.
class OrbrinError : public OrbrinException {
public:
    enum class Kind {
        // A form failed its check; nothing was sent.
        invalid,
        // The own API answered with a failure; `code()` is its error code.
        server,
    };

    static OrbrinError invalid() { return OrbrinError(Kind::invalid, {}, QStringLiteral("The form is not valid.")); }
    static OrbrinError server(const QString& code)
    {
        return OrbrinError(Kind::server, code, QStringLiteral("The server refused the request: %1").arg(code));
    }

    Kind kind() const noexcept { return m_kind; }
    const QString& code() const noexcept { return m_code; }

private:
    OrbrinError(Kind kind, QString code, QString message)
        : OrbrinException(std::move(message)), m_kind(kind), m_code(std::move(code)) { }

    Kind m_kind;
    QString m_code;
};
