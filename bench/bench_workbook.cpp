/*
 * Turns a cell count into an .xlsx file in the temporary folder and returns its path. The count is
 * first cut into rows, the rows into sheets, and each sheet is filled through the object model
 * before the whole book is saved once. The file name carries the cell count alone, so it is the
 * key by which later calls find the finished file.
 */
#include "bench_workbook.h"

#include <filesystem>

#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace bench {

namespace {

constexpr int kColumns = 10;
constexpr int kRowsPerSheet = 10'000;

// Gives one letter, so it holds for columns 1 to 26 only: 10 becomes J.
std::string columnName(int column) { return std::string(1, char('A' + column - 1)); }

}  // namespace

std::string benchWorkbook(int cells) {
    auto path = std::filesystem::temp_directory_path() /
                ("vellumax-xlsx-bench-" + std::to_string(cells) + ".xlsx");
    // An existing file is returned unread, so a change to the contents below takes effect only
    // once the old file is deleted.
    if (std::filesystem::exists(path)) return path.string();
    auto app = spreadsheet::Application::create();
    auto book = app->addWorkbook();
    int rows = cells / kColumns;
    // Rounds up, so a part-filled last sheet is counted: 250,000 cells make 25,000 rows and 3
    // sheets.
    int sheets = (rows + kRowsPerSheet - 1) / kRowsPerSheet;
    while (book->worksheets()->count() < sheets) book->addWorksheet();
    for (int s = 1; s <= sheets; ++s) {
        auto sheet = book->worksheet(s);
        // The last sheet takes the remainder: with 25,000 rows, sheet 3 gets 25,000 - 20,000 =
        // 5,000.
        int sheetRows = std::min(kRowsPerSheet, rows - (s - 1) * kRowsPerSheet);
        for (int row = 1; row <= sheetRows; ++row) {
            for (int column = 1; column < kColumns; ++column) {
                if (column == 5)
                    sheet->setValue(row, column,
                                    excel::Variant("item " + std::to_string(row % 500)));
                else
                    sheet->setValue(row, column, excel::Variant(double(row * column)));
            }
            std::string r = std::to_string(row);
            // The value passed along is the formula's true result: A to D hold row × 1 to row × 4,
            // which add up to row × 10. The text in column E stays outside the sum.
            sheet->setFormula(row, kColumns, "=SUM(A" + r + ":D" + r + ")", double(row * 10));
            if (row % 200 == 1) sheet->addComment("A" + r, "Bench", "note on row " + r);
        }
        for (int n = 1; n <= 10; ++n) {
            std::string r = std::to_string(n * 100);
            book->names()->add("Total" + std::to_string(s) + "_" + std::to_string(n),
                               "=" + sheet->name() + "!$J$" + r);
        }
        std::string last = std::to_string(sheetRows);
        sheet->addValidation("B1:B" + last, excel::validationType::wholeNumber,
                             excel::conditionOperator::between, "0", "100000");
        sheet->addFormatCondition("C1:C" + last, excel::formatConditionType::cellValue,
                                  excel::conditionOperator::greater, "500");
        // The reference J1 is relative to the first cell of the range, so each row tests its own J
        // cell. With J holding row × 10, the rule first holds in row 101.
        sheet->addFormatCondition(columnName(kColumns) + "1:" + columnName(kColumns) + last,
                                  excel::formatConditionType::expression, 1, "=J1>1000");
    }
    book->saveAs(path.string());
    return path.string();
}

}  // namespace bench
