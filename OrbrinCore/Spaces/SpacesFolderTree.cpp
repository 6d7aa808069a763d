/*
 * Turns a flat folder list into indented rows: rows() groups folders by parent id, sorts each
 * group by title, then append() walks the groups recursively.
 */
#include "OrbrinCore/Spaces/SpacesFolderTree.h"

#include "OrbrinCore/Base/Text.h"

#include <QHash>

#include <algorithm>

namespace SpacesFolderTree {

namespace {

void append(QList<Row>& out, const QHash<QString, QList<SpacesFolder>>& children, const QString& parent, int depth,
            const QSet<QString>& excluded)
{
    // Depth 11 still gives rows, depth 12 returns; the limit also ends the recursion should
    // repeated ids form a loop.
    if (depth > maxDepth)
        return;
    // value() gives an empty list for a folder without children, which ends that branch.
    for (const SpacesFolder& folder : children.value(parent)) {
        if (excluded.contains(folder.id))
            continue;
        out.append({folder, depth});
        append(out, children, folder.id, depth + 1, excluded);
    }
}

} // namespace

QList<Row> rows(const QList<SpacesFolder>& folders, const QSet<QString>& excluded)
{
    // "" stands for the top level.
    QHash<QString, QList<SpacesFolder>> children;
    for (const SpacesFolder& folder : folders)
        children[folder.parentId.value_or(QString())].append(folder);
    for (auto& list : children)
        std::stable_sort(list.begin(), list.end(), [](const SpacesFolder& a, const SpacesFolder& b) {
            return Text::localizedStandardCompare(a.title, b.title) < 0;
        });
    QList<Row> out;
    append(out, children, QString(), 0, excluded);
    return out;
}

} // namespace SpacesFolderTree
