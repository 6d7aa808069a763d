#pragma once

#include "OrbrinCore/Spaces/SpacesFolder.h"

#include <QList>
#include <QSet>
#include <QString>

// The folders of a space as an indented tree for pickers.
namespace SpacesFolderTree {

struct Row {
    SpacesFolder folder;
    int depth = 0;
    bool operator==(const Row&) const = default;
};

// Folders listed down to this depth (twelve levels).
inline constexpr int maxDepth = 11;

// Depth first from the top level, siblings by title in file-browser order
// (stable); an excluded folder is left out with everything below it; folders
// whose parent is not among `folders` are never reached.
QList<Row> rows(const QList<SpacesFolder>& folders, const QSet<QString>& excluded);

} // namespace SpacesFolderTree
