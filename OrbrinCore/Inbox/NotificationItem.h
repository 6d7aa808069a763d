#pragma once

#include "OrbrinCore/Base/Hashing.h"
#include "OrbrinCore/Base/Instant.h"
#include "OrbrinCore/Inbox/InboxTarget.h"
#include "OrbrinCore/Inbox/PersonGender.h"

#include <QString>

#include <optional>
#include <utility>

// One inbox notification, identified by `id`.
struct NotificationItem {
    // The task whose comment thread receives an answer typed in the inbox.
    struct ReplyTarget {
        QString taskId;
        QString orgId;
        QString workspaceId;
        bool isInternal = false;
        bool operator==(const ReplyTarget&) const = default;
    };

    QString id;
    QString orgId;
    std::optional<QString> workspaceId;
    QString kind;
    QString title;
    std::optional<QString> body;
    // The subject's web path; for a task "w/<space slug>/t/<number>".
    QString path;
    Instant createdAt;
    bool read = false;
    std::optional<Instant> snoozedUntil;
    std::optional<QString> actorName;
    std::optional<QString> actorColor;
    std::optional<QString> spaceName;
    std::optional<ReplyTarget> replyTask;
    QString verb;
    bool said = false;
    PersonGender actorGender = PersonGender::other;
    std::optional<QString> actorDative;
    std::optional<QString> actorVocative;
    std::optional<InboxTarget> target;

    NotificationItem() = default;
    // A notification without its own verb takes its kind as the verb.
    NotificationItem(QString id, QString orgId, std::optional<QString> workspaceId, QString kind, QString title,
                     std::optional<QString> body, QString path, Instant createdAt, bool read,
                     std::optional<Instant> snoozedUntil, std::optional<QString> actorName,
                     std::optional<QString> actorColor, std::optional<QString> spaceName,
                     std::optional<ReplyTarget> replyTask, std::optional<QString> verb, bool said,
                     PersonGender actorGender, std::optional<QString> actorDative, std::optional<QString> actorVocative,
                     std::optional<InboxTarget> target);

    QString iconName() const;
    // Hidden until a time strictly later than `now`.
    bool isSnoozed(Instant now) const { return snoozedUntil && *snoozedUntil > now; }
    // The space slug and number of the task the notification is about.
    std::optional<std::pair<QString, int>> taskReference() const;

    bool operator==(const NotificationItem&) const = default;
};

inline size_t qHash(const NotificationItem::ReplyTarget& r, size_t seed = 0)
{
    return Hashing::values(seed, r.taskId, r.orgId, r.workspaceId, r.isInternal);
}

size_t qHash(const NotificationItem& n, size_t seed = 0);
