#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/sheet_writer.h"

// Parts that hang off a worksheet and fill one list of it each.
namespace spreadsheet::xlsx {

// Comments with their authors and texts, in row-major order.
void readComments(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
// The comments part of a sheet written from the model.
std::string writeComments(const model::Sheet& sheet);
// A table (list object): name, range, header and totals rows, auto filter.
void readTable(ReadContext& ctx, std::string_view part, model::Sheet& sheet);
// The tables of a sheet written from the model, one part each, with the
// sheet's tableParts element.
void writeTables(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);
// A pivot table: name, location, and its fields by role, named from the cache.
void readPivotTable(ReadContext& ctx, std::string_view part, model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
