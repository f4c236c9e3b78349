/*
 * Keeps the children of an item in two structures over the same nodes: a sibling list, and a treap
 * whose in-order walk gives the same order. Each treap node sums the items and visible rows of its
 * subtree, so lookups by position or row descend by counts instead of walking siblings. Linking
 * and unlinking change the list first, then the treap, then the sums, which refreshRows carries on
 * through expanded ancestors. Row lookups rely on those sums, so a changed expanded flag needs
 * refreshRows before the next one. Items are neither created nor freed here.
 */
#include "platform/ui/detail/tree_item.h"

#include "platform/ui/text_compare.h"

namespace ui::detail {
namespace {

std::size_t sizeOf(const TreeItem* n) { return n ? n->size : 0; }
std::size_t rowsOf(const TreeItem* n) { return n ? n->rows : 0; }

// Right only when both children's sums already are, so callers work from the bottom up.
void pull(TreeItem* n) {
    n->size = 1 + sizeOf(n->left) + sizeOf(n->right);
    n->rows = n->ownRows() + rowsOf(n->left) + rowsOf(n->right);
}

void pullUp(TreeItem* n) {
    for (; n; n = n->up) pull(n);
}

// Replaces `from` by `to` in the link that points at `from` (its treap parent or the children
// root).
void replaceLink(TreeItem* from, TreeItem* to) {
    // A null treap parent means `from` is the root, whose link is held by the owning item. `from`
    // keeps its own links, which the caller must reset.
    TreeItem* up = from->up;
    if (!up)
        from->parent->childRoot = to;
    else if (up->left == from)
        up->left = to;
    else
        up->right = to;
    if (to) to->up = up;
}

// Rotates `x` above its treap parent, keeping the in-order sequence.
void rotateUp(TreeItem* x) {
    TreeItem* p = x->up;
    replaceLink(p, x);
    // replaceLink left p's child links alone, so they still tell which side x was on.
    if (p->left == x) {
        p->left = x->right;
        if (p->left) p->left->up = p;
        x->right = p;
    } else {
        p->right = x->left;
        if (p->right) p->right->up = p;
        x->left = p;
    }
    p->up = x;
    // p now lies below x, so it is summed first. Sums above x stay right, as the subtree holds the
    // same nodes.
    pull(p);
    pull(x);
}

TreeItem* leftmost(TreeItem* n) {
    while (n->left) n = n->left;
    return n;
}

}  // namespace

void refreshRows(TreeItem* item) {
    for (TreeItem* node = item; node; node = node->parent) {
        pullUp(node);
        // A collapsed parent counts as one row whatever its children hold, so nothing above it
        // changes. With an expanded one the climb goes on: opening an item over 3 child rows
        // raises its own rows from 1 to 4, and each level above gains 3.
        if (!node->parent || !node->parent->expanded) break;
    }
}

void linkChild(TreeItem* parent, TreeItem* item, TreeItem* pred) {
    item->parent = parent;
    item->left = item->right = item->up = nullptr;
    item->size = 1;
    // The item's own children stay attached, so an expanded subtree brings its rows along.
    item->rows = item->ownRows();

    // Read before the list links below overwrite it.
    TreeItem* succ = pred ? pred->next : parent->first;
    item->prev = pred;
    item->next = succ;
    (pred ? pred->next : parent->first) = item;
    (succ ? succ->prev : parent->last) = item;

    // In-order successor of pred: the leftmost node of pred's right subtree, or pred's right link.
    if (!parent->childRoot) {
        parent->childRoot = item;
    } else if (!pred) {
        TreeItem* at = leftmost(parent->childRoot);
        at->left = item;
        item->up = at;
    } else if (!pred->right) {
        pred->right = item;
        item->up = pred;
    } else {
        TreeItem* at = leftmost(pred->right);
        at->left = item;
        item->up = at;
    }
    // The sums above must include the item before it rises, because each rotation recomputes only
    // the two nodes it turns. The highest priority ends at the root.
    pullUp(item->up);
    while (item->up && item->priority > item->up->priority) rotateUp(item);
    if (parent->expanded) refreshRows(parent);
}

void unlinkChild(TreeItem* item) {
    TreeItem* parent = item->parent;
    (item->prev ? item->prev->next : parent->first) = item->next;
    (item->next ? item->next->prev : parent->last) = item->prev;
    item->prev = item->next = nullptr;

    // Sinks the item to a leaf. Lifting the child with the higher priority keeps the heap order
    // among the remaining nodes.
    while (item->left || item->right) {
        TreeItem* child = !item->left                                    ? item->right
                          : !item->right                                 ? item->left
                          : item->left->priority > item->right->priority ? item->left
                                                                         : item->right;
        rotateUp(child);
    }
    // Saved before the link is cleared, since the sums from here upwards still count the item.
    TreeItem* up = item->up;
    replaceLink(item, nullptr);
    item->up = nullptr;
    pullUp(up);
    if (parent->expanded) refreshRows(parent);
}

TreeItem* sortedPredecessor(const TreeItem* parent, const std::string& text) {
    TreeItem* pred = nullptr;
    for (TreeItem* cur = parent->childRoot; cur;) {
        // Equal texts go right, so the result is the last of them and a new item lands after its
        // equals. With Ann, bob, Bob, Cy, the text "BOB" gives Bob. The children must already be
        // in this order.
        if (compareNoCase(text, cur->text) < 0) {
            cur = cur->left;
        } else {
            pred = cur;
            cur = cur->right;
        }
    }
    return pred;
}

TreeItem* childAt(const TreeItem* parent, std::size_t index) {
    TreeItem* cur = parent->childRoot;
    while (cur) {
        std::size_t leftSize = sizeOf(cur->left);
        if (index < leftSize) {
            cur = cur->left;
        } else if (index == leftSize) {
            return cur;
        } else {
            // Skips the left subtree and this node: with 2 nodes on the left, index 4 becomes
            // index 1 on the right.
            index -= leftSize + 1;
            cur = cur->right;
        }
    }
    return nullptr;
}

std::size_t indexOf(const TreeItem* item) {
    // Starts with the siblings in the item's left subtree; each climb out of a right link then
    // adds that parent and its left subtree.
    std::size_t index = sizeOf(item->left);
    for (const TreeItem* x = item; x->up; x = x->up)
        if (x->up->right == x) index += sizeOf(x->up->left) + 1;
    return index;
}

std::size_t rowsBefore(const TreeItem* item) {
    std::size_t rows = rowsOf(item->left);
    for (const TreeItem* x = item; x->up; x = x->up)
        if (x->up->right == x) rows += rowsOf(x->up->left) + x->up->ownRows();
    return rows;
}

TreeItem* rowBelow(const TreeItem* parent, std::size_t row) {
    const TreeItem* node = parent;
    for (;;) {
        TreeItem* cur = node->childRoot;
        while (cur) {
            std::size_t leftRows = rowsOf(cur->left);
            if (row < leftRows) {
                cur = cur->left;
                continue;
            }
            row -= leftRows;
            std::size_t own = cur->ownRows();
            // The row lies in this item's own block: 0 is the item, higher rows fall among its
            // children. If A is expanded over two leaves and B follows, row 2 becomes row 1 below
            // A, its second child, while row 3 skips A's 3 rows and is B.
            if (row < own) break;
            row -= own;
            cur = cur->right;
        }
        if (!cur) return nullptr;
        if (row == 0) return cur;
        row -= 1;
        node = cur;
    }
}

// The order must hold the same nodes, so the total rows stay equal and the ancestors' sums need no
// refresh.
void relinkChildren(TreeItem* parent, const std::vector<TreeItem*>& order) {
    parent->first = parent->last = nullptr;
    parent->childRoot = nullptr;
    // Cartesian tree over the new order by the nodes' own priorities: O(n) with a stack.
    std::vector<TreeItem*> spine;
    TreeItem* prev = nullptr;
    for (TreeItem* item : order) {
        item->prev = prev;
        item->next = nullptr;
        (prev ? prev->next : parent->first) = item;
        prev = item;
        item->left = item->right = item->up = nullptr;
        TreeItem* lastPopped = nullptr;
        // The spine is the right edge of the treap so far, highest priority at the bottom. Popped
        // nodes precede the item, so the last one popped becomes its left child: priorities 5, 2,
        // 7 leave 7 on top, 5 to its left and 2 still right of 5.
        while (!spine.empty() && spine.back()->priority < item->priority) {
            lastPopped = spine.back();
            spine.pop_back();
        }
        item->left = lastPopped;
        if (lastPopped) lastPopped->up = item;
        if (!spine.empty()) {
            // Replaces the link to any popped nodes, which now hang to the left of the item.
            spine.back()->right = item;
            item->up = spine.back();
        }
        spine.push_back(item);
    }
    parent->last = prev;
    if (spine.empty()) return;
    parent->childRoot = spine.front();
    // Post-order pull of the sums.
    std::vector<std::pair<TreeItem*, bool>> stack{{parent->childRoot, false}};
    while (!stack.empty()) {
        auto [n, visited] = stack.back();
        stack.pop_back();
        if (visited) {
            pull(n);
            continue;
        }
        // Pushed again beneath its children, so it is summed only after both of them.
        stack.push_back({n, true});
        if (n->left) stack.push_back({n->left, false});
        if (n->right) stack.push_back({n->right, false});
    }
}

}  // namespace ui::detail
