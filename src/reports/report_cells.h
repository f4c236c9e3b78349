#pragma once

#include <string_view>

#include "platform/excel/range.h"

namespace vellumax {

// Writes a text taken from a workbook into the cells as text: typed in, "=A1"
// would become a formula and "00123" the number 123. The system's own texts
// go through Range.FormulaR1C1 as typed entries.
inline void writeText(excel::Range& cells, std::string_view text) {
    cells.setFormulaR1C1("'" + std::string(text));
}

}  // namespace vellumax
