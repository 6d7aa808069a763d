/*
 * Builds a sorted tree from a flat item list and works out what a drop or a shift should change.
 * sortedChildren() groups items by parent, and roots() and siblings() read that map. planDrop()
 * and planShift() only describe a change. For a new order, orderUpdates() then turns the plan's id
 * list into the keys to store, given the same positions.
 */
#include "OrbrinCore/Sidebars/ContentTree.h"

#include "OrbrinCore/Sidebars/SidebarOrder.h"
#include "OrbrinCore/Tasks/TaskPosition.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace ContentTree {

namespace {

const QString folderKind = QStringLiteral("folder");

// Numeric mode puts "File 2" before "File 10", and case is ignored. The collator is built on first
// use and keeps the default locale of that moment.
const QCollator& fileOrder()
{
    static const QCollator collator = [] {
        // The C locale's collation ignores the numeric mode.
        QLocale locale;
        if (locale.language() == QLocale::C)
            locale = QLocale(QLocale::English);
        QCollator c(locale);
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

bool isFolder(const Item& item)
{
    return item.kind == folderKind;
}

} // namespace

bool precedes(const Item& a, const Item& b, const Positions& positions)
{
    if (isFolder(a) != isFolder(b))
        return isFolder(a);
    const auto ka = positions.constFind(a.id);
    const auto kb = positions.constFind(b.id);
    const bool hasA = ka != positions.constEnd();
    const bool hasB = kb != positions.constEnd();
    // Items with a stored key come before those without one. orderUpdates() has to respect this
    // when it picks a key.
    if (hasA != hasB)
        return hasA;
    // Keys compare by code unit, not by locale. Equal keys fall through to the titles.
    if (hasA && *ka != *kb)
        return *ka < *kb;
    return fileOrder().compare(a.title, b.title) < 0;
}

ChildrenMap sortedChildren(const QList<Item>& items, const Positions& positions)
{
    ChildrenMap map;
    // Top-level items have no parent id and are filed under the empty string, where roots() looks
    // them up.
    for (const Item& item : items)
        map[item.parentId.value_or(QString())].append(item);
    // The stable sort leaves items that tie on kind, key and title in page order.
    for (auto it = map.begin(); it != map.end(); ++it)
        std::stable_sort(it->begin(), it->end(),
                         [&](const Item& a, const Item& b) { return precedes(a, b, positions); });
    return map;
}

QList<Item> roots(const QList<Item>& items, const ChildrenMap& children)
{
    QList<Item> out = children.value(QString());
    QSet<QString> ids;
    for (const Item& item : items)
        ids.insert(item.id);
    // An item whose parent is not on the page would otherwise be unreachable from the top, so it
    // is shown there, after the sorted entries.
    for (const Item& item : items)
        if (item.parentId && !ids.contains(*item.parentId))
            out.append(item);
    return out;
}

ParentMap parentMap(const QList<Item>& items)
{
    ParentMap map;
    for (const Item& item : items)
        if (!map.contains(item.id))
            map.insert(item.id, item.parentId);
    return map;
}

QStringList ancestors(const QString& id, const ParentMap& parents)
{
    QStringList out;
    auto found = parents.constFind(id);
    if (found == parents.constEnd() || !*found)
        return out;
    QString p = **found;
    // Ends on cyclic data: with a under b and b under a, the ancestors of a are b, then a itself.
    // A parent id that has no entry of its own is still listed, as the last one.
    while (!out.contains(p)) {
        out.append(p);
        found = parents.constFind(p);
        if (found == parents.constEnd() || !*found)
            break;
        p = **found;
    }
    return out;
}

bool isAncestor(const QString& x, const QString& y, const ParentMap& parents)
{
    // Guards against a loop among the parents that does not contain `x`, which would otherwise
    // keep the walk going forever.
    QSet<QString> visited;
    auto found = parents.constFind(y);
    if (found == parents.constEnd() || !*found)
        return false;
    QString p = **found;
    while (true) {
        if (visited.contains(p))
            return false;
        visited.insert(p);
        if (p == x)
            return true;
        found = parents.constFind(p);
        if (found == parents.constEnd() || !*found)
            return false;
        p = **found;
    }
}

QList<Item> siblings(const QList<Item>& items, const ChildrenMap& children, const Item& item,
                     const std::optional<QString>& parent)
{
    // The roots already include items with a missing parent, so those count as siblings of the
    // top-level items.
    const QList<Item> all = parent ? children.value(*parent) : roots(items, children);
    QList<Item> out;
    for (const Item& other : all)
        if (isFolder(other) == isFolder(item))
            out.append(other);
    return out;
}

namespace {

QStringList idsOf(const QList<Item>& items)
{
    QStringList ids;
    for (const Item& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

DropPlan planDrop(const QList<Item>& items, const Positions& positions, const QString& draggedId,
                  const Item& target, SidebarDropPlace place)
{
    const auto dragged = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.id == draggedId; });
    if (dragged == items.end() || dragged->id == target.id)
        return {};
    const ParentMap parents = parentMap(items);
    if (place == SidebarDropPlace::into) {
        // Refuses a target that is no folder, the folder the item is already in, and any folder
        // below the dragged one, which would close a loop.
        if (!isFolder(target) || dragged->parentId == target.id || isAncestor(draggedId, target.id, parents))
            return {};
        return MoveInto {draggedId, target.id};
    }
    // Before or after a row means joining that row's parent, so the dragged item may change parent
    // and place in one plan.
    const std::optional<QString> parent = target.parentId;
    if (parent && (*parent == draggedId || isAncestor(draggedId, *parent, parents)))
        return {};
    // The siblings are of the dragged item's kind, not the target's, since folders and other items
    // never mix in the order. The item is taken out so that it ends up in the list just once.
    QStringList ids = idsOf(siblings(items, sortedChildren(items, positions), *dragged, parent));
    ids.removeAll(draggedId);
    if (isFolder(*dragged) == isFolder(target)) {
        // SidebarOrder::move() leaves a list without the id unchanged, so an item from another
        // parent has to be appended first. Dropping x before b in [a, b] goes through [a, b, x] to
        // [a, x, b].
        ids.append(draggedId);
        ids = SidebarOrder::move(ids, draggedId, target.id, place == SidebarDropPlace::after);
    } else if (isFolder(*dragged)) {
        // Last of the folders.
        ids.append(draggedId);
    } else {
        // A non-folder dropped beside a folder goes first among the non-folders, the nearest place
        // it can have below the folders.
        ids.prepend(draggedId);
    }
    return SaveOrder {draggedId, parent, ids};
}

std::optional<SaveOrder> planShift(const QList<Item>& items, const Positions& positions, const Item& item, int offset)
{
    const QStringList ids = idsOf(siblings(items, sortedChildren(items, positions), item, item.parentId));
    const QStringList shifted = SidebarOrder::shift(ids, item.id, offset);
    // An unchanged list means the item is at the edge or the offset is 0, so there is nothing to
    // save.
    if (shifted == ids)
        return std::nullopt;
    return SaveOrder {item.id, item.parentId, shifted};
}

QList<std::pair<QString, QString>> orderUpdates(const QString& itemId, const QStringList& ids, const Positions& positions)
{
    const qsizetype i = ids.indexOf(itemId);
    if (i < 0)
        return {};
    // A neighbour without a key sorts after all keyed siblings, so a single new key could not hold
    // the item's place beside it. In [a, x, b] with keys for a and b only x is updated; if b has
    // none, all three are.
    bool renumber = false;
    std::optional<QString> previous;
    std::optional<QString> next;
    // At either end of the list the missing neighbour stays empty, which leaves that side open and
    // does not force renumbering.
    if (i > 0) {
        if (positions.contains(ids[i - 1]))
            previous = positions.value(ids[i - 1]);
        else
            renumber = true;
    }
    if (i + 1 < ids.size()) {
        if (positions.contains(ids[i + 1]))
            next = positions.value(ids[i + 1]);
        else
            renumber = true;
    }
    if (!renumber) {
        // When no key can be made between the two, the exception is swallowed and control goes on
        // to the renumbering below.
        try {
            return {{itemId, TaskPosition::between(previous, next)}};
        } catch (const TaskPosition::Problem&) {
        }
    }
    // Replaces the keys of all the ids, even those that had one, so that old and new keys cannot
    // interleave wrongly.
    const QStringList keys = SidebarOrder::freshKeys(static_cast<int>(ids.size()));
    QList<std::pair<QString, QString>> updates;
    for (qsizetype k = 0; k < ids.size(); ++k)
        updates.append({ids[k], keys[k]});
    return updates;
}

} // namespace ContentTree
