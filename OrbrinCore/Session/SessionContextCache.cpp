/*
 * Keeps the raw bytes of a user's session-context answer in one file per user, inside a folder
 * fixed at construction. Writing, reading and removing all go through filePath, so ids that differ
 * only in case reach the same file. Nothing is held in memory, and the bytes are not checked here,
 * so a reader has to decode them itself.
 */
#include "OrbrinCore/Session/SessionContextCache.h"

#include "OrbrinCore/Config/OrbrinPaths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

SessionContextCache::SessionContextCache(QString folder) : m_folder(std::move(folder)) { }

const SessionContextCache& SessionContextCache::shared()
{
    static const SessionContextCache cache(QDir(OrbrinPaths::applicationSupport()).filePath(QStringLiteral("Session")));
    return cache;
}

QString SessionContextCache::filePath(const QString& userId) const
{
    // Dropping characters such as "/" and "." keeps the id from forming a path: "AB/../1-c" gives
    // "context-ab1-c.json".
    QString stem;
    for (const char32_t c : userId.toLower().toUcs4()) {
        if (c == U'-' || QChar::isLetterOrNumber(c))
            stem.append(QString::fromUcs4(&c, 1));
    }
    return QDir(m_folder).filePath(QStringLiteral("context-") + stem + QStringLiteral(".json"));
}

bool SessionContextCache::write(const QString& userId, const QByteArray& answer) const
{
    if (!QDir().mkpath(m_folder))
        return false;
    // The bytes go to a temporary file that replaces the old one at commit, so an early return
    // leaves the previous answer intact.
    QSaveFile file(filePath(userId));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(answer) != answer.size())
        return false;
    return file.commit();
}

std::optional<QByteArray> SessionContextCache::read(const QString& userId) const
{
    QFile file(filePath(userId));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void SessionContextCache::remove(const QString& userId) const
{
    QFile::remove(filePath(userId));
}
