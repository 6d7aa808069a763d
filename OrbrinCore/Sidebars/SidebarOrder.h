#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// List operations behind reordering sidebar rows: saved orders of ids, and
// neighbour keys for lists ordered by position keys. Nothing here throws; an
// operation that cannot apply returns its input or nothing.
namespace SidebarOrder {

struct KeyedEntry {
    QString id;
    QString key;
    bool operator==(const KeyedEntry&) const = default;
};

using KeyPair = std::pair<std::optional<QString>, std::optional<QString>>;

// `ids` in the saved order, ids the order lacks after them in their order.
QStringList ordered(const QStringList& ids, const QStringList& order);
// `order`, then the ids of `ids` it lacks.
QStringList merged(const QStringList& order, const QStringList& ids);
// `id` moved before (or after) `target`.
QStringList move(const QStringList& ids, const QString& id, const QString& target, bool after);
// `id` swapped with the element `offset` places away.
QStringList shift(const QStringList& ids, const QString& id, int offset);
// The keys around the slot before (or after) `target`; the end when absent.
KeyPair neighbourKeys(const QList<KeyedEntry>& entries, const QString& target, bool after);
// The keys around the slot `offset` places away from `id`.
std::optional<KeyPair> shiftKeys(const QList<KeyedEntry>& entries, const QString& id, int offset);
// `count` ascending keys from "a0".
QStringList freshKeys(int count);

} // namespace SidebarOrder
