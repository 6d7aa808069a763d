/*
 * Turns each kind of failure into an exception whose text is stored once, as UTF-8 in
 * std::runtime_error, while status, code and similar facts stay in typed fields.
 */
#include "SupabaseClient/Errors.h"

namespace Supabase {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

Cancelled::Cancelled()
    : Error(QStringLiteral("cancelled"))
{
}

NetworkError::NetworkError(int code, const QString& message)
    : Error(message)
    , m_code(code)
{
}

SessionMissing::SessionMissing()
    : Error(QStringLiteral("Auth session missing"))
{
}

// With no message the code becomes the text, so what() is empty only when both are.
AuthError::AuthError(int status, const QString& code, const QString& message)
    : Error(message.isEmpty() ? code : message)
    , m_status(status)
    , m_code(code)
{
}

// An empty message becomes "database error 502" for status 502; the base is built before m_status,
// hence the use of the parameter.
PostgrestError::PostgrestError(int status, const QString& code, const QString& message, const QString& details,
    const QString& hint, const QByteArray& body)
    : Error(message.isEmpty() ? QStringLiteral("database error %1").arg(status) : message)
    , m_status(status)
    , m_code(code)
    , m_details(details)
    , m_hint(hint)
    , m_body(body)
{
}

StorageError::StorageError(int status, const QString& code, const QString& message)
    : Error(message.isEmpty() ? QStringLiteral("storage error %1").arg(status) : message)
    , m_status(status)
    , m_code(code)
{
}

ProtocolError::ProtocolError(const QString& message)
    : Error(message)
{
}

} // namespace Supabase
