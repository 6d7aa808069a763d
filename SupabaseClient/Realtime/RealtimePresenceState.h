#pragma once

#include "SupabaseClient/Realtime/RealtimeTypes.h"

#include <QJsonObject>

namespace Supabase {

// The presences of a channel by key, kept from the server's "presence_state"
// (the whole state) and "presence_diff" (joins and leaves) messages. Each
// presence is told apart by its server reference ("phx_ref").
class RealtimePresenceState {
public:
    const RealtimePresenceMap& presences() const { return m_presences; }

    // Replaces the state; yields what joined and left compared with the state held before.
    RealtimePresenceChange applyState(const QJsonObject& payload);
    // Applies {"joins": {...}, "leaves": {...}}; yields the joins and leaves it carried.
    RealtimePresenceChange applyDiff(const QJsonObject& payload);
    void clear() { m_presences.clear(); }

    // {key: {"metas": [{"phx_ref": ..., ...state}]}} as presences by key.
    static RealtimePresenceMap parse(const QJsonObject& state);

private:
    void apply(const RealtimePresenceChange& change);

    RealtimePresenceMap m_presences;
};

} // namespace Supabase
