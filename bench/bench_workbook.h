#pragma once

#include <string>

namespace bench {

// The path of the load benchmarks' workbook of `cells` cells in the temporary
// folder, written by the engine's own writer on first use: sheets of up to
// 10,000 rows by 10 columns, column E texts, column J formulas, a comment
// every 200 rows, ten names, a validation and two conditional formats a sheet.
std::string benchWorkbook(int cells);

}  // namespace bench
