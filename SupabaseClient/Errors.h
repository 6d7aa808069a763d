#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace Supabase {

// Base of every failure the client throws. what() never carries a token,
// password or session.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The call was cancelled through its CancelToken; its request was aborted.
class Cancelled : public Error {
public:
    Cancelled();
};

// The request did not get an HTTP answer. `code` follows the URL-loading error
// codes callers map: -1009 not connected, -1005 connection lost, -1001 timed
// out, -1003 host not found, -1004 cannot connect, -1011 bad server answer,
// -1 anything else.
class NetworkError : public Error {
public:
    enum Code : int {
        unknown = -1,
        badServerResponse = -1011,
        timedOut = -1001,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        notConnectedToInternet = -1009,
    };
    NetworkError(int code, const QString& message);
    int code() const { return m_code; }

private:
    int m_code;
};

// Nobody is signed in (no session held, or the session could not be renewed).
class SessionMissing : public Error {
public:
    SessionMissing();
};

// An error answer of the auth service, or a client-side auth failure (status 0).
class AuthError : public Error {
public:
    AuthError(int status, const QString& code, const QString& message);
    int status() const { return m_status; }
    // The service's error code ("invalid_credentials", "same_password", ...), or empty.
    QString code() const { return m_code; }

private:
    int m_status;
    QString m_code;
};

// An error answer of the REST (PostgREST) service.
class PostgrestError : public Error {
public:
    PostgrestError(int status, const QString& code, const QString& message, const QString& details,
        const QString& hint, const QByteArray& body);
    int status() const { return m_status; }
    QString code() const { return m_code; }          // "42501", "PGRST116", "23505", ... or empty
    QString details() const { return m_details; }
    QString hint() const { return m_hint; }
    QByteArray body() const { return m_body; }

private:
    int m_status;
    QString m_code;
    QString m_details;
    QString m_hint;
    QByteArray m_body;
};

// An error answer of the storage service.
class StorageError : public Error {
public:
    StorageError(int status, const QString& code, const QString& message);
    int status() const { return m_status; }
    QString code() const { return m_code; }   // "NoSuchKey", "Duplicate", ... or the status as text

private:
    int m_status;
    QString m_code;
};

// An answer that does not have the expected shape.
class ProtocolError : public Error {
public:
    explicit ProtocolError(const QString& message);
};

} // namespace Supabase
