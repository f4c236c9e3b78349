#pragma once

#include "spreadsheet/xlsx/read_context.h"

// Data validations and conditional formats, in the sheet's own elements and
// in the newer extension list.
namespace spreadsheet::xlsx {

void readDataValidations(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                         model::Sheet& sheet);
void readConditionalFormats(ReadContext& ctx, std::string_view part, const pugi::xml_node& root,
                            model::Sheet& sheet);

}  // namespace spreadsheet::xlsx
