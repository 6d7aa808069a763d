/*
 * Turns chat data into other forms: storage paths, file kinds, task titles and notes, and web
 * links. The functions work from their arguments alone and share no state; `storagePath` relies on
 * `safeFileName` for its last part.
 */
#include "OrbrinCore/Chat/ChatRules.h"

#include "OrbrinCore/Base/Text.h"

#include <QUrlQuery>

namespace ChatRules {

// The safe name holds no slash, so a file name cannot add a path level.
QString storagePath(const QString& orgId, const QString& conversationId, const QUuid& fileId, const QString& name)
{
    return orgId + QLatin1Char('/') + conversationId + QLatin1Char('/') + fileId.toString(QUuid::WithoutBraces).toLower()
         + QLatin1Char('-') + safeFileName(name);
}

QString safeFileName(const QString& name)
{
    // Decomposing splits an accented letter into its base and a combining mark, and the loop drops
    // the mark. "Résumé (1).pdf" becomes "Resume-1-.pdf".
    const QList<uint> scalars = name.normalized(QString::NormalizationForm_D).toUcs4();
    QString out;
    bool dashed = false;
    for (const uint c : scalars) {
        if (c >= 0x300 && c <= 0x36F)
            continue;
        const bool kept = c <= 127
            && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
                || c == '_');
        if (kept) {
            out.append(QChar(static_cast<char16_t>(c)));
            // Only replaced characters collapse into one dash. A dash already in the name is kept,
            // so "a -b" gives "a--b".
            dashed = false;
        } else if (!dashed) {
            out.append(QLatin1Char('-'));
            dashed = true;
        }
    }
    // Outer dashes go before the cut to 80, which keeps the tail and with it the extension. The
    // cut itself may leave a dash in front.
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && out[begin] == QLatin1Char('-'))
        ++begin;
    while (end > begin && out[end - 1] == QLatin1Char('-'))
        --end;
    // Only ASCII is left, one character per code unit.
    out = out.mid(begin, end - begin).right(80);
    return out.isEmpty() ? QStringLiteral("file") : out;
}

Kind kind(const std::optional<QString>& mime)
{
    if (!mime)
        return Kind::other;
    const QString m = mime->toLower();
    if (m.isEmpty())
        return Kind::other;
    if (m.startsWith(QLatin1String("image/")))
        return Kind::image;
    if (m.startsWith(QLatin1String("video/")))
        return Kind::video;
    if (m == QLatin1String("application/pdf") || m.startsWith(QLatin1String("text/")))
        return Kind::document;
    // Substrings catch the long office types that share no prefix. The image and video tests have
    // already run, so those prefixes win over a matching word.
    for (const char* word : {"document", "sheet", "presentation", "msword", "excel", "powerpoint"})
        if (m.contains(QLatin1String(word)))
            return Kind::document;
    return Kind::other;
}

QString taskTitle(const QString& text)
{
    for (const QString& piece : Text::lines(text)) {
        const QString line = Text::trimmed(piece);
        if (line.isEmpty())
            continue;
        if (Text::characterCount(line) <= 120)
            return line;
        // A longer line keeps at most 117 characters plus the ellipsis, 118 in all. Blanks at the
        // cut are removed first, so the ellipsis follows a word directly.
        QString head = Text::firstCharacters(line, 117);
        qsizetype end = head.size();
        while (end > 0 && Text::isWhiteSpace(head[end - 1].unicode()))
            --end;
        head.truncate(end);
        return head + QChar(0x2026);
    }
    return {};
}

QString taskNote(const QString& text, const std::optional<QString>& author, const QUrl& link)
{
    QStringList quoted;
    for (const QString& line : Text::lines(Text::trimmed(text)))
        quoted.push_back(QStringLiteral("> ") + line);
    // The empty part becomes the blank line that ends the quote, so the author and link stand
    // outside it.
    QStringList parts {quoted.join(QLatin1Char('\n')), QString()};
    if (author && !author->isEmpty())
        parts.push_back(QString(QChar(0x2014)) + QLatin1Char(' ') + *author);
    parts.push_back(link.toString(QUrl::FullyEncoded));
    return Text::firstCharacters(parts.join(QLatin1Char('\n')), 10000);
}

QUrl messageLink(const QUrl& base, const QString& orgSlug, const QString& conversationId,
                 const std::optional<QString>& messageId)
{
    QUrl url = base;
    QString path = url.path();
    // Base paths "/app" and "/app/" both lead to "/app/", then the slug and "/chat".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + orgSlug + QStringLiteral("/chat"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("c"), conversationId);
    if (messageId)
        query.addQueryItem(QStringLiteral("m"), *messageId);
    // Replaces a query the base already had.
    url.setQuery(query);
    return url;
}

} // namespace ChatRules
