#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <QString>

#include <exception>

// The one failure the system shows to the user. Models store it; views word
// it. `from` turns any failure into it.
class OrbrinError : public OrbrinException {
public:
    enum class Kind { server, unauthenticated, secondFactorRequired, enrollFirst, forbidden, invalid, notFound, offline };

    static OrbrinError server(QString code) { return OrbrinError(Kind::server, std::move(code)); }
    static OrbrinError unauthenticated() { return OrbrinError(Kind::unauthenticated); }
    static OrbrinError secondFactorRequired() { return OrbrinError(Kind::secondFactorRequired); }
    static OrbrinError enrollFirst() { return OrbrinError(Kind::enrollFirst); }
    static OrbrinError forbidden() { return OrbrinError(Kind::forbidden); }
    static OrbrinError invalid() { return OrbrinError(Kind::invalid); }
    static OrbrinError notFound() { return OrbrinError(Kind::notFound); }
    static OrbrinError offline() { return OrbrinError(Kind::offline); }

    Kind kind() const noexcept { return m_kind; }
    // The server code of `server`; empty for every other kind.
    const QString& code() const noexcept { return m_code; }

    bool operator==(const OrbrinError& other) const { return m_kind == other.m_kind && m_code == other.m_code; }

    // Never fails; a null pointer counts as an unknown failure.
    static OrbrinError from(std::exception_ptr failure);
    // True when the failure means the work was cancelled.
    static bool isCancellation(std::exception_ptr failure);

    // The stable name of a failure's type: the class name without namespaces
    // ("DecodingError").
    static QString typeName(const std::exception& failure);

private:
    explicit OrbrinError(Kind kind, QString code = {});

    Kind m_kind;
    QString m_code;
};
