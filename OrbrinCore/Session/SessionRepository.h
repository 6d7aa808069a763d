#pragma once

#include "OrbrinCore/API/MobileV1/SessionContext.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Records/Account.h"
#include "OrbrinCore/Session/SessionContextCache.h"
#include "SupabaseClient/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

class Backend;

// Loads the signed-in person's account from the own API and keeps the last
// good answer on disk; while the server cannot be reached, or fails on its
// side, the stored copy is served together with the time it was read.
class SessionRepository {
public:
    struct Loaded {
        Account account;
        // Set when the account comes from the stored copy: when that copy was read.
        std::optional<Instant> staleSince;
    };

    // The stale-since time of a stored copy whose read time does not parse.
    static constexpr Instant distantPast {-62135596800.0};

    SessionRepository(const Backend& backend, SessionContextCache cache);

    QCoro::Task<Loaded> load(QString userId, Supabase::CancelToken token = {}) const;

    // Whether a load that failed this way may answer from the stored copy:
    // no answer came, or the server failed with status 0, 429 or 5xx.
    static bool usesCache(std::exception_ptr failure);
    static Account accountFromContext(const MobileV1::SessionContext::Response& context);

private:
    const Backend& m_backend;
    SessionContextCache m_cache;
};
