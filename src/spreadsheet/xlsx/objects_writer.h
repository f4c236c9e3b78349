#pragma once

#include <string>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/sheet_writer.h"

// The objects of a sheet written from the model (a new or copied sheet):
// smart tags, the drawing with its shapes and charts, and tables. Each adds
// its parts and relationships to `written` and its element to the sheet.
namespace spreadsheet::xlsx {

void writeSmartTags(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);
void writeDrawing(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);
void writeTables(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);

}  // namespace spreadsheet::xlsx
