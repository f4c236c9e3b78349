#pragma once

#include <string>

// The styles part. A loaded workbook keeps its own; a new one gets the
// smallest style sheet the application accepts: one font, the two required
// fills, one border and the Normal style.
namespace spreadsheet::xlsx {

std::string writeMinimalStyles();

}  // namespace spreadsheet::xlsx
