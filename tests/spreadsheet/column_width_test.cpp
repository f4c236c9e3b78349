// One rule for column widths: a file's width, its pixels and points, and the
// characters of Range.ColumnWidth.
#include "spreadsheet/column_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "xlsx/corpus_folder.h"
#include "xlsx/package_fixture.h"

namespace spreadsheet {
namespace {

TEST(ColumnWidth, AFilesWidthGivesPixelsAndCharacters) {
    struct Case {
        double width;
        int pixels;
        double characters;
    };
    const Case cases[] = {
        {9.140625, 64, 8.43},    // the standard column
        {7.7109375, 54, 7},      // what a column set to 7 characters is saved as
        {20, 140, 19.29},        // a width typed into a file
        {3.28515625, 23, 2.57},  // a narrow one
        {0.5, 3, 0.25},          // under a character: 12 pixels a character
        {0, 0, 0},               // hidden
        {1e300, 1792, 255.29},   // beyond any column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(columnWidthPixels(c.width), c.pixels);
        EXPECT_DOUBLE_EQ(columnWidthCharacters(c.width), c.characters);
    }
    EXPECT_EQ(columnWidthOfCharacters(8.43), standardColumnWidth);
    EXPECT_EQ(columnWidthOfCharacters(7), 7.7109375);
    EXPECT_EQ(columnWidthOfCharacters(0), 0);
    for (double characters : {0.5, 1.0, 2.57, 8.43, 17.0, 34.0, 255.0})
        EXPECT_DOUBLE_EQ(columnWidthCharacters(columnWidthOfCharacters(characters)), characters);
}

// A workbook read from a file speaks characters and points by the same rule:
// its column of width 20 is 140 pixels, 19.29 characters; a column set to 7
// characters is kept as the file will store it.
TEST(ColumnWidth, RangesOfAReadSheetFollowTheRule) {
    auto parts = xlsx::minimalParts();
    parts["xl/worksheets/sheet1.xml"] =
        xlsx::sheetWith(R"(<row r="1"><c r="A1"><v>1</v></c></row>)",
                        R"(<cols><col min="2" max="2" width="20" customWidth="1"/></cols>)");
    auto app = Application::create();
    auto book = app->openWorkbook(xlsx::readWorkbookBytes(xlsx::zipOf(parts), "widths.xlsx"),
                                  "/files/widths.xlsx");
    auto sheet = std::dynamic_pointer_cast<excel::Worksheet>(book->sheets()->item(1));
    EXPECT_EQ(sheet->range("A1")->columnWidth(), 8.43);
    EXPECT_EQ(sheet->range("B1")->columnWidth(), 19.29);
    EXPECT_EQ(sheet->range("B1")->width(), 105);
    EXPECT_EQ(sheet->range("C1")->left(), 48 + 105);
    sheet->range("A1")->setColumnWidth(7);
    EXPECT_EQ(sheet->range("A1")->columnWidth(), 7);
    EXPECT_EQ(book->worksheet(1)->model().columnWidths.at(1), 7.7109375);
}

// A file the application saved reads back the widths it shows for it.
TEST(ColumnWidth, ACorpusSheetReadsTheWidthsTheApplicationShows) {
    auto path = corpusFolder() / "poi_simple-monthly-budget.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto app = Application::create();
    auto sheet = app->workbooks()->open(path.string())->worksheets()->item(1);
    // A to I as the file gives them (3.28515625 … 12.7109375), then J of the default.
    const double shown[] = {2.57, 21.71, 13.71, 9.57, 24.86, 24.86, 12, 12, 2.57, 8.43};
    for (int column = 1; column <= 10; ++column) {
        SCOPED_TRACE(column);
        EXPECT_DOUBLE_EQ(sheet->cells()->item(1, column)->columnWidth(), shown[column - 1]);
    }
    EXPECT_DOUBLE_EQ(sheet->range("G1")->width(), 89 * 0.75);
}

TEST(ColumnWidth, AWidthSetInCharactersIsSavedWithItsPadding) {
    auto app = Application::create();
    auto book = app->addWorkbook();
    book->worksheet(1)->range("B1")->entireColumn()->setColumnWidth(13);
    EXPECT_THROW(book->worksheet(1)->range("C1")->setColumnWidth(std::nan("")), excel::Error)
        << "no width is not a hidden column";
    auto bytes = xlsx::writeWorkbookBytes(book->model(), "Widths.xlsx");
    std::string xml = xlsx::ZipReader(bytes, "Widths.xlsx").read("xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<col min=\"2\" max=\"2\" width=\"13.7109375\" customWidth=\"1\"/>"),
              std::string::npos)
        << xml;
}

}  // namespace
}  // namespace spreadsheet
