// A saved workbook stores the computed values as its formulas' cached
// values, so that any other reader sees the results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"

namespace {

TEST(CachedValuesTest, SavingStoresTheComputedValues) {
    auto path = std::filesystem::temp_directory_path() /
                ("vellumax-cached-" + std::to_string(::getpid()) + ".xlsx");
    auto app = spreadsheet::Application::create();
    auto wb = app->addWorkbook();
    auto ws = wb->worksheet(1);
    ws->setCell("A1", "2").setCell("A2", "=A1*21").setCell("A3", "=A2&\" apples\"");
    ws->setCell("A4", "=A1>1").setCell("A5", "=A1/0");
    // A1 goes from 2 to 3 after the formulas were entered, so results left from the first value
    // would show: A2 must be 3*21 = 63, not 42, and A3, which builds on A2, must read "63 apples".
    ws->range("A1")->setValue(3.0);
    wb->saveAs(path.string());

    auto book = spreadsheet::xlsx::readWorkbook(path.string());
    // The model is already in memory, so the file can go before the checks.
    std::filesystem::remove(path);
    const auto& cells = book->sheets.front()->cells;
    // Reads column A of the loaded model, where no calculation has been run by this test, so the
    // values are those from the file.
    auto value = [&](int row) { return cells.value(*cells.find(row, 1)); };
    EXPECT_EQ(value(2), excel::Variant(63.0));
    EXPECT_EQ(cells.formula(*cells.find(2, 1)), "=A1*21");
    EXPECT_EQ(value(3), excel::Variant("63 apples"));
    EXPECT_EQ(value(4), excel::Variant(true));
    EXPECT_EQ(value(5), excel::Variant(excel::CellError::Div0));
}

}  // namespace
