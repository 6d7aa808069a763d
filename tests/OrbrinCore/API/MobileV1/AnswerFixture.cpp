/*
 * Loads recorded JSON answers and edits single values in them by path. A path is split into object
 * keys and array indexes, then followed recursively, and the changed containers are rebuilt on the
 * way back up. The caller's root stays as it was, so one fixture can serve many cases. Wrong paths
 * in an edit are reported as test failures, not exceptions.
 */
#include "tests/OrbrinCore/API/MobileV1/AnswerFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <variant>
#include <vector>

namespace AnswerFixture {

namespace {

using Step = std::variant<QString, qsizetype>;

std::vector<Step> steps(const QString& path)
{
    // Group 1 is a key, group 2 the digits of an index; dots only separate. "companies[0].status"
    // becomes "companies", 0, "status".
    static const QRegularExpression part(QStringLiteral(R"(([^.\[\]]+)|\[(\d+)\])"));
    std::vector<Step> out;
    for (auto it = part.globalMatch(path); it.hasNext();) {
        const auto match = it.next();
        if (match.hasCaptured(1))
            out.emplace_back(match.captured(1));
        else
            out.emplace_back(match.captured(2).toLongLong());
    }
    return out;
}

// Needs depth < path.size(), which holds because it recurses only when the current step is not the
// last. On a bad path it records a failure and returns the node unchanged, so the test goes on but
// ends as failed.
QJsonValue change(const QJsonValue& node, const std::vector<Step>& path, size_t depth, const std::optional<QJsonValue>& value)
{
    const Step& step = path[depth];
    const bool last = depth + 1 == path.size();
    if (const QString* key = std::get_if<QString>(&step)) {
        // A new key may be added; any other step needs an existing value.
        if (!node.isObject() || (!node.toObject().contains(*key) && !(last && value))) {
            ADD_FAILURE() << "no key " << key->toStdString();
            return node;
        }
        // Qt's JSON containers are values, so this edits a copy; the changed child has to be
        // inserted back or the edit would be lost.
        QJsonObject object = node.toObject();
        if (!last)
            object.insert(*key, change(object.value(*key), path, depth + 1, value));
        else if (value)
            object.insert(*key, *value);
        else
            object.remove(*key);
        return object;
    }
    const qsizetype index = std::get<qsizetype>(step);
    // An index equal to the size is refused as well, so an array can't be extended this way,
    // unlike an object.
    if (!node.isArray() || index >= node.toArray().size()) {
        ADD_FAILURE() << "no element " << index;
        return node;
    }
    QJsonArray array = node.toArray();
    if (!last)
        array.replace(index, change(array.at(index), path, depth + 1, value));
    else if (value)
        array.replace(index, *value);
    else
        array.removeAt(index);
    return array;
}

} // namespace

QByteArray loadText(const char* name)
{
    // The fixture directory is a string literal macro set by the build, joined to "/api/" at
    // compile time.
    QFile file(QStringLiteral(ORBRIN_TEST_FIXTURES "/api/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name;
        return {};
    }
    return file.readAll();
}

QJsonValue load(const char* name)
{
    return JSONCodec::parse(loadText(name));
}

QJsonValue mutate(const QJsonValue& root, const QString& path, const std::optional<QJsonValue>& value)
{
    const auto parts = steps(path);
    // An empty path means the root itself: it is replaced by the value, or becomes null when there
    // is none.
    if (parts.empty())
        return value.value_or(QJsonValue());
    return change(root, parts, 0, value);
}

// Unlike mutate, a path that leads nowhere does not fail the test; Qt's lookups give an undefined
// value, which then carries through the remaining steps.
QJsonValue at(const QJsonValue& root, const QString& path)
{
    QJsonValue node = root;
    for (const Step& step : steps(path)) {
        if (const QString* key = std::get_if<QString>(&step))
            node = node.toObject().value(*key);
        else
            node = node.toArray().at(std::get<qsizetype>(step));
    }
    return node;
}

QJsonValue json(const char* text)
{
    return JSONCodec::parse(QByteArray(text));
}

} // namespace AnswerFixture
