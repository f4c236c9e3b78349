#pragma once

#include <string_view>
#include <vector>

#include "driver/script_reader.h"

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {
struct PaneWindows;
}

namespace driver {

// The pane's trees by the names scripts give them: Home, Sheets, Favorites,
// History and HistoryComplete. Null for an unknown name.
ui::TreeView* treeNamed(const vellumax::PaneWindows& windows, std::string_view name);
// The script name of one of the pane's trees; empty for another window.
std::string_view nameOfTree(const vellumax::PaneWindows& windows, const ui::TreeView* tree);

// The item a path names, from the root level down; throws ScriptError naming
// the tree and the step that matches no item.
ui::TreeItem* findItem(const ui::TreeView& tree, std::string_view treeName,
                       const std::vector<PathStep>& path);

}  // namespace driver
