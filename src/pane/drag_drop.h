#pragma once

#include "platform/ui/geometry.h"

namespace vellumax {

// Dragging items of the Sheets and Favorites trees: a press on an item
// becomes a drag once the mouse moves far enough from it.
class DragDrop {
public:
    // Forgets the press and ends any drag.
    void clear();
    // A mouse move, in the current tree's coordinates.
    void follow(ui::Point inTree);

    bool isDragging = false;
    // Where the button went down on a draggable item; (0, 0) when there is no press.
    ui::Point dragStartPoint;
    // The Favorites band is highlighted while favorites are dragged over it.
    bool favoritesBandHighlighted = false;
};

}  // namespace vellumax
