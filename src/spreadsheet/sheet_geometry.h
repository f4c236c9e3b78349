#pragma once

#include "spreadsheet/model.h"

// Where a worksheet's rows and columns lie, in points from the sheet's top
// left corner, from their sizes as they are now. Column widths are measured
// as files keep them, and a column is a whole number of pixels at 96 dots per
// inch (column_width.h). Hidden rows and columns take no room.
namespace spreadsheet {

// Drawings in files measure in English metric units.
inline constexpr double emuPerPoint = 12700;

// The pixels of 1-based column `column`, and of a column of the default width.
int columnPixels(const model::Sheet& sheet, int column);
int defaultColumnPixels(const model::Sheet& sheet);
double columnWidthPoints(const model::Sheet& sheet, int column);
// The height of 1-based row `row` in points; 0 when hidden.
double rowHeightPoints(const model::Sheet& sheet, int row);
// The left edge of 1-based column `column`, the top edge of 1-based row `row`.
double columnLeft(const model::Sheet& sheet, int column);
double rowTop(const model::Sheet& sheet, int row);

// Forgets the sheet's index of row and column edges, after a size changed.
inline void sizesChanged(const model::Sheet& sheet) { sheet.edges.reset(); }

// The point of an anchor, its offsets held within their cell as the
// application holds them (a cell that shrank, a hidden row).
double anchorX(const model::Sheet& sheet, const model::CellAnchor& anchor);
double anchorY(const model::Sheet& sheet, const model::CellAnchor& anchor);
// The anchor of a point: the visible cell under it and the offset into that
// cell. Points beyond the sheet's edges are held at them.
model::CellAnchor anchorAt(const model::Sheet& sheet, double x, double y);

}  // namespace spreadsheet
