#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ui {

class TreeView;

// A tree item. Siblings form a doubly linked list (cheap walks and
// neighbours) and, over the same nodes, a treap in sibling order
// (order-statistic tree) that gives binary search for sorted insertion,
// position lookups and, through the row counts it sums, the row of the
// visible walk. The tree's hidden sentinel is the parent of the root items.
class TreeItem {
public:
    std::string text;
    std::int32_t value = 0;
    int image = 0;
    int selectedImage = 0;
    bool expanded = false;
    bool selected = false;
    bool dropHighlighted = false;
    // The font its label was last drawn in, as an index into the tree's
    // label fonts (0 is the tree's own font), so that its width is measured
    // in that font.
    std::uint8_t labelFont = 0;

    TreeView* owner = nullptr;
    TreeItem* parent = nullptr;  // the sentinel for a root item; null for the sentinel
    TreeItem* prev = nullptr;
    TreeItem* next = nullptr;
    TreeItem* first = nullptr;  // children
    TreeItem* last = nullptr;
    TreeItem* childRoot = nullptr;  // treap of the children

    // Treap links within the parent's children.
    TreeItem* left = nullptr;
    TreeItem* right = nullptr;
    TreeItem* up = nullptr;
    std::uint32_t priority = 0;
    std::size_t size = 1;  // nodes in this treap subtree
    std::size_t rows = 1;  // visible-walk rows of the items in this treap subtree

    // Rows of this item in the visible walk when it is visible: itself and, when expanded, its
    // children's rows.
    std::size_t ownRows() const { return 1 + (expanded && childRoot ? childRoot->rows : 0); }
    std::size_t childRows() const { return childRoot ? childRoot->rows : 0; }
    std::size_t childCount() const { return childRoot ? childRoot->size : 0; }
};

namespace detail {

// Links `item` into `parent`'s children after `pred` (null = first).
void linkChild(TreeItem* parent, TreeItem* item, TreeItem* pred);
// Unlinks `item` (with its subtree still attached) from its parent's children.
void unlinkChild(TreeItem* item);
// The last child whose text is not greater than `text` (compareNoCase), null when all are greater.
TreeItem* sortedPredecessor(const TreeItem* parent, const std::string& text);
// The child at a position; null beyond the end.
TreeItem* childAt(const TreeItem* parent, std::size_t index);
// The position of an item among its siblings.
std::size_t indexOf(const TreeItem* item);
// Visible-walk rows of the siblings before `item`.
std::size_t rowsBefore(const TreeItem* item);
// The descendant at `row` of the walk below `parent` (its children's rows, 0-based); null beyond.
TreeItem* rowBelow(const TreeItem* parent, std::size_t row);
// After an item's expanded state or its children's rows changed: updates the
// row sums from the item up to the first collapsed ancestor.
void refreshRows(TreeItem* item);
// Rebuilds the children's list and treap in the given order (same nodes).
void relinkChildren(TreeItem* parent, const std::vector<TreeItem*>& order);

}  // namespace detail
}  // namespace ui
