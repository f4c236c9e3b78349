// What-if data tables compute each cell from the table's formula with the
// input cells set to the heads of the cell's row and column.
#include <gtest/gtest.h>

#include <filesystem>

#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/corpus_folder.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::calc {
namespace {

TEST(DataTableTest, TablesFollowTheirFormulasAndLeaveTheInputsAsTheyWere) {
    auto file = corpusFolder() / "closedxml_DataTableFormula-Excel-Input.xlsx";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << file << " is absent";
    auto book = xlsx::readWorkbook(file.string());
    Calculation calculation(*book, [] { return 46000.5; });
    // One column input: C4:C8 is C3 = A1*10 at A1 = B4 … B8.
    model::Sheet& column = *book->sheets[0];
    column.cells.set(3, 3, 0.0, "=A1*100");
    calculation.cellsChanged(column, {Rect::cell(3, 3)}, true);
    for (int row = 4; row <= 8; ++row)
        EXPECT_EQ(column.cells.value(*column.cells.find(row, 3)), Scalar(100.0 * (row - 3)));
    EXPECT_EQ(column.cells.value(*column.cells.find(1, 1)), Scalar(0.5));
    EXPECT_EQ(column.cells.value(*column.cells.find(3, 3)), Scalar(50.0));
    // Two inputs: C5:D8 is B4 at B2 = C4:D4 (the row input) and B1 = B5:B8
    // (the column input); the inputs keep their values.
    model::Sheet& both = *book->sheets[3];
    auto text = [&](int row, int column) {
        return both.cells.value(*both.cells.find(row, column)).toText();
    };
    std::string b1 = text(1, 2), b2 = text(2, 2);
    both.cells.set(4, 2, Scalar(), "=B2&\"-\"&B1");
    calculation.cellsChanged(both, {Rect::cell(4, 2)}, true);
    EXPECT_EQ(text(5, 3), text(4, 3) + "-" + text(5, 2));
    EXPECT_EQ(text(8, 4), text(4, 4) + "-" + text(8, 2));
    EXPECT_EQ(text(4, 2), b2 + "-" + b1);
    // A table whose input cell was deleted shows #REF! in every cell.
    model::Sheet& deleted = *book->sheets[4];
    const auto* first = deleted.cells.find(3, 3);
    EXPECT_EQ(deleted.cells.formula(*first), "=TABLE(#REF!,)");
    calculation.calculateFull();
    for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(deleted.cells.value(*deleted.cells.find(row, 3)), Scalar(excel::CellError::Ref));
    EXPECT_EQ(calculation.uncalculatedCount(), 0);

    // Saved, the deleted input stays deleted.
    deleted.cells.set(1, 1, 5.0);
    std::string bytes = xlsx::writeWorkbookBytes(*book, "Tables.xlsx");
    std::string xml = xlsx::ZipReader(bytes, "Tables.xlsx").read("xl/worksheets/sheet5.xml");
    EXPECT_NE(xml.find("del1=\"1\""), std::string::npos) << xml;
    auto again = xlsx::readWorkbookBytes(bytes, "Tables.xlsx");
    const auto& cells = again->sheets[4]->cells;
    EXPECT_EQ(cells.formula(*cells.find(3, 3)), "=TABLE(#REF!,)");
    EXPECT_EQ(again->sheets[3]->cells.formula(*again->sheets[3]->cells.find(5, 3)),
              "=TABLE(B2,B1)");
}

}  // namespace
}  // namespace spreadsheet::calc
