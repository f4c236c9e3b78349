#pragma once

#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/model.h"

// What a loaded sheet held of each kind of object when it was read, as
// comparable text. Saving writes a kind from the model only when it changed,
// so that what the engine does not model of it stays as it was.
namespace spreadsheet::xlsx {

// What of a shape's place its placement holds, so that rows and columns
// changing size leave it as it was.
struct AnchorSnapshot {
    model::Placement placement = model::Placement::freeFloating;
    model::CellAnchor from, to;
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const AnchorSnapshot&) const = default;
};
AnchorSnapshot anchorSnapshotOf(const model::Shape& shape);

struct SheetSnapshot {
    std::string validations;
    std::string formats;     // conditional formats
    std::string hyperlinks;  // of cells; shape links belong to the drawing
    std::string comments;
    std::string drawing;  // shapes, pictures, charts, tables, pivot tables, smart tags, filter
    // Where each shape read from the drawing part is anchored, by its place
    // there (Shape::drawingAnchor), in that order; other shapes' anchors are
    // part of drawing.
    std::vector<std::pair<int, AnchorSnapshot>> anchors;
    std::string layout;       // row heights, column widths, merged cells
    std::string cellFormats;  // explicit cell formatting (fonts, colours, alignment)
};

// The explicit cell formatting of a sheet, as comparable text; empty when
// the sheet has none.
std::string describeCellFormats(const model::Sheet& sheet);

SheetSnapshot snapshotOf(const model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
