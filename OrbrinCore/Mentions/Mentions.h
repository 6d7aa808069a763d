#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

class QRegularExpression;

// Mention tokens inside message and comment texts: "@[" name "](" user id
// in lower case ")". Everything else in a text is plain.
namespace Mentions {

struct Part {
    enum class Kind { text, mention };
    Kind kind = Kind::text;
    // The plain run, for a text part.
    QString text;
    // For a mention part.
    QString id;
    QString name;

    static Part plainText(QString run) { return {Kind::text, std::move(run), {}, {}}; }
    static Part mention(QString userId, QString displayName)
    {
        return {Kind::mention, {}, std::move(userId), std::move(displayName)};
    }
    bool operator==(const Part&) const = default;
};

inline size_t qHash(const Part& p, size_t seed = 0)
{
    return qHashMulti(seed, static_cast<int>(p.kind), p.text, p.id, p.name);
}

struct Person {
    QString id;
    QString name;
};

// The compiled token pattern, shared; none if it cannot be compiled.
const QRegularExpression* pattern();

// Plain runs and mentions in order; no plain part is empty.
QList<Part> split(const QString& text);
// The text with every token written "@" and the name.
QString plain(const QString& text);
// The mentioned ids in order of first appearance, each once.
QList<QString> ids(const QString& text);
QString token(const QString& id, const std::optional<QString>& name, const QString& fallback);
// Each typed "@" and a picked name becomes that person's token.
QString encode(const QString& text, const QList<Person>& people);
// The mention being typed at the end of a composer text.
std::optional<QString> query(const QString& atEndOf);
QString fold(const QString& text);
// How well a name matches what was typed, higher is better; none for no match.
std::optional<double> score(const QString& query, const QString& name);

} // namespace Mentions
