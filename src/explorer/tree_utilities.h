#pragma once

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {

// Number of top-level items, walking from the first through next siblings.
int topLevelCount(const ui::TreeView& tree);
// 0-based position of the item among its siblings.
int positionAmongSiblings(const ui::TreeView& tree, ui::TreeItem* item);
// The item itself, or its parent, or its grandparent: the top-level item
// reached by stepping up at most twice.
ui::TreeItem* upToTwoLevels(const ui::TreeView& tree, ui::TreeItem* item);

}  // namespace vellumax
