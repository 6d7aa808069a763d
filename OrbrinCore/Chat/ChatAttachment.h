#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Chat/ChatRules.h"

#include <QString>
#include <QUrl>

#include <optional>

// A file shown on a chat message.
struct ChatAttachment {
    QString id;
    QString name;
    QString mime;
    qint64 size = 0;
    std::optional<int> width;
    std::optional<int> height;
    // The object path in the chat bucket; none for a file that exists only locally.
    std::optional<QString> path;
    // A signed link of a stored file, or the local file of a message being sent.
    std::optional<QUrl> url;

    ChatRules::Kind kind() const { return ChatRules::kind(mime); }
    bool isImage() const { return kind() == ChatRules::Kind::image; }

    bool operator==(const ChatAttachment&) const = default;
};

inline size_t qHash(const ChatAttachment& a, size_t seed = 0)
{
    return Hashing::values(seed, a.id, a.name, a.mime, a.size, a.width, a.height, a.path, a.url);
}

// What an upload of a draft reports.
struct ChatUploadedFile {
    QString path;
    QString name;
    QString mime;
    qint64 size = 0;
    std::optional<int> width;
    std::optional<int> height;

    bool operator==(const ChatUploadedFile&) const = default;
};

inline size_t qHash(const ChatUploadedFile& f, size_t seed = 0)
{
    return Hashing::values(seed, f.path, f.name, f.mime, f.size, f.width, f.height);
}
