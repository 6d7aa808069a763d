#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// Storage rules of avatars and organisation logos in the public bucket.
namespace Pictures {

inline constexpr const char* bucket = "avatars";
inline constexpr qint64 maxBytes = 2 * 1024 * 1024;

// MIME type to file extension.
const QMap<QString, QString>& types();
const QString& pathPattern();

bool isValid(const QString& path);
// The public address of a stored picture; none for an absent or invalid path.
std::optional<QUrl> url(const std::optional<QString>& path, const QUrl& supabaseURL);
// "users/<user>/<id>.<ext>"; none for a MIME type without an extension.
std::optional<QString> newPath(const QString& userId, const QString& mime, const QUuid& id);
// A valid path in the user's own folder.
bool isOwn(const QString& path, const QString& userId);

} // namespace Pictures
