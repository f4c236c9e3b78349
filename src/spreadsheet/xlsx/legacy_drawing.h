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
                       const DrawingIds& drawn, const std::set<int>& oleObjectIds);

// Whether every shape of a legacy drawing is a comment's note, so that it may
// be written anew from the comments.
bool holdsOnlyNotes(std::string text, std::string_view file, std::string_view part);

// A legacy drawing with one note per comment of the sheet; shape ids are
// numbered from 1024 * idBlock, unique within the package.
std::string writeCommentDrawing(const model::Sheet& sheet, int idBlock);

}  // namespace spreadsheet::xlsx
