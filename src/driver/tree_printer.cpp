/*
 * Writes a tree as indented text, either by walking all items recursively or by taking the tree's
 * own list of visible ones, with both ways sharing one line format.
 */
#include "driver/tree_printer.h"

#include "driver/json_text.h"
#include "platform/ui/tree_view.h"

namespace driver {
namespace {

// The level must not be negative, as it sets the indent: level 2 gives four spaces. An item
// without children gets neither "expanded" nor "collapsed".
void printItem(std::ostream& out, const ui::TreeView& tree, ui::TreeItem* item, int level) {
    out << std::string(2 * level, ' ') << jsonString(tree.text(item)) << " =" << tree.value(item);
    if (tree.hasChildren(item)) out << (tree.isExpanded(item) ? " expanded" : " collapsed");
    if (tree.isSelected(item)) out << " selected";
    if (tree.caret() == item) out << " caret";
    out << '\n';
}

void printSubtree(std::ostream& out, const ui::TreeView& tree, ui::TreeItem* first, int level) {
    for (auto* item = first; item; item = tree.nextSibling(item)) {
        printItem(out, tree, item, level);
        // A leaf has no first child, so the recursion ends there.
        printSubtree(out, tree, tree.firstChild(item), level + 1);
    }
}

}  // namespace

void printTree(std::ostream& out, std::string_view name, const ui::TreeView& tree, bool all) {
    out << "tree " << name << '\n';
    if (all) {
        printSubtree(out, tree, tree.root(), 0);
        return;
    }
    for (auto* item : tree.visibleItems()) printItem(out, tree, item, tree.level(item));
}

}  // namespace driver
