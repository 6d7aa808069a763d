#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The last good session-context answer of each user, one file per user, so
// that the account can be shown while the server cannot be reached.
class SessionContextCache {
public:
    explicit SessionContextCache(QString folder);

    // "Session" inside the application-support folder.
    static const SessionContextCache& shared();

    const QString& folder() const { return m_folder; }
    // "context-<stem>.json": the id lower-cased, only letters, numbers and "-" kept.
    QString filePath(const QString& userId) const;

    // Replaces the user's file whole; readable by the owner only. False when
    // the folder or the file cannot be written.
    bool write(const QString& userId, const QByteArray& answer) const;
    std::optional<QByteArray> read(const QString& userId) const;
    // A missing file or a failed removal is ignored.
    void remove(const QString& userId) const;

private:
    QString m_folder;
};
