#include "pane/drag_drop.h"

#include <cstdlib>

namespace vellumax {
namespace {

// A move this far from where the button went down starts a drag.
constexpr int kDragThreshold = 8;

bool isNone(ui::Point pt) { return pt.x == 0 && pt.y == 0; }

}  // namespace

void DragDrop::clear() {
    isDragging = false;
    dragStartPoint = {};
}

void DragDrop::follow(ui::Point inTree) {
    if (!isNone(dragStartPoint) && (std::abs(inTree.x - dragStartPoint.x) > kDragThreshold ||
                                    std::abs(inTree.y - dragStartPoint.y) > kDragThreshold))
        isDragging = true;
}

}  // namespace vellumax
