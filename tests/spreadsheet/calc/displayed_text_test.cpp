// Range.Text of loaded cells uses the number formats of their styles, in the
// file's date system, and a format set on the cell.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/corpus_folder.h"
#include "spreadsheet/xlsx/reader.h"

namespace {

class DisplayedTextTest : public ::testing::Test {
protected:
    // Gives the first sheet of a corpus file, or null when the file is absent. A caller has to
    // test the result before using it; the test below skips on null instead of failing.
    std::shared_ptr<spreadsheet::Worksheet> open(const std::string& file) {
        auto path = corpusFolder() / file;
        if (!std::filesystem::exists(path)) return nullptr;
        auto wb = app->openWorkbook(spreadsheet::xlsx::readWorkbook(path.string()), path.string());
        return wb->worksheet(1);
    }
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
};

TEST_F(DisplayedTextTest, StylesOfAFileGiveTheFormats) {
    auto budget = open("poi_simple-monthly-budget.xlsx");
    auto dates = open("sheetjs_1904.xlsx");
    if (!budget || !dates) GTEST_SKIP() << "the corpus is absent";
    EXPECT_EQ(budget->range("C5")->text(), "$2,500.00");
    EXPECT_EQ(budget->range("C5")->numberFormat(), "\"$\"#,##0.00");
    EXPECT_EQ(budget->range("H4")->text(), "62%");
    // In the 1904 date system serial 0 is 1 January 1904, so serial 1 shows as 2 January. Read in
    // the 1900 system, the same number would show a date about four years earlier.
    EXPECT_EQ(dates->range("B1")->text(), "1904-01-02");
}

TEST_F(DisplayedTextTest, AFormatSetOnTheCellWins) {
    auto wb = app->addWorkbook();
    auto ws = wb->worksheet(1);
    ws->setCell("A1", "0.125");
    ws->setCell("A2", "=A1*2");
    ws->range("A1:A2")->setNumberFormat("0.0%");
    EXPECT_EQ(ws->range("A1")->text(), "12.5%");
    EXPECT_EQ(ws->range("A2")->text(), "25.0%");
    // The value stays 0.125*2 = 0.25. Only its display moves from 25.0% to 0.25, so the format
    // never feeds back into the value.
    ws->range("A2")->setNumberFormat("General");
    EXPECT_EQ(ws->range("A2")->text(), "0.25");
    EXPECT_EQ(ws->range("A2")->numberFormat(), "General");
    // A cell that was never set shows empty text, not 0.
    EXPECT_EQ(ws->range("B9")->text(), "");
}

}  // namespace
