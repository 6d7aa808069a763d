/*
 * Reorders lists of ids and finds or makes the position keys that go with a new place. The id
 * functions return whole lists, while neighbourKeys() and shiftKeys() return the two keys a new
 * one must fit between, with an empty side meaning an open end. Both key functions expect entries
 * already sorted by key, as they look only at list places.
 */
#include "OrbrinCore/Sidebars/SidebarOrder.h"

#include "OrbrinCore/Identity/FractionalIndex.h"

#include <QHash>

#include <algorithm>

namespace SidebarOrder {

QStringList ordered(const QStringList& ids, const QStringList& order)
{
    // If the saved order repeats an id, its first place counts.
    QHash<QString, qsizetype> position;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (!position.contains(order[i]))
            position.insert(order[i], i);
    QStringList placed;
    QStringList fresh;
    // Ids the order lacks are kept apart, because position.value() would give them 0 and sort them
    // to the front.
    for (const QString& id : ids)
        (position.contains(id) ? placed : fresh).append(id);
    std::stable_sort(placed.begin(), placed.end(),
                     [&](const QString& a, const QString& b) { return position.value(a) < position.value(b); });
    return placed + fresh;
}

QStringList merged(const QStringList& order, const QStringList& ids)
{
    QStringList out = order;
    for (const QString& id : ids)
        if (!order.contains(id))
            out.append(id);
    return out;
}

QStringList move(const QStringList& ids, const QString& id, const QString& target, bool after)
{
    if (id == target || !ids.contains(id))
        return ids;
    QStringList rest = ids;
    rest.removeAll(id);
    // Looked up after the removal, so the index fits the shortened list. Moving a after c in [a,
    // b, c] finds c at 1 in [b, c] and inserts at 2, giving [b, c, a].
    const qsizetype j = rest.indexOf(target);
    if (j < 0)
        return ids;
    rest.insert(after ? j + 1 : j, id);
    return rest;
}

QStringList shift(const QStringList& ids, const QString& id, int offset)
{
    const qsizetype i = ids.indexOf(id);
    if (i < 0 || offset == 0)
        return ids;
    const qsizetype t = i + offset;
    // A shift past either end changes nothing; it is not cut to the nearest place.
    if (t < 0 || t >= ids.size())
        return ids;
    QStringList out = ids;
    // Swaps the two ends only: shifting a by 2 in [a, b, c] gives [c, b, a], not [b, c, a].
    out.swapItemsAt(i, t);
    return out;
}

KeyPair neighbourKeys(const QList<KeyedEntry>& entries, const QString& target, bool after)
{
    if (entries.isEmpty())
        return {};
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const KeyedEntry& e) { return e.id == target; });
    // An unknown target means appending: the last key on the left and an open end on the right.
    if (found == entries.end())
        return {entries.back().key, std::nullopt};
    const qsizetype i = found - entries.begin();
    if (after) {
        std::optional<QString> next;
        if (i + 1 < entries.size())
            next = entries[i + 1].key;
        return {entries[i].key, next};
    }
    std::optional<QString> previous;
    if (i > 0)
        previous = entries[i - 1].key;
    return {previous, entries[i].key};
}

std::optional<KeyPair> shiftKeys(const QList<KeyedEntry>& entries, const QString& id, int offset)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const KeyedEntry& e) { return e.id == id; });
    if (found == entries.end())
        return std::nullopt;
    const qsizetype i = found - entries.begin();
    // Without the entry itself, the slot at `t` lies between rest[t - 1] and rest[t]. Shifting a
    // by 1 in [a, b, c] leaves [b, c] with t = 1, so the new key goes between those of b and c.
    QList<KeyedEntry> rest;
    for (const KeyedEntry& e : entries)
        if (e.id != id)
            rest.append(e);
    const qsizetype t = i + offset;
    // t may equal rest.size(), which is the slot after the last entry.
    if (offset == 0 || t < 0 || t > rest.size())
        return std::nullopt;
    KeyPair pair;
    if (t > 0)
        pair.first = rest[t - 1].key;
    if (t < rest.size())
        pair.second = rest[t].key;
    return pair;
}

QStringList freshKeys(int count)
{
    QStringList keys;
    if (count < 1)
        return keys;
    keys.append(QString::fromLatin1(FractionalIndex::firstKey));
    while (keys.size() < count) {
        // This refers into the list, so it must not be used after the append below, which may move
        // the elements.
        const QString& previous = keys.back();
        QString next;
        try {
            FractionalIndex::validate(previous);
            const int length = FractionalIndex::integerLength(previous.front());
            const QString integer = previous.left(length);
            // Steps the integer part and drops any fraction. When the integer part cannot go
            // higher, it stays and the fraction grows instead.
            if (auto incremented = FractionalIndex::incrementInteger(integer))
                next = *incremented;
            else
                next = integer + FractionalIndex::midpointAfter(previous.mid(length));
        } catch (const FractionalIndex::Problem&) {
            // Keeps the exception inside and still yields a key, so the list reaches `count`. With
            // 3 keys made so far this gives "a3".
            next = QLatin1Char('a') + QString::number(keys.size());
        }
        keys.append(next);
    }
    return keys;
}

} // namespace SidebarOrder
