#pragma once

#include <vector>

#include "driver/script_reader.h"

namespace ui {
class TreeView;
class TreeItem;
}  // namespace ui

namespace driver {

// The item a path names, from the root level down; throws ScriptError when
// a step matches no item.
ui::TreeItem* findItem(const ui::TreeView& tree, const std::vector<PathStep>& path);

}  // namespace driver
