#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

// A place of the workspace named by an outside address: a task, an item of a
// space, a space, the chat, the inbox or an invitation.
struct DeepLink {
    struct Task {
        QString spaceSlug;
        qint64 seq = 0;
        std::optional<QString> org;
        bool operator==(const Task&) const = default;
    };
    struct Item {
        QString spaceSlug;
        QString itemId;
        std::optional<QString> org;
        bool operator==(const Item&) const = default;
    };
    struct Space {
        QString spaceSlug;
        std::optional<QString> org;
        bool operator==(const Space&) const = default;
    };
    struct Chat {
        std::optional<QString> orgSlug;
        std::optional<QString> channelId;
        bool operator==(const Chat&) const = default;
    };
    struct Inbox {
        std::optional<QString> orgSlug;
        bool operator==(const Inbox&) const = default;
    };
    struct Invite {
        QString token;
        bool operator==(const Invite&) const = default;
    };

    std::variant<Task, Item, Space, Chat, Inbox, Invite> value;

    bool operator==(const DeepLink&) const = default;

    // A web address, or an address on the application's scheme whose host
    // reads as the first path segment.
    static std::optional<DeepLink> fromURL(const QUrl& url);
    // A path as notifications carry it, with an optional organisation slug.
    static std::optional<DeepLink> fromPath(const QString& path, const std::optional<QString>& org);
    // The matcher both entry points end in.
    static std::optional<DeepLink> parse(QStringList segments, const std::optional<QString>& channel);

    // The organisation slug the link carries; none for an invitation.
    std::optional<QString> org() const;
};
