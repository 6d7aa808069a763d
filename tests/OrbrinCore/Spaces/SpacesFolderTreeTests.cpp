/*
 * Checks how SpacesFolderTree::rows turns a flat list of folders with parent ids into ordered rows
 * with a depth. The same list is run twice, first with a10 excluded and then with nothing
 * excluded.
 */
#include "OrbrinCore/Spaces/SpacesFolderTree.h"

#include <gtest/gtest.h>

namespace {

TEST(SpacesFolderTree, SkipsExcludedSubtreesSortsByTitleAndStopsAtDepth11)
{
    auto f = [](QString id, QString title, std::optional<QString> parent) {
        return SpacesFolder {std::move(id), std::move(title), std::move(parent), false, 0};
    };
    QList<SpacesFolder> folders {f(QStringLiteral("a10"), QStringLiteral("Folder 10"), std::nullopt),
                                 f(QStringLiteral("a2"), QStringLiteral("Folder 2"), std::nullopt),
                                 f(QStringLiteral("kid"), QStringLiteral("Kid"), QStringLiteral("a10")),
                                 f(QStringLiteral("orphan"), QStringLiteral("Orphan"), QStringLiteral("gone"))};
    // A chain of 13 levels below a2.
    QString parent = QStringLiteral("a2");
    // Each folder hangs under the one before it, so with a2 at depth 0 folder dN sits at depth N,
    // and d12 is the first one past the limit.
    for (int i = 1; i <= 12; ++i) {
        const QString id = QStringLiteral("d%1").arg(i);
        folders.append(f(id, id, parent));
        parent = id;
    }
    const auto rows = SpacesFolderTree::rows(folders, {QStringLiteral("a10")});
    QStringList ids;
    for (const auto& row : rows)
        ids.append(row.folder.id);
    EXPECT_EQ(ids.front(), QStringLiteral("a2"));
    EXPECT_FALSE(ids.contains(QStringLiteral("a10")));
    EXPECT_FALSE(ids.contains(QStringLiteral("kid")));
    // The parent "gone" is not in the list, and such a folder gets no row instead of becoming a
    // root.
    EXPECT_FALSE(ids.contains(QStringLiteral("orphan")));
    EXPECT_TRUE(ids.contains(QStringLiteral("d11")));
    EXPECT_FALSE(ids.contains(QStringLiteral("d12")));
    EXPECT_EQ(rows.back().depth, 11);

    const auto all = SpacesFolderTree::rows(folders, {});
    EXPECT_EQ(all[0].folder.id, QStringLiteral("a2"));
    // Rows come depth first: a2 at 0, d1 to d11 at 1 to 11, then a10 at 12 and its child at 13.
    // "Folder 2" precedes "Folder 10" because digits compare as numbers.
    EXPECT_EQ(all[12].folder.id, QStringLiteral("a10"));
    EXPECT_EQ(all[13].folder.id, QStringLiteral("kid"));
    EXPECT_EQ(all[13].depth, 1);
}

} // namespace
