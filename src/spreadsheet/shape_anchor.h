#pragma once

#include "spreadsheet/model.h"

// Shapes anchored to cells: where a shape is now, from its anchor and the
// sizes of the rows and columns under it, and its anchor when it is moved.
namespace spreadsheet {

// The shape's rectangle now, following its cells as its placement says.
model::Box shapeBox(const model::Sheet& sheet, const model::Shape& shape);

// Puts the shape at `box` and anchors it to the cells under it now.
void placeShape(const model::Sheet& sheet, model::Shape& shape, model::Box box);

// The cells under the shape's corners now: its own anchors where its
// placement holds them, else those under its rectangle.
struct ShapeCorners {
    model::CellAnchor from, to;
};
ShapeCorners shapeCorners(const model::Sheet& sheet, const model::Shape& shape);

}  // namespace spreadsheet
