/*
 * Holds chat data as plain value types: a conversation with its title and people, the contents of
 * its details pane, and the projects and persons offered when a new one is started. The types
 * compare field by field through defaulted operators, and each has a qHash overload, so that they
 * can serve as keys in Qt's hashed containers. Conversation adds a few answers derived from its
 * stored fields, such as whether it is personal or a space channel.
 */
#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/JSON/EnumText.h"
#include "OrbrinCore/Tasks/Person.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

enum class ConversationKind { client, internal, topic, direct, group };

// The unnamed parameter only selects this overload by its type, so generic code can ask for the
// table of any enum. A kind added to the enum needs a row here too.
constexpr auto enumTexts(ConversationKind)
{
    using K = ConversationKind;
    return std::to_array<EnumEntry<K>>({
        {K::client, "client"},
        {K::internal, "internal"},
        {K::topic, "topic"},
        {K::direct, "direct"},
        {K::group, "group"},
    });
}

// How a conversation is titled.
struct ChatTitle {
    struct Plain {
        QString text;
        bool operator==(const Plain&) const = default;
    };
    // Carries no data, so two General titles always compare equal; the active alternative of the
    // variant is the whole information.
    struct General {
        bool operator==(const General&) const = default;
    };
    struct Kind {
        ConversationKind kind = ConversationKind::client;
        bool operator==(const Kind&) const = default;
    };
    // A space's team-only channel.
    struct SpaceTeam {
        QString space;
        bool operator==(const SpaceTeam&) const = default;
    };
    struct SpaceTopic {
        QString space;
        QString topic;
        bool operator==(const SpaceTopic&) const = default;
    };

    // Plain comes first, so a default-constructed title is a Plain with empty text. Titles of
    // different alternatives are never equal, even if they would read the same on screen.
    std::variant<Plain, General, Kind, SpaceTeam, SpaceTopic> value;

    bool operator==(const ChatTitle&) const = default;
};

size_t qHash(const ChatTitle& t, size_t seed = 0);

// One conversation, identified by `id`.
struct Conversation {
    using Kind = ConversationKind;

    QString id;
    QString orgId;
    QString name;
    Kind kind = Kind::client;
    // Kept apart from kind: isTeamOnlyChannel() reads this flag and does not look for
    // Kind::internal.
    bool isInternal = false;
    // The channel tests below ask only whether a value is present, so an empty string would still
    // count as a workspace.
    std::optional<QString> workspaceId;
    std::optional<QString> workspaceName;
    int unread = 0;
    std::optional<QString> lastBody;
    std::optional<Instant> lastAt;
    // The people other than the signed-in person.
    QList<Person> people;
    ChatTitle title;
    std::optional<QString> workspaceSlug;
    std::optional<QString> projectName;
    std::optional<QString> lastAuthorId;
    std::optional<QString> lastAuthorName;
    QList<Person> recent;

    Conversation() = default;
    // A conversation without its own title is titled plainly with its name.
    Conversation(QString id, QString orgId, QString name, Kind kind, bool isInternal, std::optional<QString> workspaceId,
                 std::optional<QString> workspaceName, int unread, std::optional<QString> lastBody,
                 std::optional<Instant> lastAt, QList<Person> people, std::optional<ChatTitle> title,
                 std::optional<QString> workspaceSlug, std::optional<QString> projectName,
                 std::optional<QString> lastAuthorId, std::optional<QString> lastAuthorName, QList<Person> recent);

    // Depends on kind alone. A direct or group conversation stays personal even with a
    // workspaceId, which is why both channel tests exclude it explicitly.
    bool isPersonal() const { return kind == Kind::direct || kind == Kind::group; }
    bool isSpaceChannel() const { return workspaceId && !isPersonal(); }
    bool isTeamOnlyChannel() const { return isInternal && workspaceId && !isPersonal(); }
    QString iconName() const;
    // At most two people: the recent writers, filled up from the people.
    QList<Person> faces() const;

    // Compares all fields, not just id: the same conversation with unread 2 and with unread 3 is
    // unequal. Compare the ids to ask whether two values mean the same conversation.
    bool operator==(const Conversation&) const = default;
};

size_t qHash(const Conversation& c, size_t seed = 0);

// One member in a conversation's details.
struct ChatMember {
    QString id;
    QString name;
    std::optional<QString> color;
    bool guest = false;
    bool operator==(const ChatMember&) const = default;
};

// A field added to the struct enters operator== by itself but must be added here by hand. Leaving
// it out keeps the hash valid, as equal values still hash alike, but makes collisions likelier.
inline size_t qHash(const ChatMember& m, size_t seed = 0)
{
    return Hashing::values(seed, m.id, m.name, m.color, m.guest);
}

// What a conversation's details pane shows.
struct ConversationDetails {
    struct SharedItem {
        QString id;
        QString title;
        QString kind;
        std::optional<Instant> updatedAt;
        bool operator==(const SharedItem&) const = default;
    };

    QList<ChatMember> members;
    QList<SharedItem> items;
    std::optional<QString> projectId;
    std::optional<QString> projectName;

    // Lists compare in order, so the same members arranged differently make the details unequal.
    bool operator==(const ConversationDetails&) const = default;
};

// Needed by the hash of ConversationDetails below, since hashing a QList requires a hash for its
// element type.
inline size_t qHash(const ConversationDetails::SharedItem& i, size_t seed = 0)
{
    return Hashing::values(seed, i.id, i.title, i.kind, i.updatedAt);
}

inline size_t qHash(const ConversationDetails& d, size_t seed = 0)
{
    return Hashing::values(seed, d.members, d.items, d.projectId, d.projectName);
}

// A project offered when a project conversation is started.
struct ChatProject {
    QString id;
    QString name;
    QString workspaceId;
    std::optional<QString> teamChannelId;
    std::optional<QString> sharedChannelId;
    bool operator==(const ChatProject&) const = default;
};

inline size_t qHash(const ChatProject& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.name, p.workspaceId, p.teamChannelId, p.sharedChannelId);
}

// A person offered when a direct or group conversation is started.
struct ChatPerson {
    QString id;
    QString name;
    std::optional<QString> color;
    bool staff = false;
    bool operator==(const ChatPerson&) const = default;
};

inline size_t qHash(const ChatPerson& p, size_t seed = 0)
{
    return Hashing::values(seed, p.id, p.name, p.color, p.staff);
}
