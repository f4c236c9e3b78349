#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/model.h"

namespace spreadsheet::xlsx {

// Writes the workbook as a .xlsx/.xlsm package to `path`: to a temporary file
// in the same folder, renamed over the old one, so that a failed save leaves
// the old file as it was. A loaded workbook keeps every part and element the
// engine does not model as it was read. Throws excel::Error(CannotSave,
// "<file>: <problem>") and writes nothing when the package cannot be made.
void writeWorkbook(const model::Workbook& book, std::string_view path);
// The package bytes, for tests and callers that store them elsewhere.
std::string writeWorkbookBytes(const model::Workbook& book, std::string_view fileName);

}  // namespace spreadsheet::xlsx
