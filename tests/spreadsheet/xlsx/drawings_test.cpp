// What a window needs of drawings, read from real workbooks: cell anchors,
// pictures' bytes, shapes' geometry and colours, charts' cached series.

#include <gtest/gtest.h>

#include <cmath>

#include "corpus_folder.h"
#include "spreadsheet/xlsx/reader.h"

namespace spreadsheet::xlsx {
namespace {

// Returns null when the file is absent, so that the caller can skip rather than fail.
std::shared_ptr<model::Workbook> corpusBook(const char* name) {
    const auto path = corpusFolder() / name;
    if (!std::filesystem::exists(path)) return nullptr;
    return readWorkbook(path.string());
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave the helper and let the test run on with a null book. It expands to several statements and
// declares var in the test's own scope.
#define CORPUS_BOOK(var, name)   \
    auto var = corpusBook(name); \
    if (!var) GTEST_SKIP() << "the corpus has no " << name

TEST(DrawingsTest, EmbeddedChartsKeepTheirAnchorsAndCachedSeries) {
    CORPUS_BOOK(book, "poi_simple-monthly-budget.xlsx");
    const model::Sheet& sheet = *book->sheets.front();
    ASSERT_EQ(sheet.chartObjects.size(), 1u);
    const auto& object = *sheet.chartObjects.front();
    EXPECT_EQ(object.shape->placement, model::Placement::moveAndSize);
    EXPECT_EQ(object.shape->from.column, 4);
    EXPECT_EQ(object.shape->from.row, 10);
    EXPECT_EQ(object.shape->to.row, 23);
    ASSERT_EQ(object.chart.series.size(), 1u);
    const auto& series = object.chart.series.front();
    // Two values and two categories: the points of the series pair up one to one.
    EXPECT_EQ(series.values, (std::vector<double>{3750, 2336}));
    EXPECT_EQ(series.categories.size(), 2u);
}

TEST(DrawingsTest, ScatterSeriesKeepTheirXValues) {
    CORPUS_BOOK(book, "openpyxl_contains_chartsheets.xlsx");
    const model::Sheet* chartSheet = nullptr;
    // The loop has no break, so with several chart sheets the last one is used.
    for (const auto& sheet : book->sheets)
        if (sheet->kind == model::SheetKind::Chart) chartSheet = sheet.get();
    ASSERT_TRUE(chartSheet);
    ASSERT_FALSE(chartSheet->chart.series.empty());
    const auto& series = chartSheet->chart.series.front();
    // Equal sizes alone would also hold for two empty lists, so the next check asks for values
    // too.
    EXPECT_EQ(series.xValues.size(), series.values.size());
    EXPECT_FALSE(series.values.empty());
}

TEST(DrawingsTest, PicturesCarryTheirBytesAndShapesTheirLook) {
    CORPUS_BOOK(pictures, "calamine_pictures_in_cell_and_over_cell.xlsx");
    const auto& picture = *pictures->sheets.front()->shapes.front();
    ASSERT_TRUE(picture.pictureData);
    // A PNG file starts with the byte 0x89 and then the letters PNG, so the comparison skips the
    // first byte.
    EXPECT_EQ(picture.pictureData->substr(1, 3), "PNG");

    CORPUS_BOOK(shapes, "closedxml_AllShapes.xlsx");
    // Points into the book held by shapes, so it is valid as long as that book lives.
    const model::Shape* star = nullptr;
    for (const auto& shape : shapes->sheets.front()->shapes)
        if (shape->geometry == "star5") star = shape.get();
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->fillColor);
    EXPECT_NE(star->placement, model::Placement::freeFloating);
}

}  // namespace
}  // namespace spreadsheet::xlsx
