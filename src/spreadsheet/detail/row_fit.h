#pragma once

#include <vector>

#include "spreadsheet/model.h"

namespace spreadsheet::detail {

// Gives the rows of the areas that have no height of their own the height
// their wrapped cells need, as turning wrapping on does in the application.
// The engine has no font metrics: a character is taken as wide as one unit
// of column width at 11 points, which errs on the side of more lines.
void fitRowsToWrappedText(model::Sheet& sheet, const std::vector<Rect>& areas);

}  // namespace spreadsheet::detail
