/*
 * Sorts failures of different types into one error with a kind and, for server failures, a code.
 * from() rethrows the captured exception to learn its type and picks the kind; the constructor
 * builds the message from that kind, and typeName() supplies the code for failures known only by
 * their type. from() has no branch of its own for cancellation, so a caller that treats it apart
 * asks isCancellation() with the same pointer.
 */
#include "OrbrinCore/API/OrbrinError.h"

#include "OrbrinCore/API/MobileAPI.h"
#include "SupabaseClient/Errors.h"

#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

QString kindText(OrbrinError::Kind kind)
{
    switch (kind) {
    case OrbrinError::Kind::server: return QStringLiteral("server");
    case OrbrinError::Kind::unauthenticated: return QStringLiteral("unauthenticated");
    case OrbrinError::Kind::secondFactorRequired: return QStringLiteral("secondFactorRequired");
    case OrbrinError::Kind::enrollFirst: return QStringLiteral("enrollFirst");
    case OrbrinError::Kind::forbidden: return QStringLiteral("forbidden");
    case OrbrinError::Kind::invalid: return QStringLiteral("invalid");
    case OrbrinError::Kind::notFound: return QStringLiteral("notFound");
    case OrbrinError::Kind::offline: return QStringLiteral("offline");
    }
    return {};
}

} // namespace

// The base is initialised before the members, so the message reads `code` before it is moved into
// m_code. Code 23505 gives the message "server(23505)".
OrbrinError::OrbrinError(Kind kind, QString code)
    : OrbrinException(kind == Kind::server ? QStringLiteral("server(%1)").arg(code) : kindText(kind))
    , m_kind(kind)
    , m_code(std::move(code))
{
}

QString OrbrinError::typeName(const std::exception& failure)
{
    const char* mangled = typeid(failure).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Only the part after the last "::" is kept: "Supabase::NetworkError" becomes "NetworkError".
    const qsizetype cut = name.lastIndexOf(QLatin1String("::"));
    return cut >= 0 ? name.mid(cut + 2) : name;
}

OrbrinError OrbrinError::from(std::exception_ptr failure)
{
    // Rethrowing a null pointer is undefined behaviour, so it is answered before the try block.
    if (!failure)
        return server(QStringLiteral("unknown"));
    try {
        // The first matching handler wins, so the std::exception handler must stay below the
        // specific ones.
        std::rethrow_exception(failure);
    } catch (const OrbrinError& error) {
        return error;
    } catch (const MobileAPI::Failure& apiFailure) {
        return server(apiFailure.code);
    } catch (const Supabase::SessionMissing&) {
        return unauthenticated();
    } catch (const Supabase::NetworkError& network) {
        switch (network.code()) {
        case Supabase::NetworkError::notConnectedToInternet:
        case Supabase::NetworkError::networkConnectionLost:
        case Supabase::NetworkError::timedOut:
        case Supabase::NetworkError::cannotFindHost:
        case Supabase::NetworkError::cannotConnectToHost: return offline();
        default: return server(typeName(network));
        }
    } catch (const Supabase::PostgrestError& database) {
        if (database.code() == QLatin1String("42501"))
            return forbidden();
        if (database.code() == QLatin1String("PGRST116"))
            return notFound();
        // Other database codes pass through unchanged; an empty one is replaced, so the error
        // still carries a code.
        if (!database.code().isEmpty())
            return server(database.code());
        return server(QStringLiteral("postgres"));
    } catch (const std::exception& other) {
        return server(typeName(other));
    } catch (...) {
        return server(QStringLiteral("unknown"));
    }
}

bool OrbrinError::isCancellation(std::exception_ptr failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Supabase::Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}
