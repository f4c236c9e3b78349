#pragma once

#include <string_view>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/sheet_writer.h"

// A worksheet's smart tags (its smartTags element). Their types are listed
// once in the workbook part and named here by index.
namespace spreadsheet::xlsx {

void readSmartTags(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                   model::Sheet& sheet);
// The smart tags of a sheet written from the model; a loaded workbook's list
// of types cannot grow, so there they are refused.
void writeSmartTags(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);

}  // namespace spreadsheet::xlsx
