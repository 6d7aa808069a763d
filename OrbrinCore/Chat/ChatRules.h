#pragma once

#include "OrbrinCore/JSON/EnumText.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// Fixed rules of chat files and the texts made from chat messages.
namespace ChatRules {

// The storage bucket of every chat file.
inline QString bucket() { return QStringLiteral("chat-files"); }
// Largest file that may be attached (25 MiB; a file of exactly this size is allowed).
constexpr qint64 maxFileBytes = 26'214'400;
constexpr int maxFilesPerMessage = 10;
// Lifetime of the signed read links of stored chat files.
constexpr int signedLinkSeconds = 3600;

enum class Kind { image, video, document, other };

constexpr auto enumTexts(Kind)
{
    return std::to_array<EnumEntry<Kind>>({
        {Kind::image, "image"},
        {Kind::video, "video"},
        {Kind::document, "document"},
        {Kind::other, "other"},
    });
}

// Whether a file of this many bytes may be attached.
constexpr bool allowsFileSize(qint64 bytes)
{
    return bytes >= 0 && bytes <= maxFileBytes;
}

// "<org>/<conversation>/<file uuid>-<safe name>".
QString storagePath(const QString& orgId, const QString& conversationId, const QUuid& fileId, const QString& name);
// ASCII letters, digits, "-", "." and "_"; diacritics dropped, every other run
// one "-"; at most the last 80 characters; "file" when nothing is left.
QString safeFileName(const QString& name);
Kind kind(const std::optional<QString>& mime);
// The first non-blank line, cut to 120 characters with an ellipsis.
QString taskTitle(const QString& text);
// The text quoted, a blank line, "— author" when given, and the link.
QString taskNote(const QString& text, const std::optional<QString>& author, const QUrl& link);
// The web link of a conversation, or of one message in it.
QUrl messageLink(const QUrl& base, const QString& orgSlug, const QString& conversationId,
                 const std::optional<QString>& messageId = std::nullopt);

} // namespace ChatRules
