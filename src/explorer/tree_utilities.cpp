/*
 * Answers questions about an item's place in a tree view by following its parent, child and
 * sibling links, without changing the tree.
 */
#include "explorer/tree_utilities.h"

#include "platform/ui/tree_view.h"

namespace vellumax {

int topLevelCount(const ui::TreeView& tree) {
    int n = 0;
    for (auto* item = tree.root(); item; item = tree.nextSibling(item)) ++n;
    return n;
}

int positionAmongSiblings(const ui::TreeView& tree, ui::TreeItem* item) {
    int position = 0;
    // For the third sibling the loop takes two steps and gives 2.
    for (auto* sibling = tree.firstChild(tree.parent(item)); sibling && sibling != item;
         sibling = tree.nextSibling(sibling))
        ++position;
    return position;
}

ui::TreeItem* upToTwoLevels(const ui::TreeView& tree, ui::TreeItem* item) {
    for (int step = 0; item && step < 2; ++step) {
        auto* parent = tree.parent(item);
        // Stopping here keeps a top-level item from turning into null; only a null argument gives
        // null.
        if (!parent) break;
        item = parent;
    }
    return item;
}

}  // namespace vellumax
