/*
 * Finds the number format that applies to a cell and renders the cell's stored value with it.
 */
#include "spreadsheet/calc/displayed_text.h"

#include "spreadsheet/model.h"

namespace spreadsheet::calc {

std::string_view numberFormatOf(const model::Workbook& book, const model::Sheet& sheet, int row,
                                int column) {
    auto own = sheet.formats.find(CellStore::key(row, column));
    // An empty format on the cell does not count as set, so the style still decides.
    if (own != sheet.formats.end() && !own->second.numberFormat.empty())
        return own->second.numberFormat;
    std::uint32_t style = sheet.styles.at(row, column);
    // A style index outside the workbook's table gives an empty format.
    return style < book.cellStyles.size() ? std::string_view(book.cellStyles[style].numberFormat)
                                          : std::string_view();
}

FormattedText displayedText(const model::Workbook& book, const model::Sheet& sheet, int row,
                            int column) {
    const auto* cell = sheet.cells.find(row, column);
    // A cell that is not stored shows nothing, whatever its format.
    if (!cell) return {};
    return formatValue(sheet.cells.value(*cell), numberFormatOf(book, sheet, row, column),
                       book.date1904);
}

}  // namespace spreadsheet::calc
