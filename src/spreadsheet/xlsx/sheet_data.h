#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/read_context.h"

namespace spreadsheet::xlsx {

// Reads the rows and cells of a worksheet's sheetData (span within text):
// values, formulas with shared formulas expanded to each follower, every cell
// of array-formula and data-table ranges as a formula cell, custom row heights.
void readSheetData(ReadContext& ctx, std::string_view part, std::string& text,
                   const ContainerSpan& span, model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
