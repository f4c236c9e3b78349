#pragma once

#include <optional>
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
    std::string stylesPart, themePart;  // likewise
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

// A sheet as it goes into the package, in tab order.
struct PlannedSheet {
    const model::Sheet* sheet = nullptr;  // null for a carried-over unmodelled sheet
    const UnmodelledSheet* unmodelled = nullptr;
    std::string part, relId, relType;
};

// Writes the workbook part: the sheets, defined names (print areas as
// PageSetup left them), structure protection and active tab from the model,
// and the smart tag types a new workbook's sheets use. A loaded workbook's
// `original` part keeps everything else as it was read.
std::string writeWorkbookPart(const model::Workbook& book, const std::vector<PlannedSheet>& sheets,
                              const std::vector<std::string>& smartTagTypes,
                              std::optional<std::string> original, std::string_view file,
                              std::string_view part);

}  // namespace spreadsheet::xlsx
