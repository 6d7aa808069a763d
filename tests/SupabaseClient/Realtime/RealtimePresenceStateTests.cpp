/*
 * Checks how a channel's presence map follows the server's messages: a full state replaces what
 * was held, a diff edits it, and both report what changed. The tests feed JSON in the wire format
 * and compare maps reduced to their refs, since the ref is what tells two presences of one key
 * apart. No client or server is involved.
 */
#include "SupabaseClient/Realtime/RealtimePresenceState.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Supabase::RealtimePresenceMap;
using Supabase::RealtimePresenceState;

QJsonObject json(const char* text)
{
    // Text that does not parse becomes an empty object without an error, so a typo in a test's
    // JSON looks like an empty message.
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Key -> refs, in order, for comparing maps briefly.
QMap<QString, QStringList> refs(const RealtimePresenceMap& map)
{
    // A key gets an entry only when it has a presence, so a key with an empty list looks the same
    // as an absent one.
    QMap<QString, QStringList> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        for (const auto& presence : it.value())
            result[it.key()].append(presence.ref);
    }
    return result;
}

TEST(RealtimePresenceState, StateReplacesWhatWasHeldAndReportsTheDifference)
{
    RealtimePresenceState state;
    state.applyState(json(R"({"a": {"metas": [{"phx_ref": "1", "state": "viewing"}]},
                              "b": {"metas": [{"phx_ref": "2"}, {"phx_ref": "3"}]}})"));

    // After a rejoin: a is gone, b kept one window and opened another, c is new.
    const auto change = state.applyState(json(R"({"b": {"metas": [{"phx_ref": "3"}, {"phx_ref": "4"}]},
                                                  "c": {"metas": [{"phx_ref": "5", "state": "editing"}]}})"));

    // Presences are matched by ref, not by key: b goes from 2, 3 to 3, 4, so 4 joins, 2 leaves,
    // and 3 is in neither list.
    EXPECT_EQ(refs(change.joins), (QMap<QString, QStringList> { { "b", { "4" } }, { "c", { "5" } } }));
    EXPECT_EQ(refs(change.leaves), (QMap<QString, QStringList> { { "a", { "1" } }, { "b", { "2" } } }));
    EXPECT_EQ(refs(state.presences()), (QMap<QString, QStringList> { { "b", { "3", "4" } }, { "c", { "5" } } }));
    EXPECT_EQ(state.presences().value("c").first().state, json(R"({"state": "editing"})"))
        << "the server's references are not part of the state";
}

TEST(RealtimePresenceState, DiffsJoinAndLeaveSinglePresencesOfAKey)
{
    struct Step {
        const char* diff;
        QMap<QString, QStringList> after;
    };
    // The steps build on one another, so their order matters: "after" is the whole map once all
    // diffs so far are applied. The fourth removes a key that is not held and must change nothing;
    // the last takes away both remaining presences of u.
    const Step steps[] = {
        { R"({"joins": {"u": {"metas": [{"phx_ref": "1"}]}}, "leaves": {}})", { { "u", { "1" } } } },
        { R"({"joins": {"u": {"metas": [{"phx_ref": "2"}]}}, "leaves": {}})", { { "u", { "1", "2" } } } },
        // A re-track: the new presence joins and the old one leaves in the same diff.
        { R"({"joins": {"u": {"metas": [{"phx_ref": "3"}]}}, "leaves": {"u": {"metas": [{"phx_ref": "1"}]}}})",
          { { "u", { "2", "3" } } } },
        { R"({"joins": {}, "leaves": {"x": {"metas": [{"phx_ref": "9"}]}}})", { { "u", { "2", "3" } } } },
        { R"({"joins": {}, "leaves": {"u": {"metas": [{"phx_ref": "2"}, {"phx_ref": "3"}]}}})", {} },
    };
    RealtimePresenceState state;
    for (const auto& step : steps) {
        const auto change = state.applyDiff(json(step.diff));
        EXPECT_EQ(refs(state.presences()), step.after) << step.diff;
        // The joins reported for a diff are those it named, even when the key was already present.
        EXPECT_EQ(refs(change.joins), refs(RealtimePresenceState::parse(json(step.diff)["joins"].toObject()))) << step.diff;
    }
}

} // namespace
