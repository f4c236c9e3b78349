#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads a worksheet part and the parts it links (comments, drawings, tables,
// pivot tables) into `sheet`.
void readWorksheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
// Reads a chart sheet part and its chart.
void readChartSheet(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
// A loaded chart sheet's part with its protection as the model has it; the
// original itself when that did not change.
std::string patchChartSheet(std::string original, const model::Sheet& sheet, std::string_view file,
                            std::string_view part);

}  // namespace spreadsheet::xlsx
