#pragma once

#include <QString>

#include <stdexcept>

namespace Supabase {

// A failed realtime operation: a subscribe, a push or a channel removal.
class RealtimeError : public std::runtime_error {
public:
    enum class Kind {
        timedOut,          // no reply within the time-out
        refused,           // the server answered with an error status
        notSubscribed,     // the channel is not joined and not joining
        channelRemoved,    // the channel was removed from its client
        connectionLost,    // the connection dropped before the reply came
        connectionFailed,  // the client gave up reconnecting
        disconnected,      // the client was disconnected on purpose
        bindingsMismatch,  // the join reply's change feeds differ from the requested ones
    };

    RealtimeError(Kind kind, QString message);

    Kind kind() const { return m_kind; }
    // The server's reason for a refusal (the reply's response), else a short description.
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace Supabase
