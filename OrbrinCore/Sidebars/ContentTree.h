#pragma once

#include "OrbrinCore/Sidebars/SidebarDragPayload.h"
#include "OrbrinCore/Spaces/SpacesSpacePage.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

// The order and shape of a space's content tree: folders first, then stored
// order keys, then titles in file-browser order; plus the plans that a drop or
// a move up/down turns into.
namespace ContentTree {

using Item = SpacesOverview::Item;
// Item id to stored order key.
using Positions = QHash<QString, QString>;
// Parent id ("" for the top level) to its sorted children.
using ChildrenMap = QHash<QString, QList<Item>>;
// Item id to parent id; the first entry of a repeated id wins.
using ParentMap = QHash<QString, std::optional<QString>>;

// Children below this depth are not shown (depths 0 to 6).
inline constexpr int maxChildDepth = 5;

bool precedes(const Item& a, const Item& b, const Positions& positions);
ChildrenMap sortedChildren(const QList<Item>& items, const Positions& positions);
// The sorted top level, then items whose parent is missing, in page order.
QList<Item> roots(const QList<Item>& items, const ChildrenMap& children);
ParentMap parentMap(const QList<Item>& items);
// The ancestors of an item, nearest first; stops at the first repeated id.
QStringList ancestors(const QString& id, const ParentMap& parents);
// The items under `parent` (the roots when absent) that are folders exactly when `item` is one.
QList<Item> siblings(const QList<Item>& items, const ChildrenMap& children, const Item& item,
                     const std::optional<QString>& parent);
// Whether `x` is an ancestor of `y`.
bool isAncestor(const QString& x, const QString& y, const ParentMap& parents);

// Moves an item into a folder; its order key stays.
struct MoveInto {
    QString itemId;
    QString folderId;
    bool operator==(const MoveInto&) const = default;
};
// Gives an item a place among its new siblings, listed in their new order.
struct SaveOrder {
    QString itemId;
    std::optional<QString> parentId;
    QStringList ids;
    bool operator==(const SaveOrder&) const = default;
};
using DropPlan = std::variant<std::monostate, MoveInto, SaveOrder>;

DropPlan planDrop(const QList<Item>& items, const Positions& positions, const QString& draggedId,
                  const Item& target, SidebarDropPlace place);
std::optional<SaveOrder> planShift(const QList<Item>& items, const Positions& positions, const Item& item,
                                   int offset);

// The key updates that put `itemId` at its index in `ids`: one key between its
// neighbours, or fresh keys for every sibling when a neighbour has none or the
// neighbours' keys do not allow one.
QList<std::pair<QString, QString>> orderUpdates(const QString& itemId, const QStringList& ids,
                                                 const Positions& positions);

} // namespace ContentTree
