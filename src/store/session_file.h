#pragma once

#include <string>

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {

// The Favorites tree as "fileSessions.dat" mirrors it: ungrouped favorites
// under itemFavs, groups under itemGroups, grouped favorites under each group.
struct FavoritesTree {
    ui::TreeView& tree;
    ui::TreeItem* itemFavs;
    ui::TreeItem* itemGroups;
};

// Rewrites the whole file from the tree, atomically; a file that cannot be written is skipped.
void writeSessionFiles(const FavoritesTree& favorites, const std::string& fileSessions);
// Appends the file's favorites and groups to the tree; a missing file adds nothing.
void readSessionFiles(const FavoritesTree& favorites, const std::string& fileSessions);

}  // namespace vellumax
