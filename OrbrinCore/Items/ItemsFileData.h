/*
 * Describes a file item: its links, its versions and the comment threads on it, some of them
 * pinned to a spot on the file. ItemsFileData holds versions and threads by value, and a thread in
 * turn holds its replies and an optional pin. The records name their members in `fields` without
 * the lenient flags that the database records use for their extras.
 */
#pragma once

#include "OrbrinCore/JSON/JSONCodec.h"
#include "OrbrinCore/JSON/RecordHash.h"

#include <QList>
#include <QString>

#include <optional>

struct ItemsFileVersion {
    int version = 0;
    QString name;
    QString mime;
    // 64 bits wide, because an int would overflow past 2147483647.
    qint64 size = 0;
    // Kept as the text received and not parsed into an Instant, so sorting by time needs a
    // conversion first.
    QString createdAt;
    std::optional<QString> authorName;
    std::optional<QString> url;
    std::optional<QString> downloadUrl;

    // The quoted names are the JSON keys: changing one changes the format, while renaming a member
    // only touches its pointer.
    template <class F>
    static void fields(F& f)
    {
        f("version", &ItemsFileVersion::version);
        f("name", &ItemsFileVersion::name);
        f("mime", &ItemsFileVersion::mime);
        f("size", &ItemsFileVersion::size);
        f("createdAt", &ItemsFileVersion::createdAt);
        f("authorName", &ItemsFileVersion::authorName);
        f("url", &ItemsFileVersion::url);
        f("downloadUrl", &ItemsFileVersion::downloadUrl);
    }
    bool operator==(const ItemsFileVersion&) const = default;
};
ORBRIN_RECORD_HASH(ItemsFileVersion)

// Where on the file a thread was placed; written without "page" when absent.
struct ItemsFilePin {
    double x = 0;
    double y = 0;
    // Optional instead of defaulting to 0, so that "no page" stays distinct from a page numbered
    // 0.
    std::optional<int> page;
    int version = 0;

    template <class F>
    static void fields(F& f)
    {
        f("x", &ItemsFilePin::x);
        f("y", &ItemsFilePin::y);
        f("page", &ItemsFilePin::page);
        f("version", &ItemsFilePin::version);
    }
    bool operator==(const ItemsFilePin&) const = default;
};
ORBRIN_RECORD_HASH(ItemsFilePin)

// A comment thread on a file. `answer` is the approval answer
// ("approved", "changes_requested", "rejected"), absent until given.
struct ItemsFileThread {
    // Carries none of the thread's state, such as pin, approval or resolution; that belongs to the
    // thread as a whole.
    struct Reply {
        QString id;
        QString body;
        std::optional<QString> authorId;
        std::optional<QString> authorName;
        QString createdAt;
        template <class F>
        static void fields(F& f)
        {
            f("id", &Reply::id);
            f("body", &Reply::body);
            f("authorId", &Reply::authorId);
            f("authorName", &Reply::authorName);
            f("createdAt", &Reply::createdAt);
        }
        bool operator==(const Reply&) const = default;
    };

    QString id;
    QString body;
    std::optional<QString> authorId;
    std::optional<QString> authorName;
    QString createdAt;
    bool internal = false;
    std::optional<ItemsFilePin> pin;
    // Nothing here ties this flag to `answer`: true with no answer means the approval is still
    // open. The answer is plain text, so code that branches on it also needs a path for an unknown
    // value.
    bool approval = false;
    std::optional<QString> answer;
    bool resolved = false;
    std::optional<QString> needsReplyFrom;
    // One level deep, since a Reply has no replies of its own.
    QList<Reply> replies;

    template <class F>
    static void fields(F& f)
    {
        f("id", &ItemsFileThread::id);
        f("body", &ItemsFileThread::body);
        f("authorId", &ItemsFileThread::authorId);
        f("authorName", &ItemsFileThread::authorName);
        f("createdAt", &ItemsFileThread::createdAt);
        f("internal", &ItemsFileThread::internal);
        f("pin", &ItemsFileThread::pin);
        f("approval", &ItemsFileThread::approval);
        f("answer", &ItemsFileThread::answer);
        f("resolved", &ItemsFileThread::resolved);
        f("needsReplyFrom", &ItemsFileThread::needsReplyFrom);
        f("replies", &ItemsFileThread::replies);
    }
    bool operator==(const ItemsFileThread&) const = default;
};
ORBRIN_RECORD_HASH(ItemsFileThread::Reply)
ORBRIN_RECORD_HASH(ItemsFileThread)

// The file part of an item page.
struct ItemsFileData {
    // These two links are stored apart from those in each version, and nothing here keeps them in
    // step. The struct has no operator==, so compare its members one by one.
    std::optional<QString> url;
    std::optional<QString> downloadUrl;
    QList<ItemsFileVersion> versions;
    QList<ItemsFileThread> threads;

    template <class F>
    static void fields(F& f)
    {
        f("url", &ItemsFileData::url);
        f("downloadUrl", &ItemsFileData::downloadUrl);
        f("versions", &ItemsFileData::versions);
        f("threads", &ItemsFileData::threads);
    }
};
