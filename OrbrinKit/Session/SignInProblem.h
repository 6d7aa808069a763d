#pragma once

#include "OrbrinCore/Base/OrbrinException.h"

#include <exception>
#include <optional>

// Why signing in did not work. The model holds no texts; the screens word it.
enum class SignInProblem {
    invalidCredentials,
    emailNotConfirmed,
    invalidEmail,
    weakPassword,
    nameTooShort,
    invalidCode,
    signUpFailed,
    registrationClosed,
    rateLimited,
    offline,
    linkExpired,
    demoUnavailable,
    unknown,
};

// The thrown form of a SignInProblem.
class SignInFailure : public OrbrinException {
public:
    explicit SignInFailure(SignInProblem problem);
    SignInProblem problem;
};

namespace SignInProblems {
// The problem of a failed password sign-in.
SignInProblem fromSignIn(std::exception_ptr failure);
// The problem of a failed link or reset request; none: the request counts as sent.
std::optional<SignInProblem> fromEmailRequest(std::exception_ptr failure);
// A readable case name for logs.
const char* name(SignInProblem problem);
} // namespace SignInProblems
