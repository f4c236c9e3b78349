#pragma once

#include <string>
#include <string_view>

namespace spreadsheet::model {
struct Workbook;
}

// Formula texts follow the sheets they name.
namespace spreadsheet::calc {

// The formula with its references to sheet `from` naming `to` instead.
std::string renameSheetReferences(std::string_view formula, std::string_view from,
                                  std::string_view to);
// The formula with its references to the sheet replaced by #REF!.
std::string removeSheetReferences(std::string_view formula, std::string_view sheet);

// Renames, or with an empty `to` removes, the references to a sheet in every
// formula of the workbook's cells and names.
void rewriteSheetReferences(model::Workbook& book, std::string_view from, std::string_view to);

}  // namespace spreadsheet::calc
