/*
 * Turns presence messages into joins and leaves and merges them into the held map. A full state is
 * first reduced to its difference from that map, while a diff is parsed as it comes, and both then
 * pass through apply(). Presences under one key are compared by ref alone, so a changed payload
 * with an unchanged ref does not count as a change in a full state.
 */
#include "SupabaseClient/Realtime/RealtimePresenceState.h"

#include <QJsonArray>
#include <QSet>

namespace Supabase {

namespace {

QSet<QString> refsOf(const QList<RealtimePresence>& presences)
{
    QSet<QString> refs;
    for (const auto& presence : presences)
        refs.insert(presence.ref);
    return refs;
}

QList<RealtimePresence> without(const QList<RealtimePresence>& presences, const QSet<QString>& refs)
{
    QList<RealtimePresence> kept;
    for (const auto& presence : presences) {
        if (!refs.contains(presence.ref))
            kept.append(presence);
    }
    return kept;
}

} // namespace

RealtimePresenceMap RealtimePresenceState::parse(const QJsonObject& state)
{
    RealtimePresenceMap result;
    for (auto it = state.begin(); it != state.end(); ++it) {
        QList<RealtimePresence> presences;
        const auto metas = it.value().toObject().value(QStringLiteral("metas")).toArray();
        for (const auto& metaValue : metas) {
            auto meta = metaValue.toObject();
            const auto ref = meta.value(QStringLiteral("phx_ref")).toString();
            // Both reference fields are taken out so that only the user's own state remains in the
            // presence; the ref is kept beside it.
            meta.remove(QStringLiteral("phx_ref"));
            meta.remove(QStringLiteral("phx_ref_prev"));
            presences.append({ ref, meta });
        }
        result.insert(it.key(), presences);
    }
    return result;
}

RealtimePresenceChange RealtimePresenceState::applyState(const QJsonObject& payload)
{
    const auto incoming = parse(payload);
    RealtimePresenceChange change;
    for (auto it = m_presences.cbegin(); it != m_presences.cend(); ++it) {
        if (!incoming.contains(it.key()))
            change.leaves.insert(it.key(), it.value());
    }
    for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
        const auto current = m_presences.find(it.key());
        if (current == m_presences.end()) {
            change.joins.insert(it.key(), it.value());
            continue;
        }
        // With refs a and b held and b and c incoming, c is reported as joined and a as left,
        // while b stays as held.
        const auto joined = without(it.value(), refsOf(current.value()));
        const auto left = without(current.value(), refsOf(it.value()));
        if (!joined.isEmpty())
            change.joins.insert(it.key(), joined);
        if (!left.isEmpty())
            change.leaves.insert(it.key(), left);
    }
    apply(change);
    return change;
}

RealtimePresenceChange RealtimePresenceState::applyDiff(const QJsonObject& payload)
{
    RealtimePresenceChange change {
        parse(payload.value(QStringLiteral("joins")).toObject()),
        parse(payload.value(QStringLiteral("leaves")).toObject()),
    };
    apply(change);
    return change;
}

// Joins go before leaves, so a key whose presence is swapped is not dropped in between: held a,
// joining b and leaving a gives a and b, then b. A ref in both lists ends up removed.
void RealtimePresenceState::apply(const RealtimePresenceChange& change)
{
    for (auto it = change.joins.cbegin(); it != change.joins.cend(); ++it) {
        auto& presences = m_presences[it.key()];
        // A ref that joins again replaces its old entry instead of appearing twice.
        presences = without(presences, refsOf(it.value())) + it.value();
    }
    for (auto it = change.leaves.cbegin(); it != change.leaves.cend(); ++it) {
        const auto current = m_presences.find(it.key());
        if (current == m_presences.end())
            continue;
        const auto kept = without(current.value(), refsOf(it.value()));
        // A key is erased with its last presence, so leaves do not leave an empty list behind.
        if (kept.isEmpty())
            m_presences.erase(current);
        else
            current.value() = kept;
    }
}

} // namespace Supabase
