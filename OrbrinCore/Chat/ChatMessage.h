#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Chat/ChatAttachment.h"
#include "OrbrinCore/Shared/Reaction.h"

#include <QList>
#include <QString>

#include <optional>

// One reaction kind on one message.
struct ReactionSummary {
    Reaction reaction = Reaction::heart;
    int count = 0;
    bool mine = false;

    bool operator==(const ReactionSummary&) const = default;
};

inline size_t qHash(const ReactionSummary& r, size_t seed = 0)
{
    return Hashing::values(seed, r.reaction, r.count, r.mine);
}

// One chat message, identified by `id`.
struct ChatMessage {
    QString id;
    // The text, with mentions written "@[name](id)".
    QString body;
    std::optional<QString> authorId;
    std::optional<QString> authorName;
    std::optional<QString> authorColor;
    Instant createdAt;
    std::optional<Instant> editedAt;
    bool fromClient = false;
    std::optional<QString> parentId;
    std::optional<QString> parentBody;
    std::optional<QString> parentAuthorName;
    QList<ReactionSummary> reactions;
    bool hasFiles = false;
    QList<ChatAttachment> attachments;
    bool pending = false;
    bool failed = false;
    // The backend's own text of the creation time, for paging.
    std::optional<QString> cursor;

    // The body with every mention written as "@" and the name.
    QString plainBody() const;

    bool operator==(const ChatMessage&) const = default;
};

size_t qHash(const ChatMessage& m, size_t seed = 0);

// The read state of one member of a conversation.
struct ChatReader {
    QString userId;
    std::optional<Instant> lastReadAt;
    std::optional<Instant> seenAt;

    bool operator==(const ChatReader&) const = default;
};

inline size_t qHash(const ChatReader& r, size_t seed = 0)
{
    return Hashing::values(seed, r.userId, r.lastReadAt, r.seenAt);
}

// One result of a message search.
struct MessageHit {
    QString id;
    QString channelId;
    QString body;
    std::optional<Instant> createdAt;

    bool operator==(const MessageHit&) const = default;
};

inline size_t qHash(const MessageHit& h, size_t seed = 0)
{
    return Hashing::values(seed, h.id, h.channelId, h.body, h.createdAt);
}
