/*
 * Converts between a shape's rectangle and its cell anchors, with the placement deciding which of
 * the two is authoritative: freeFloating trusts the box, move takes the position from the first
 * anchor, and moveAndSize takes both corners from anchors.
 */
#include "spreadsheet/shape_anchor.h"

#include <algorithm>

#include "spreadsheet/sheet_geometry.h"

namespace spreadsheet {

using model::Placement;

model::Box shapeBox(const model::Sheet& sheet, const model::Shape& shape) {
    if (shape.placement == Placement::freeFloating) return shape.box;
    model::Box box = shape.box;
    box.left = anchorX(sheet, shape.from);
    box.top = anchorY(sheet, shape.from);
    if (shape.placement == Placement::moveAndSize) {
        // An end anchor left of the start gives zero width, not a negative one.
        box.width = std::max(0.0, anchorX(sheet, shape.to) - box.left);
        box.height = std::max(0.0, anchorY(sheet, shape.to) - box.top);
    }
    return box;
}

void placeShape(const model::Sheet& sheet, model::Shape& shape, model::Box box) {
    box.width = std::max(box.width, 0.0);
    box.height = std::max(box.height, 0.0);
    // The box is stored for anchored shapes too, since shapeBox reads the size of a move shape
    // from it.
    shape.box = box;
    if (shape.placement == Placement::freeFloating) return;
    shape.from = anchorAt(sheet, box.left, box.top);
    if (shape.placement == Placement::moveAndSize)
        shape.to = anchorAt(sheet, box.left + box.width, box.top + box.height);
}

ShapeCorners shapeCorners(const model::Sheet& sheet, const model::Shape& shape) {
    if (shape.placement == Placement::moveAndSize) return {shape.from, shape.to};
    const model::Box box = shapeBox(sheet, shape);
    return {shape.placement == Placement::move ? shape.from : anchorAt(sheet, box.left, box.top),
            anchorAt(sheet, box.left + box.width, box.top + box.height)};
}

}  // namespace spreadsheet
