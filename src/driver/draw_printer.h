#pragma once

#include <ostream>

namespace ui {
class TreeView;
}
namespace vellumax {
struct PaneWindows;
}

namespace driver {

// Prints how the pane draws a tree: per item of the visible walk in display
// order (rows scrolled out of view too), its label as a JSON string, then,
// indented two spaces, the canvas calls the pane made for it with coordinates
// relative to the item's text rectangle, and the custom-draw result.
void printDraw(std::ostream& out, const vellumax::PaneWindows& windows, ui::TreeView& tree);

}  // namespace driver
