#pragma once

#include <map>
#include <string>

#include "spreadsheet/model.h"

// What a loaded sheet held of each kind of object when it was read, as
// comparable text. Saving writes a kind from the model only when it changed,
// so that what the engine does not model of it stays as it was.
namespace spreadsheet::xlsx {

struct SheetSnapshot {
    std::string validations;
    std::string formats;     // conditional formats
    std::string hyperlinks;  // of cells; shape links belong to the drawing
    std::string comments;
    std::string drawing;  // shapes, pictures, charts, tables, pivot tables, smart tags, filter
    // Where each shape read from the drawing part is anchored, by its place
    // there (Shape::drawingAnchor); other shapes' anchors are part of drawing.
    std::map<int, std::string> anchors;
    std::string layout;       // row heights, column widths, merged cells
    std::string cellFormats;  // explicit cell formatting (fonts, colours, alignment)
};

// The explicit cell formatting of a sheet, as comparable text; empty when
// the sheet has none.
std::string describeCellFormats(const model::Sheet& sheet);

SheetSnapshot snapshotOf(const model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
