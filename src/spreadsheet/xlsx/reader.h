#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/read_limits.h"

namespace spreadsheet::xlsx {

// Reads a .xlsx or .xlsm file into a new model (Name is the file name,
// FullName the absolute path, Saved true; `source` keeps the package for
// saving). Throws excel::Error(CannotOpen, "<file>: <part>: <problem>").
std::shared_ptr<model::Workbook> readWorkbook(std::string_view path);
// The same from bytes in memory; `fileName` names the file in errors and
// becomes the workbook's name. Sheets are read on `threads` threads (0: as
// many as sheetThreads() gives); the model and any error are the same
// whatever their number.
std::shared_ptr<model::Workbook> readWorkbookBytes(std::string bytes, std::string_view fileName,
                                                   const ReadLimits& limits = {},
                                                   unsigned threads = 0);

}  // namespace spreadsheet::xlsx
