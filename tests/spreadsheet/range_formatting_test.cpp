#include <gtest/gtest.h>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

// Turning wrapping on makes rows without a height of their own as high as
// their wrapped cells' lines: line breaks, words that pass the column width,
// words longer than a line, and larger fonts.
TEST(RowFit, WrappingGrowsRowsToTheirLines) {
    struct Case {
        const char* text;
        double width;
        double size;
        double height;
    };
    const Case cases[] = {
        {"short", 10, 11, 15},
        {"one\ntwo\nthree", 10, 11, 45},
        {"four words of text", 10, 11, 30},
        {"abcdefghijklmnopqrstuvwxy", 10, 11, 45},
        {"one\ntwo", 10, 22, 60},
        {"", 10, 11, 15},
    };
    auto app = spreadsheet::Application::create();
    auto ws = app->addWorkbook()->worksheet(1);
    ws->range("A1")->setColumnWidth(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto cell = ws->range("A2");
        cell->entireRow()->clear();
        ws->setValue("A2", std::string(c.text));
        cell->font()->setSize(c.size);
        cell->setWrapText(true);
        EXPECT_EQ(cell->rowHeight(), c.height);
        ws->model().rowHeights.erase(2);
    }
}

// A row height set by hand and a merged title are left as they are.
TEST(RowFit, SetHeightsAndMergedCellsStay) {
    auto app = spreadsheet::Application::create();
    auto ws = app->addWorkbook()->worksheet(1);
    ws->setValue("A1", std::string("a\nb\nc"));
    ws->setValue("A2", std::string("a\nb\nc"));
    ws->range("A1")->setRowHeight(20);
    ws->range("A2:B2")->merge();
    ws->range("A1:B2")->setWrapText(true);
    EXPECT_EQ(ws->range("A1")->rowHeight(), 20);
    EXPECT_EQ(ws->range("A2")->rowHeight(), 15);
}

}  // namespace

namespace {

// The characters' font is that of the part they fall in, as the title of a
// report sets it: the first line bold, the rest from the line break smaller.
TEST(CharactersFont, ThePartTheCharactersFallInGivesTheFont) {
    auto app = spreadsheet::Application::create();
    auto cell = app->addWorkbook()->worksheet(1)->range("A1");
    cell->setFormulaR1C1("Title\nFrom here");
    cell->font()->setBold(true);
    cell->characters(6)->font()->setSize(9);
    cell->characters(6)->font()->setBold(false);
    struct Case {
        int start;
        double size;
        bool bold;
    };
    for (auto c : {Case{1, 11, true}, Case{5, 11, true}, Case{6, 9, false}, Case{10, 9, false}}) {
        SCOPED_TRACE(c.start);
        auto font = cell->characters(c.start)->font();
        EXPECT_EQ(font->size(), c.size);
        EXPECT_EQ(font->bold(), c.bold);
    }
}

}  // namespace
