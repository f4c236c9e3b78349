#pragma once

#include <set>
#include <string>
#include <string_view>

#include "spreadsheet/xlsx/drawing_part.h"

namespace spreadsheet::xlsx {

// Reads a worksheet's legacy (VML) drawing: comment notes become the shapes
// of the sheet's comments (read before); form controls and pictures that the
// drawing part did not already hold become shapes of their own.
void readLegacyDrawing(ReadContext& ctx, std::string_view part, model::Sheet& sheet,
                       const SheetGeometry& geometry, const DrawingIds& drawn,
                       const std::set<int>& oleObjectIds);

// A legacy drawing with one note per comment of the sheet; shape ids are
// numbered from 1024 * idBlock, unique within the package.
std::string writeCommentDrawing(const model::Sheet& sheet, int idBlock);

}  // namespace spreadsheet::xlsx
