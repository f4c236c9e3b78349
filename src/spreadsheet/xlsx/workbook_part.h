#pragma once

#include <string>
#include <vector>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/source_package.h"

namespace spreadsheet::xlsx {

// A sheet as the workbook part lists it.
struct SheetEntry {
    std::string name;
    std::string kind;  // relationship kind: worksheet, chartsheet, dialogsheet, xlMacrosheet
    std::string part;
    int visible = excel::visibility::visible;
    std::shared_ptr<model::Sheet> sheet;  // null for kinds the engine does not model
};

struct WorkbookPart {
    std::vector<SheetEntry> sheets;  // tab order, every kind
    std::string sharedStringsPart;   // empty when there is none
    int activeTab = 0;
    Relationships rels;
};

// Reads the workbook part: sheets in tab order with their states and parts,
// structure protection, defined names and print areas, smart-tag types.
// Worksheet and chart sheet entries get an empty model::Sheet appended to the
// book; other kinds are noted in `source` to be carried over.
// "Sheet1!$A$1:$B$2,Sheet1!$D$1" without the sheet parts, as print areas are
// shown for one sheet.
std::string withoutSheetParts(std::string_view formula);

WorkbookPart readWorkbookPart(ReadContext& ctx, std::string_view part, SourcePackage& source);

}  // namespace spreadsheet::xlsx
