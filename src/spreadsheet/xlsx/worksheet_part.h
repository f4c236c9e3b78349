#pragma once

#include <string_view>

#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads a worksheet part and the parts it links (comments, drawings, tables,
// pivot tables) into `sheet`.
void readWorksheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
// Reads a chart sheet part and its chart.
void readChartSheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
