/*
 * Supplies the readable body text and a hash over the message's content and sending state.
 */
#include "OrbrinCore/Chat/ChatMessage.h"

#include "OrbrinCore/Mentions/Mentions.h"

QString ChatMessage::plainBody() const
{
    return Mentions::plain(body);
}

size_t qHash(const ChatMessage& m, size_t seed)
{
    // Because `pending` and `failed` take part, the same message usually hashes differently once
    // its sending state changes.
    return Hashing::values(seed, m.id, m.body, m.authorId, m.authorName, m.authorColor, m.createdAt, m.editedAt,
                           m.fromClient, m.parentId, m.parentBody, m.parentAuthorName, m.reactions, m.hasFiles,
                           m.attachments, m.pending, m.failed, m.cursor);
}
