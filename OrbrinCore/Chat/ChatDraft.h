#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/OrbrinException.h"
#include "OrbrinCore/Chat/ChatAttachment.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// A file picked for sending, copied into a folder of its own inside
// `ChatDraft::folder()`; the folder is named after the draft's id.
struct ChatDraft {
    class Error : public OrbrinException {
    public:
        using OrbrinException::OrbrinException;
    };

    QString id;
    // The name as picked, shown to people.
    QString name;
    QString mime;
    qint64 size = 0;
    std::optional<int> width;
    std::optional<int> height;
    QUrl fileURL;

    // "ChatDrafts" inside the temporary folder.
    static QUrl folder();

    // Fail with ChatDraft::Error when the folder or the file cannot be written.
    static ChatDraft fromData(const QByteArray& bytes, const QString& name, const QString& mime,
                              std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);
    static ChatDraft copyingFile(const QUrl& source, const std::optional<QString>& name, const QString& mime,
                                 std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);

    // The draft as the attachment of a message still being sent.
    ChatAttachment attachment() const;
    // Removes the draft's folder; fails with ChatDraft::Error.
    void discard() const;

    bool operator==(const ChatDraft&) const = default;
};

inline size_t qHash(const ChatDraft& d, size_t seed = 0)
{
    return Hashing::values(seed, d.id, d.name, d.mime, d.size, d.width, d.height, d.fileURL);
}
