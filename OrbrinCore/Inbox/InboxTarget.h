/*
 * Names what a notification opens as exactly one of five alternatives. A task is found by space
 * slug and number, the others by an id, and the hash follows that split.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"

#include <QString>

#include <optional>
#include <variant>

// The object a notification opens.
struct InboxTarget {
    // The task with number `seq` in the space of `spaceSlug`.
    struct Task {
        QString spaceSlug;
        int seq = 0;
        std::optional<QString> workspaceId;
        bool operator==(const Task&) const = default;
    };
    struct Event {
        QString id;
        bool operator==(const Event&) const = default;
    };
    struct Deal {
        QString id;
        bool operator==(const Deal&) const = default;
    };
    struct Document {
        QString id;
        bool operator==(const Document&) const = default;
    };
    struct Email {
        QString id;
        bool operator==(const Email&) const = default;
    };

    // A default-constructed target holds the first alternative, an empty Task, so reordering the
    // list changes the default and the index used in the hash.
    std::variant<Task, Event, Deal, Document, Email> value;

    bool operator==(const InboxTarget&) const = default;
};

inline size_t qHash(const InboxTarget& t, size_t seed = 0)
{
    // Mixing in the index lets a deal and an event with the same id hash differently.
    seed = Hashing::combine(seed, t.value.index());
    if (const auto* task = std::get_if<InboxTarget::Task>(&t.value))
        return Hashing::values(seed, task->spaceSlug, task->seq, task->workspaceId);
    return std::visit(
        [seed](const auto& other) {
            // std::visit compiles this for Task too, which has no `id`; the else branch exists for
            // that case, already handled above.
            if constexpr (requires { other.id; })
                return Hashing::values(seed, other.id);
            else
                return seed;
        },
        t.value);
}
