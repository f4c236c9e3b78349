#pragma once

#include <vector>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/workbook_part.h"

namespace spreadsheet::xlsx {

// The threads that read a package's sheets: the processors this process may
// run on, at most one a sheet.
unsigned sheetThreads(std::size_t sheets);

// Reads the shared strings (unless `sharedStringsPart` is empty) and every
// worksheet and chart sheet of `sheets` (tab order) with the parts they link.
// With more than one thread the shared strings are read beside the sheets,
// which wait for them at their first shared-string cell, and each thread
// reads whole sheets into their own string pools, which join the workbook's
// in tab order, so that the model is the same whatever the number of threads.
// When one thread fails, the others stop at their next piece and the first
// problem is rethrown (not necessarily the first in part order: read again on
// one thread to name that one).
void readSheets(ReadContext& ctx, const std::vector<SheetEntry>& sheets, unsigned threads,
                std::string_view sharedStringsPart);

}  // namespace spreadsheet::xlsx
