#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/chunked_xml.h"
#include "spreadsheet/xlsx/shared_strings.h"

// A worksheet's rows and cells (the content of sheetData), written from the model.
namespace spreadsheet::xlsx {

// What a loaded sheet's cells and rows carried that the model does not:
// style indexes and row attributes, kept for the cells written in their place.
struct OriginalLayout {
    std::map<std::uint64_t, std::string> cellStyles;  // by CellStore::key, row-major
    std::map<int, std::string> rowAttributes;         // without r and spans
};

OriginalLayout readLayout(std::string& text, const ContainerSpan& span, std::string_view file,
                          std::string_view part);

// Appends the rows; with a layout, the original's styles and row attributes
// stay and its styled empty cells are kept, otherwise the model's row heights
// are written. `prefix` is the part's namespace prefix ("" or "x:").
void appendRows(std::string& out, const model::Sheet& sheet, const OriginalLayout* layout,
                const std::string& prefix, SharedStringTable& strings);

void appendNumber(std::string& out, double value);

}  // namespace spreadsheet::xlsx
