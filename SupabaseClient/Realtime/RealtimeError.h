#pragma once

#include "SupabaseClient/Errors.h"

#include <QString>

namespace Supabase {

// A failed realtime operation: a subscribe, a push or a channel removal.
// Failures the rest of the library already names use its types instead: a
// reply that does not come in time is a NetworkError (timedOut), a connection
// that drops before the reply a NetworkError (networkConnectionLost), and an
// operation abandoned on purpose (its channel left or removed, its client
// disconnected or destroyed) fails with Cancelled.
class RealtimeError : public Error {
public:
    enum class Kind {
        refused,           // the server answered with an error status
        notSubscribed,     // the channel is not joined and not joining
        channelRemoved,    // the channel was removed from its client
        connectionFailed,  // the client gave up reconnecting
        disconnected,      // the channel's client is gone
        bindingsMismatch,  // the join reply's change feeds differ from the requested ones
    };

    // message: the server's reason for a refusal (the reply's response), else a short description.
    RealtimeError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace Supabase
