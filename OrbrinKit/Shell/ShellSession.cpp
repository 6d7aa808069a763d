/*
 * Gives each phase of the session a fixed text equal to its enumerator's name.
 */
#include "OrbrinKit/Shell/ShellSession.h"

const char* phaseName(ShellSession::Phase phase)
{
    switch (phase) {
    case ShellSession::Phase::starting: return "starting";
    case ShellSession::Phase::signedOut: return "signedOut";
    case ShellSession::Phase::secondFactor: return "secondFactor";
    case ShellSession::Phase::loadingAccount: return "loadingAccount";
    case ShellSession::Phase::signedIn: return "signedIn";
    case ShellSession::Phase::noOrganization: return "noOrganization";
    case ShellSession::Phase::failed: return "failed";
    }
    // Reached only by a value outside the seven enumerators, which then reads as starting.
    return "starting";
}
