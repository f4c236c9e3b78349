#pragma once

#include <string>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/xml.h"

// A worksheet's sheetProtection element, read and written.
namespace spreadsheet::xlsx {

model::SheetProtection readSheetProtection(const pugi::xml_node& node);
// Appends nothing for an unprotected sheet.
void writeSheetProtection(std::string& out, const model::SheetProtection& protection);
bool sameProtection(const model::SheetProtection& a, const model::SheetProtection& b);

}  // namespace spreadsheet::xlsx
