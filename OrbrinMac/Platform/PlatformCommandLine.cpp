/*
 * Turns a launch's arguments into a list of requests, and free text into a task's title and
 * details. `parse` walks the arguments once, letting an option consume the one after it, and
 * passes the text of `--new-task` to `parseTask`. Requests keep their order, and only the first
 * unreadable argument is remembered.
 */
#include "OrbrinMac/Platform/PlatformCommandLine.h"

#include <QTextBoundaryFinder>

namespace PlatformServices {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

bool isSpace(QChar c)
{
    // `QChar::isSpace` is also true for characters such as the newline, so line breaks are
    // excluded here. That lets a title be trimmed separately from the breaks that end it.
    return !isLineBreak(c) && c.isSpace();
}

QString trimmed(const QString& text, bool (*drop)(QChar))
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

bool isSpaceOrLineBreak(QChar c)
{
    return c.isSpace() || isLineBreak(c);
}

// The first `count` user-perceived characters, or none when the text is not longer.
std::optional<QString> prefixIfLonger(const QString& text, int count)
{
    // Counting grapheme boundaries instead of code units keeps an emoji or a letter with combining
    // marks whole. The cut is noted at the limit but used only if one more character follows, so
    // exactly 200 characters count as not longer.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() != -1) {
        ++seen;
        if (seen == count)
            cut = finder.position();
        if (seen > count)
            return text.left(cut);
    }
    return std::nullopt;
}

constexpr int titleLimit = 200;

} // namespace

// "Buy milk\r\n two litres" breaks at index 8, the pair \r\n is skipped as one break, and the rest
// from index 10 is trimmed. The result is the title "Buy milk" and the details "two litres".
std::optional<Task> parseTask(const QString& text)
{
    const QString whole = trimmed(text, isSpaceOrLineBreak);
    if (whole.isEmpty())
        return std::nullopt;
    qsizetype lineEnd = 0;
    while (lineEnd < whole.size() && !isLineBreak(whole[lineEnd]))
        ++lineEnd;
    const QString first = whole.left(lineEnd);
    qsizetype restStart = lineEnd;
    if (restStart < whole.size()) {
        if (whole[restStart] == u'\r' && restStart + 1 < whole.size() && whole[restStart + 1] == u'\n')
            restStart += 2;
        else
            restStart += 1;
    }
    Task task {trimmed(first, isSpace), trimmed(whole.mid(restStart), isSpaceOrLineBreak)};
    if (const auto prefix = prefixIfLonger(task.title, titleLimit)) {
        task.title = trimmed(*prefix, isSpace) + QChar(0x2026);
        // A shortened title would lose its ending, so the details take the entire text, first line
        // included.
        task.details = whole;
    }
    return task;
}

} // namespace PlatformServices

namespace PlatformCommandLine {

Parsed parse(const QStringList& arguments)
{
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--new-task")) {
            // The next argument is taken as the text even if it begins with a dash. Missing or
            // blank text still gives a request, with an empty title and empty details.
            const QString text = i + 1 < arguments.size() ? arguments[++i] : QString();
            const auto task = PlatformServices::parseTask(text).value_or(PlatformServices::Task {});
            parsed.requests.append(PlatformAction::newTask(task.title, task.details));
        } else if (argument == QLatin1String("--open") && i + 1 < arguments.size()) {
            // An unknown page is consumed and recorded as the error. An `--open` in last place has
            // no page to consume, so it falls to the final branch and is itself recorded.
            const QString page = arguments[++i];
            using P = PlatformAction::Page;
            if (page == QLatin1String("inbox"))
                parsed.requests.append(PlatformAction::page(P::inbox));
            else if (page == QLatin1String("tasks"))
                parsed.requests.append(PlatformAction::page(P::tasks));
            else if (page == QLatin1String("time"))
                parsed.requests.append(PlatformAction::page(P::time));
            else if (page == QLatin1String("search"))
                parsed.requests.append(PlatformAction::page(P::search));
            else if (!parsed.error)
                parsed.error = page;
        } else {
            const QUrl url(argument, QUrl::StrictMode);
            // A scheme is required, so a bare word such as "inbox" is an error and not a relative
            // address.
            if (!argument.startsWith(QLatin1Char('-')) && url.isValid() && !url.scheme().isEmpty())
                parsed.requests.append(url);
            else if (!parsed.error)
                parsed.error = argument;
        }
    }
    return parsed;
}

} // namespace PlatformCommandLine
