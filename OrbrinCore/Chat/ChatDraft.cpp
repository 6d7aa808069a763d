/*
 * Stores each picked file or byte buffer in a new folder under the temporary directory and
 * describes it as a draft. Both factories first get an id, folder and target path from `makeSlot`,
 * then write the file. The resulting `fileURL` is what `attachment` hands on and what `discard`
 * uses to find the folder.
 */
#include "OrbrinCore/Chat/ChatDraft.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

namespace {

struct Slot {
    QString id;
    QString folder;
    QString file;
};

// Creates the folder but no file; the caller fills `file`.
Slot makeSlot(const QString& name)
{
    Slot slot;
    slot.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    slot.folder = QDir(ChatDraft::folder().toLocalFile()).filePath(slot.id);
    if (!QDir().mkpath(slot.folder))
        throw ChatDraft::Error(QStringLiteral("Could not create the draft folder %1.").arg(slot.folder));
    // Slashes and colons can act as path separators, so "a/b:c.txt" is stored as "a-b-c.txt". The
    // draft still shows the name as picked.
    QString local = name;
    local.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    // A name of dots alone would leave the draft's folder.
    if (local.isEmpty() || local == QLatin1String(".") || local == QLatin1String(".."))
        local = QStringLiteral("file");
    slot.file = QDir(slot.folder).filePath(local);
    return slot;
}

} // namespace

QUrl ChatDraft::folder()
{
    return QUrl::fromLocalFile(QDir(QDir::tempPath()).filePath(QStringLiteral("ChatDrafts")));
}

ChatDraft ChatDraft::fromData(const QByteArray& bytes, const QString& name, const QString& mime,
                              std::optional<int> width, std::optional<int> height)
{
    const Slot slot = makeSlot(name);
    QSaveFile file(slot.file);
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial file
    // under the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Could not write the draft file: %1").arg(file.errorString()));
    return {slot.id, name, mime, bytes.size(), width, height, QUrl::fromLocalFile(slot.file)};
}

ChatDraft ChatDraft::copyingFile(const QUrl& source, const std::optional<QString>& name, const QString& mime,
                                 std::optional<int> width, std::optional<int> height)
{
    const QString sourcePath = source.toLocalFile();
    const QString shown = name ? *name : QFileInfo(sourcePath).fileName();
    const Slot slot = makeSlot(shown);
    QFile in(sourcePath);
    // QFile::copy refuses to overwrite, which suits a target in a folder made for this draft
    // alone.
    if (!in.copy(slot.file))
        throw Error(QStringLiteral("Could not copy the file into the draft: %1").arg(in.errorString()));
    const QFileInfo copied(slot.file);
    // Measured on the copy, so the size matches the bytes in the draft even if the source changes
    // later.
    const qint64 size = copied.exists() ? copied.size() : 0;
    return {slot.id, shown, mime, size, width, height, QUrl::fromLocalFile(slot.file)};
}

ChatAttachment ChatDraft::attachment() const
{
    return {id, name, mime, size, width, height, std::nullopt, fileURL};
}

void ChatDraft::discard() const
{
    // The folder is taken from the file's path, not from the id, and goes with everything in it.
    // `fileURL` must therefore still point into the draft's own folder.
    QDir dir = QFileInfo(fileURL.toLocalFile()).dir();
    if (!dir.removeRecursively())
        throw Error(QStringLiteral("Could not remove the draft folder %1.").arg(dir.path()));
}
