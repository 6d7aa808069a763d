/*
 * Checks the rules for chat files and messages: sorting files by MIME type, cleaning names,
 * building storage paths and links, and turning a message into a task title and note. Drafts put
 * these rules to work on disk, each storing a cleaned copy in a folder of its own until it is
 * discarded. The last tests cover message text with mentions and the equality of messages in
 * different sending states.
 */
#include "OrbrinCore/Chat/ChatDraft.h"
#include "OrbrinCore/Chat/ChatMessage.h"
#include "OrbrinCore/Chat/ChatRules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using ChatRules::Kind;

TEST(ChatRules, KindByMimeType)
{
    struct Case {
        std::optional<QString> mime;
        Kind expected;
    };
    // Letter case is ignored, but the type must come without parameters: "application/pdf;
    // version=1.7" is no longer recognised as a document. A missing and an empty type both count
    // as other.
    const Case cases[] = {
        {std::nullopt, Kind::other},
        {QString(), Kind::other},
        {QStringLiteral("application/zip"), Kind::other},
        {QStringLiteral("IMAGE/PNG"), Kind::image},
        {QStringLiteral("video/mp4"), Kind::video},
        {QStringLiteral("application/pdf"), Kind::document},
        {QStringLiteral("text/plain"), Kind::document},
        {QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), Kind::document},
        {QStringLiteral("application/vnd.ms-excel"), Kind::document},
        {QStringLiteral("application/pdf; version=1.7"), Kind::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatRules::kind(c.mime), c.expected) << c.mime.value_or(QStringLiteral("<none>")).toStdString();
}

TEST(ChatRules, SafeFileNames)
{
    struct Case {
        QString name;
        QString expected;
    };
    // Accents are folded to plain letters and a run of spaces becomes one hyphen. Existing hyphens
    // are not merged with it, so "a - b" gives three. When nothing usable is left the name becomes
    // "file". Long names are cut to 80 characters with the extension kept: 76 + 4.
    const Case cases[] = {
        {QStringLiteral("P\u0159\u00edloha \u010d. 1.pdf"), QStringLiteral("Priloha-c.-1.pdf")},
        {QStringLiteral("///"), QStringLiteral("file")},
        {QStringLiteral("  report  .pdf"), QStringLiteral("report-.pdf")},
        {QStringLiteral("a - b"), QStringLiteral("a---b")},
        {QStringLiteral("\u65e5\u672c.txt"), QStringLiteral(".txt")},
        {QString(100, QLatin1Char('x')) + QStringLiteral(".pdf"), QString(76, QLatin1Char('x')) + QStringLiteral(".pdf")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatRules::safeFileName(c.name), c.expected) << c.name.toStdString();
}

TEST(ChatRules, StoragePathAndLimits)
{
    // The input is upper case and in braces, while the path must hold the id in lower case without
    // them.
    const QUuid id = QUuid::fromString(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));
    EXPECT_EQ(ChatRules::storagePath(QStringLiteral("o1"), QStringLiteral("c9"), id, QStringLiteral("Report.pdf")),
              QStringLiteral("o1/c9/0f8fad5b-d9cb-469f-a165-70867728950e-Report.pdf"));
    // The limit is 25 × 1,048,576 bytes, and a file of exactly that size is still allowed.
    EXPECT_TRUE(ChatRules::allowsFileSize(26'214'400));
    EXPECT_FALSE(ChatRules::allowsFileSize(26'214'401));
    EXPECT_EQ(ChatRules::bucket(), QStringLiteral("chat-files"));
}

TEST(ChatRules, TaskTitle)
{
    // The title is the first line with visible text, trimmed. If there is no such line, the result
    // is empty.
    EXPECT_EQ(ChatRules::taskTitle(QStringLiteral("\n\n  Buy milk  \nlater")), QStringLiteral("Buy milk"));
    EXPECT_EQ(ChatRules::taskTitle(QStringLiteral(" \n\t\n")), QString());
    const QString exact(120, QLatin1Char('a'));
    EXPECT_EQ(ChatRules::taskTitle(exact), exact);
    // This line has 115 + 2 + 5 = 122 characters, over the limit of 120. The cut leaves no spaces
    // before the ellipsis, so the result is 116 characters long.
    const QString longLine = QString(115, QLatin1Char('a')) + QStringLiteral("  bcdef");
    EXPECT_EQ(ChatRules::taskTitle(longLine), QString(115, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(ChatRules::taskTitle(QStringLiteral("one\r\ntwo")), QStringLiteral("one\r\ntwo"));
}

TEST(ChatRules, TaskNote)
{
    const QUrl link(QStringLiteral("https://app.example.com/acme/chat?c=c9"));
    EXPECT_EQ(ChatRules::taskNote(QStringLiteral("Hello\nWorld"), QStringLiteral("Eva"), link),
              QStringLiteral("> Hello\n> World\n\n\u2014 Eva\nhttps://app.example.com/acme/chat?c=c9"));
    // The body is trimmed before it is quoted, but the blank line inside keeps its "> " so that
    // the quote stays in one piece.
    EXPECT_EQ(ChatRules::taskNote(QStringLiteral(" a\n\nb "), std::nullopt, link),
              QStringLiteral("> a\n> \n> b\n\nhttps://app.example.com/acme/chat?c=c9"));
    // An empty author is treated like a missing one: the line with the dash is left out.
    EXPECT_EQ(ChatRules::taskNote(QString(), QString(), link), QStringLiteral("> \n\nhttps://app.example.com/acme/chat?c=c9"));
    // The limit of 10,000 characters applies to the finished note, so a very long body pushes the
    // link at the end out completely.
    const QString note = ChatRules::taskNote(QString(20000, QLatin1Char('x')), std::nullopt, link);
    EXPECT_EQ(note.size(), 10000);
    EXPECT_FALSE(note.contains(QStringLiteral("https")));
}

TEST(ChatRules, MessageLink)
{
    const QUrl base(QStringLiteral("https://app.example.com"));
    EXPECT_EQ(ChatRules::messageLink(base, QStringLiteral("acme"), QStringLiteral("c9"), QStringLiteral("m7")).toString(),
              QStringLiteral("https://app.example.com/acme/chat?c=c9&m=m7"));
    // A path in the base address is kept and its trailing slash is not doubled. Without a message
    // id the m parameter is left out.
    EXPECT_EQ(ChatRules::messageLink(QUrl(QStringLiteral("https://app.example.com/base/")), QStringLiteral("acme"),
                                     QStringLiteral("c9"))
                  .toString(),
              QStringLiteral("https://app.example.com/base/acme/chat?c=c9"));
}

TEST(ChatDraft, StoresACleanedLocalCopyInItsOwnFolder)
{
    // The draft keeps the given name for display, while the file on disk gets a cleaned one in
    // which the slash and the colon become hyphens.
    const ChatDraft draft = ChatDraft::fromData(QByteArrayLiteral("hello"), QStringLiteral("a/b:c.txt"),
                                                QStringLiteral("text/plain"), 10, 20);
    EXPECT_EQ(draft.name, QStringLiteral("a/b:c.txt"));
    EXPECT_EQ(draft.size, 5);
    const QFileInfo file(draft.fileURL.toLocalFile());
    EXPECT_EQ(file.fileName(), QStringLiteral("a-b-c.txt"));
    // The file lies in a folder named after the draft's id, directly under the shared drafts
    // folder, so drafts with equal file names can't overwrite each other.
    EXPECT_EQ(file.dir().dirName(), draft.id);
    EXPECT_EQ(QFileInfo(file.dir().path()).dir().path(), ChatDraft::folder().toLocalFile());
    EXPECT_EQ(draft.id, draft.id.toLower());

    const ChatAttachment shown = draft.attachment();
    EXPECT_EQ(shown.id, draft.id);
    // A draft's attachment has no storage path, only a local address, so code that shows
    // attachments must cope with either.
    EXPECT_FALSE(shown.path);
    EXPECT_EQ(shown.url, draft.fileURL);
    EXPECT_EQ(shown.kind(), ChatRules::Kind::document);

    // Discarding removes the draft's whole folder, not just the file, so the stored address is
    // unusable afterwards.
    draft.discard();
    EXPECT_FALSE(file.dir().exists());
}

TEST(ChatDraft, CopiesAFileAndKeepsDotNamesInsideItsFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("photo.jpg"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1234, 'x'));
    // Closing writes out the buffered bytes. Without it the copy could come out shorter than the
    // 1234 bytes expected below.
    f.close();
    const ChatDraft draft = ChatDraft::copyingFile(QUrl::fromLocalFile(source), std::nullopt, QStringLiteral("image/jpeg"));
    EXPECT_EQ(draft.name, QStringLiteral("photo.jpg"));
    EXPECT_EQ(draft.size, 1234);
    EXPECT_TRUE(draft.attachment().isImage());
    draft.discard();

    EXPECT_THROW(ChatDraft::copyingFile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing"))), std::nullopt,
                                        QString()),
                 ChatDraft::Error);

    // As a file name ".." would point to the parent folder, so it is replaced by "file" and the
    // draft stays inside its own folder.
    const ChatDraft dots = ChatDraft::fromData(QByteArrayLiteral("x"), QStringLiteral(".."), QString());
    EXPECT_EQ(QFileInfo(dots.fileURL.toLocalFile()).fileName(), QStringLiteral("file"));
    dots.discard();
}

TEST(ChatMessage, PlainBodyWritesMentionsOut)
{
    ChatMessage m;
    // A mention is stored as "@[name](id)" and shown as "@name". Text that lacks the full form,
    // such as a link without the @ or an unclosed bracket, must come through unchanged.
    m.body = QStringLiteral("Hi @[Eva Nov\u00e1](0f8fad5b-d9cb-469f-a165-70867728950e) and "
                            "@[Jan](7c9e6679-7425-40de-944b-e07fc1f90ae7)!");
    EXPECT_EQ(m.plainBody(), QStringLiteral("Hi @Eva Nov\u00e1 and @Jan!"));
    m.body = QStringLiteral("mail me @ home [x](y)");
    EXPECT_EQ(m.plainBody(), m.body);
    m.body = QStringLiteral("@[broken");
    EXPECT_EQ(m.plainBody(), m.body);
}

TEST(ChatMessage, EqualityCoversSendingState)
{
    ChatMessage a;
    a.id = QStringLiteral("m1");
    ChatMessage b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.pending = true;
    EXPECT_NE(a, b);
    // Resetting the copy clears pending, so the next comparison depends on failed alone.
    b = a;
    b.failed = true;
    EXPECT_NE(a, b);
    EXPECT_NE((ReactionSummary {Reaction::laugh, 2, true}), (ReactionSummary {Reaction::laugh, 2, false}));
    EXPECT_EQ(EnumText::from<Reaction>(u"thumbs_up"), Reaction::thumbsUp);
    EXPECT_FALSE(EnumText::from<Reaction>(u"thumbsUp"));
}
