/*
 * Turns the exceptions of failed sign-in and email requests into the problems the screens can
 * word. Both mapping functions rethrow the stored exception to sort it by type, and let nothing
 * escape. They differ in what they tell: a password sign-in always yields a problem, while an
 * email request may yield none.
 */
#include "OrbrinKit/Session/SignInProblem.h"

#include "SupabaseClient/Errors.h"

#include <QString>

// The message is built from the parameter, because the base class is initialised before the member
// of the same name.
SignInFailure::SignInFailure(SignInProblem p)
    : OrbrinException(QStringLiteral("sign-in problem %1").arg(QLatin1String(SignInProblems::name(p)))), problem(p)
{
}

namespace {

bool isRateLimitCode(const QString& code)
{
    return code == QLatin1String("over_request_rate_limit") || code == QLatin1String("over_email_send_rate_limit");
}

} // namespace

namespace SignInProblems {

SignInProblem fromSignIn(std::exception_ptr failure)
{
    try {
        // Rethrowing a null exception_ptr is undefined, so an empty one skips to the final return
        // and gives unknown.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Supabase::NetworkError& error) {
        // Only these two codes count as offline here; fromEmailRequest accepts five.
        if (error.code() == Supabase::NetworkError::notConnectedToInternet
            || error.code() == Supabase::NetworkError::timedOut)
            return SignInProblem::offline;
        return SignInProblem::unknown;
    } catch (const Supabase::AuthError& error) {
        if (error.code() == QLatin1String("email_not_confirmed"))
            return SignInProblem::emailNotConfirmed;
        if (isRateLimitCode(error.code()))
            return SignInProblem::rateLimited;
        return SignInProblem::invalidCredentials;
    } catch (...) {
    }
    return SignInProblem::unknown;
}

// Call it only after a failure: a null pointer gives unknown, not the empty result that means
// sent.
std::optional<SignInProblem> fromEmailRequest(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Supabase::NetworkError& error) {
        switch (error.code()) {
        case Supabase::NetworkError::notConnectedToInternet:
        case Supabase::NetworkError::networkConnectionLost:
        case Supabase::NetworkError::timedOut:
        case Supabase::NetworkError::cannotFindHost:
        case Supabase::NetworkError::cannotConnectToHost:
            return SignInProblem::offline;
        default:
            return SignInProblem::unknown;
        }
    } catch (const Supabase::AuthError& error) {
        // Status 0 is a failure of the client itself, not an answer of the service.
        if (error.status() == 0)
            return SignInProblem::unknown;
        // Must come before the check below 500, which would otherwise count a 429 as sent.
        if (isRateLimitCode(error.code()) || error.status() == 429)
            return SignInProblem::rateLimited;
        // A refusal by the service is not shown to the user: 422 gives no problem and the request
        // counts as sent, while 503 gives unknown.
        if (error.status() < 500)
            return std::nullopt;
        return SignInProblem::unknown;
    } catch (...) {
    }
    return SignInProblem::unknown;
}

const char* name(SignInProblem problem)
{
    switch (problem) {
    case SignInProblem::invalidCredentials: return "invalidCredentials";
    case SignInProblem::emailNotConfirmed: return "emailNotConfirmed";
    case SignInProblem::invalidEmail: return "invalidEmail";
    case SignInProblem::weakPassword: return "weakPassword";
    case SignInProblem::nameTooShort: return "nameTooShort";
    case SignInProblem::invalidCode: return "invalidCode";
    case SignInProblem::signUpFailed: return "signUpFailed";
    case SignInProblem::registrationClosed: return "registrationClosed";
    case SignInProblem::rateLimited: return "rateLimited";
    case SignInProblem::offline: return "offline";
    case SignInProblem::linkExpired: return "linkExpired";
    case SignInProblem::demoUnavailable: return "demoUnavailable";
    case SignInProblem::unknown: return "unknown";
    }
    // The switch has no default, so a compiler that checks enum switches can point out a missing
    // case.
    return "unknown";
}

} // namespace SignInProblems
