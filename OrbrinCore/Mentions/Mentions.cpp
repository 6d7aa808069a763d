/*
 * Turns texts holding mention tokens into parts and back, and supports picking a person while
 * typing. split cuts a text along the token pattern, and plain and ids are built on its parts.
 * encode goes the other way: it finds typed names and writes tokens through token, whose cleaning
 * and length limit keep a name within what the pattern accepts. query and score serve the typing
 * stage, first extracting the unfinished mention and then ranking a name against it.
 */
#include "OrbrinCore/Mentions/Mentions.h"

#include "OrbrinCore/Base/Text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace Mentions {

namespace {

// Must agree with the {1,120} in the pattern; a longer name would give a token that split leaves
// as plain text.
constexpr qsizetype maxNameLength = 120;

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The first `count` code points.
QString leftCodePoints(const QString& text, qsizetype count)
{
    // A surrogate pair counts as one point but takes two units, so with count 1 a text that starts
    // with an emoji stored as a pair gives back both units.
    qsizetype units = 0;
    for (qsizetype points = 0; points < count && units < text.size(); ++points)
        units += (text[units].isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return text.left(units);
}

} // namespace

const QRegularExpression* pattern()
{
    static const QRegularExpression* compiled = [] {
        // The expression is static, so the returned pointer stays valid between calls and callers
        // do not own it.
        static const QRegularExpression expression(QStringLiteral(
            R"(@\[([^\]\[\n]{1,120})\]\(([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\))"));
        return expression.isValid() ? &expression : nullptr;
    }();
    return compiled;
}

QList<Part> split(const QString& text)
{
    const QRegularExpression* re = pattern();
    // A text without "@[" cannot hold a token, so the regular expression is skipped. With no
    // usable pattern the whole text becomes one plain part.
    if (!text.contains(QLatin1String("@[")) || !re) {
        if (text.isEmpty())
            return {};
        return {Part::plainText(text)};
    }
    QList<Part> parts;
    qsizetype position = 0;
    auto it = re->globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Skips the empty run before a token at the start of the text or directly after another
        // token.
        if (match.capturedStart() > position)
            parts.push_back(Part::plainText(text.mid(position, match.capturedStart() - position)));
        parts.push_back(Part::mention(match.captured(2), match.captured(1)));
        position = match.capturedEnd();
    }
    if (position < text.size())
        parts.push_back(Part::plainText(text.mid(position)));
    return parts;
}

QString plain(const QString& text)
{
    if (!text.contains(QLatin1String("@[")))
        return text;
    QString out;
    for (const Part& part : split(text))
        out += part.kind == Part::Kind::text ? part.text : QLatin1Char('@') + part.name;
    return out;
}

QList<QString> ids(const QString& text)
{
    QList<QString> out;
    QSet<QString> seen;
    for (const Part& part : split(text))
        if (part.kind == Part::Kind::mention && !seen.contains(part.id)) {
            seen.insert(part.id);
            out.push_back(part.id);
        }
    return out;
}

QString token(const QString& id, const std::optional<QString>& name, const QString& fallback)
{
    QString cleaned = name.value_or(QString());
    // Brackets and line breaks would end the name early in the pattern, so they become spaces. A
    // name of "[]" turns into two spaces, trims to nothing and gives way to the fallback, which is
    // inserted as it stands.
    cleaned.replace(QLatin1Char('['), QLatin1Char(' '));
    cleaned.replace(QLatin1Char(']'), QLatin1Char(' '));
    cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Trimming comes before cutting, so leading blanks do not use up the limit.
    cleaned = leftCodePoints(trimSpacesAndTabs(cleaned), maxNameLength);
    if (cleaned.isEmpty())
        cleaned = fallback;
    // The pattern matches lower-case hex digits in the id and no upper-case ones.
    return QStringLiteral("@[") + cleaned + QStringLiteral("](") + id.toLower() + QLatin1Char(')');
}

QString encode(const QString& text, const QList<Person>& people)
{
    struct Named {
        QString name;
        QList<QString> ids;
    };
    QList<Named> names;
    for (const Person& person : people) {
        if (person.name.isEmpty())
            continue;
        auto it = std::find_if(names.begin(), names.end(), [&](const Named& n) { return n.name == person.name; });
        if (it == names.end()) {
            names.push_back({person.name, {person.id}});
        } else if (!it->ids.contains(person.id)) {
            it->ids.push_back(person.id);
        }
    }
    // Longer names go first, so "@Ann Lee" is taken as a whole before "@Ann" could claim its
    // start. The stable sort keeps the order of people among names of equal length.
    std::stable_sort(names.begin(), names.end(),
                     [](const Named& a, const Named& b) { return a.name.size() > b.name.size(); });

    QString current = text;
    for (const Named& named : names) {
        const QString needle = QLatin1Char('@') + named.name;
        if (!current.contains(needle))
            continue;
        QString rebuilt;
        qsizetype position = 0;
        qsizetype replaced = 0;
        for (qsizetype at = current.indexOf(needle); at >= 0; at = current.indexOf(needle, position)) {
            rebuilt += current.mid(position, at - position);
            const qsizetype after = at + needle.size();
            // Leaves alone an "@" right after "[", as in a token whose name itself begins with
            // "@".
            const bool insideToken = at > 0 && current[at - 1] == QLatin1Char('[');
            // "@Ann" must not match the start of "@Anna".
            const bool longerWord = after < current.size() && current[after].isLetterOrNumber();
            if (insideToken || longerWord) {
                rebuilt += needle;
            } else {
                // People sharing a name are used in list order, and the last one repeats: with ids
                // a and b, three typed "@Sam" become a, b, b.
                const qsizetype k = std::min(replaced, named.ids.size() - 1);
                rebuilt += token(named.ids[k], named.name, QStringLiteral("?"));
                ++replaced;
            }
            position = after;
        }
        rebuilt += current.mid(position);
        current = rebuilt;
    }
    return current;
}

std::optional<QString> query(const QString& atEndOf)
{
    const qsizetype at = atEndOf.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return std::nullopt;
    if (at > 0) {
        // An "@" in the middle of a word, as in a mail address, does not start a mention.
        const QChar before = atEndOf[at - 1];
        static const QString openers = QStringLiteral("([{\"'");
        if (!before.isSpace() && !openers.contains(before))
            return std::nullopt;
    }
    const QString typed = atEndOf.mid(at + 1);
    // Allows at most two words, so a first and last name can be typed. A lone "@" passes and
    // yields an empty string, which is distinct from none.
    if (typed.size() > 30 || typed.contains(QLatin1Char('\n')) || typed.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() > 2
        || typed.startsWith(QLatin1Char(' ')))
        return std::nullopt;
    return typed;
}

QString fold(const QString& text)
{
    return Text::folded(text);
}

std::optional<double> score(const QString& typed, const QString& name)
{
    // Trimming lets "ann " still match while the next word is being typed.
    const QString q = fold(trimSpacesAndTabs(typed));
    const QString n = fold(name);
    if (q.isEmpty())
        return 1.0;
    // For the folded name "ann lee", "ann" scores 99.93, "lee" 79.93 and "nn" 59.9. "al" matches
    // as scattered letters with three skipped characters in between, giving 39.7.
    const double length = static_cast<double>(n.size());
    if (n.startsWith(q))
        return 100.0 - length / 100.0;
    const auto words = n.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& word : words)
        if (word.startsWith(q))
            return 80.0 - length / 100.0;
    if (const qsizetype at = n.indexOf(q); at >= 0)
        return 60.0 - static_cast<double>(at) / 10.0;
    qsizetype matched = 0;
    int gaps = 0;
    for (const QChar c : n) {
        if (c == q[matched]) {
            if (++matched == q.size())
                return 40.0 - gaps / 10.0;
        } else if (matched > 0) {
            ++gaps;
        }
    }
    return std::nullopt;
}

} // namespace Mentions
