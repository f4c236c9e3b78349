// A script sets and reads column widths in characters; a file keeps them
// with the cell's padding. Both must give the pixels the application draws.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/sheet_geometry.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "xlsx/corpus_folder.h"

namespace spreadsheet {
namespace {

TEST(ColumnWidth, CharactersAndFileWidthsGiveTheSamePixels) {
    struct Case {
        double characters, fileWidth;
        int pixels;
        double readBack;
    };
    const Case cases[] = {
        {13, 13.7109375, 96, 13},
        {8.43, 9.140625, 64, 8.43},
        {1, 1.7109375, 12, 1},
        // Widths between whole pixels come back as the pixels show them.
        {13.5, 14.2109375, 99, 13.43},
        {0.5, 0.85546875, 6, 0.5},
        {0, 0, 0, 0},
        {255, 255, 1785, 254.29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        EXPECT_DOUBLE_EQ(fileWidth(c.characters), c.fileWidth);
        EXPECT_EQ(widthPixels(c.fileWidth), c.pixels);
        EXPECT_DOUBLE_EQ(widthCharacters(c.fileWidth), c.readBack);
    }
    // A file's base width is padded and rounded up to a multiple of 8 pixels.
    EXPECT_DOUBLE_EQ(defaultFileWidth(8), 9.140625);
    EXPECT_EQ(widthPixels(defaultFileWidth(10)), 80);
}

TEST(ColumnWidth, ALoadedSheetReadsTheWidthsTheApplicationShows) {
    auto path = corpusFolder() / "poi_simple-monthly-budget.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto app = Application::create();
    auto book = app->workbooks()->open(path.string());
    auto sheet = book->worksheets()->item(1);
    // A to I as the file gives them (3.28515625 … 12.7109375), then J of the default.
    const double shown[] = {2.57, 21.71, 13.71, 9.57, 24.86, 24.86, 12, 12, 2.57, 8.43};
    for (int column = 1; column <= 10; ++column) {
        SCOPED_TRACE(column);
        EXPECT_DOUBLE_EQ(sheet->cells()->item(1, column)->columnWidth(), shown[column - 1]);
    }
    EXPECT_DOUBLE_EQ(sheet->range("G1")->width(), 89 * 0.75);

    // A default from the base width alone: 10 characters padded to 80 pixels.
    path = corpusFolder() / "sheetjs_1904.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    sheet = app->workbooks()->open(path.string())->worksheets()->item(1);
    EXPECT_DOUBLE_EQ(sheet->range("A1")->columnWidth(), 10.71);
    EXPECT_DOUBLE_EQ(sheet->range("A1")->width(), 60);
}

TEST(ColumnWidth, AWidthSetInCharactersIsSavedWithItsPadding) {
    auto app = Application::create();
    auto book = app->addWorkbook();
    auto sheet = book->worksheet(1);
    sheet->range("B1")->entireColumn()->setColumnWidth(13);
    EXPECT_DOUBLE_EQ(sheet->range("B1")->columnWidth(), 13);
    EXPECT_DOUBLE_EQ(sheet->range("B1")->width(), 72);
    EXPECT_DOUBLE_EQ(sheet->range("C1")->left(), 48 + 72);

    auto bytes = xlsx::writeWorkbookBytes(book->model(), "Widths.xlsx");
    std::string xml = xlsx::ZipReader(bytes, "Widths.xlsx").read("xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<col min=\"2\" max=\"2\" width=\"13.7109375\" customWidth=\"1\"/>"),
              std::string::npos)
        << xml;
    auto again = xlsx::readWorkbookBytes(bytes, "Widths.xlsx");
    EXPECT_DOUBLE_EQ(widthCharacters(again->sheets[0]->columnWidths.at(2)), 13);
}

}  // namespace
}  // namespace spreadsheet
