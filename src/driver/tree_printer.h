#pragma once

#include <ostream>
#include <string_view>

namespace ui {
class TreeView;
}

namespace driver {

// Prints a tree: one line per item in display order, the visible items or
// every item, indented two spaces per level below the root, with its label,
// stored value and states.
void printTree(std::ostream& out, std::string_view name, const ui::TreeView& tree, bool all);

}  // namespace driver
