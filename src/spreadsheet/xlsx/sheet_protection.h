#pragma once

#include <string>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/xml.h"

// A worksheet's sheetProtection element, read and written.
namespace spreadsheet::xlsx {

model::SheetProtection readSheetProtection(const pugi::xml_node& node);
// The password attributes of a protection element: "password", "algorithmName",
// "hashValue", "saltValue" and "spinCount", each after prefix ("workbook"
// gives "workbookPassword", "workbookAlgorithmName", ...).
model::PasswordHash readPasswordHash(const pugi::xml_node& node, std::string_view prefix);
void writePasswordHash(std::string& out, const model::PasswordHash& hash, std::string_view prefix);
// Appends nothing for an unprotected sheet.
void writeSheetProtection(std::string& out, const model::SheetProtection& protection);
bool sameProtection(const model::SheetProtection& a, const model::SheetProtection& b);
// A chart sheet's sheetProtection element (content and objects).
model::SheetProtection readChartSheetProtection(const pugi::xml_node& node);
void writeChartSheetProtection(std::string& out, const model::SheetProtection& protection);

}  // namespace spreadsheet::xlsx
