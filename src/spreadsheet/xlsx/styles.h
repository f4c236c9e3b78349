#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/xlsx/read_context.h"

// The styles part. A loaded workbook keeps its own; a new one gets the
// smallest style sheet the application accepts: one font, the two required
// fills, one border and the Normal style.
namespace spreadsheet::xlsx {

std::string writeMinimalStyles();

// Reads the cell formats of the styles part into the workbook's cellStyles,
// with theme colours from the theme part (may be empty). What it does not
// understand costs that detail, never the workbook.
void readStyles(ReadContext& ctx, std::string_view part, std::string_view themePart);

}  // namespace spreadsheet::xlsx
