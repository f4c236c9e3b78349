// Anchors of the corpus's drawings through saves: every anchor comes back as
// it was read, also after rows and columns changed size, and a shape moved
// on a loaded sheet comes back where it was put.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "corpus_folder.h"
#include "platform/excel/constants.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/sheet_geometry.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"
#include "support/corpus_table.h"

namespace spreadsheet::xlsx {
namespace {

// Every shape of the drawing parts: its anchor as its placement holds it,
// and where that puts it now (to the EMU a file keeps).
std::string anchors(const model::Workbook& book) {
    // The result has one line for each shape that passes the filter, in sheet order and then shape
    // order. The tests compare two such strings, so a lost shape, a changed order or a moved
    // anchor all show up as a difference.
    std::ostringstream out;
    // A point is 12700 EMU, so 50.25 points become 638175. Rounding to whole EMUs keeps tiny
    // floating-point differences from a save and reload out of the compared text.
    auto emus = [](double points) { return std::llround(points * 12700); };
    for (const auto& sheet : book.sheets)
        for (const auto& shape : sheet->shapes) {
            // A negative index marks a shape that has no anchor in a drawing part; it is left out
            // of the text.
            if (shape->drawingAnchor < 0) continue;
            // The box is worked out from the sheet's present column widths and row heights, while
            // from and to below are the stored anchor. Printing both tells a shape that moved with
            // its cells from one that was anchored anew.
            const model::Box box = shapeBox(*sheet, *shape);
            out << sheet->name << " #" << shape->drawingAnchor << " " << shape->name
                << " placement " << int(shape->placement) << " at " << emus(box.left) << ","
                << emus(box.top) << " size " << emus(box.width) << "x" << emus(box.height);
            // A free-floating shape hangs on no cell, so its box alone describes it.
            if (shape->placement != model::Placement::freeFloating)
                out << " from " << shape->from.column << "," << shape->from.row << "+"
                    << emus(shape->from.columnOffset) << "," << emus(shape->from.rowOffset);
            // The second corner counts just for shapes that stretch with their cells; for the
            // others the size printed above is enough.
            if (shape->placement == model::Placement::moveAndSize)
                out << " to " << shape->to.column << "," << shape->to.row << "+"
                    << emus(shape->to.columnOffset) << "," << emus(shape->to.rowOffset);
            out << "\n";
        }
    return out.str();
}

// Writes the book to bytes in memory and reads those back as a new model. The book passed in is
// const, so a test can go on editing it and save it again.
std::shared_ptr<model::Workbook> saved(const model::Workbook& book) {
    return readWorkbookBytes(writeWorkbookBytes(book, "Anchors.xlsx"), "Anchors.xlsx");
}

// The parameter is a workbook's file name inside the corpus folder.
class DrawingAnchorsTest : public ::testing::TestWithParam<std::string> {};

// The three rounds build on one loaded book: as read, then resized, then with moved shapes. Each
// round takes the expected text from the edited model before comparing it with a saved copy, so
// the edits add up.
TEST_P(DrawingAnchorsTest, ASaveGivesBackEveryAnchor) {
    const auto path = corpusFolder() / GetParam();
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus";
    auto book = readWorkbook(path.string());
    const std::string read = anchors(*book);
    // Without this return the last check, that moving changed the text, would compare two empty
    // strings and fail.
    if (read.empty()) return;  // a workbook without drawings
    EXPECT_EQ(anchors(*saved(*book)), read) << "saved as loaded";

    // Wider first columns and taller first rows: shapes that follow their
    // cells move and keep their anchors, the others keep their places.
    for (const auto& sheet : book->sheets) {
        if (sheet->kind != model::SheetKind::Worksheet) continue;
        for (int column = 1; column <= 3; ++column) sheet->columnWidths[column] = 17.5;
        for (int row = 1; row <= 3; ++row) sheet->rowHeights[row] = 31.5;
        // The widths and heights were written straight into the maps, so the sheet is told of the
        // change once both loops are done and before any box is asked for.
        sizesChanged(*sheet);
    }
    const std::string resized = anchors(*book);
    // The comparison is with the resized text, not the first one: boxes that follow cells have
    // moved by now, though their from and to should be as they were.
    EXPECT_EQ(anchors(*saved(*book)), resized) << "saved after rows and columns changed";

    // Every shape a little lower and wider: anchored anew where it is put.
    for (const auto& sheet : book->sheets)
        for (const auto& shape : sheet->shapes) {
            if (shape->drawingAnchor < 0) continue;
            // shapeBox gives the place the resized sheet puts the shape in, so the shift starts
            // from there. 20.25 and 9 points are whole EMUs, 257175 and 114300, and lose nothing
            // to rounding.
            model::Box box = shapeBox(*sheet, *shape);
            box.top += 20.25;
            box.width += 9;
            placeShape(*sheet, *shape, box);
        }
    const std::string moved = anchors(*book);
    // Proves that the move did something; otherwise the save check below could pass on unmoved
    // shapes.
    EXPECT_NE(moved, resized);
    EXPECT_EQ(anchors(*saved(*book)), moved) << "saved after the shapes moved";
}

// Pictures and charts added to a loaded sheet go into its drawing, or into
// one made for a sheet without; every other part is written as a save
// without them writes it.
TEST(AddedShapesTest, PicturesAndChartsAddedToLoadedSheetsAreSavedBesideWhatTheyHeld) {
    const auto path = corpusFolder() / "poi_WithDrawing.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus";
    auto book = readWorkbook(path.string());
    ASSERT_GE(book->sheets.size(), 2u);
    // Saved before anything is added, as the baseline that the parts of the later save are
    // compared with.
    const std::string plain = writeWorkbookBytes(*book, "Plain.xlsx");
    // Four parent steps lead from this source file through xlsx, spreadsheet and tests to the root
    // that holds resources.
    std::ifstream png(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
            "resources/menu/show.png",
        std::ios::binary);
    const auto bytes = std::make_shared<const std::string>(std::istreambuf_iterator<char>(png),
                                                           std::istreambuf_iterator<char>());
    // A stream that failed to open yields no bytes, so a missing picture stops the test here
    // instead of weakening the later comparisons.
    ASSERT_FALSE(bytes->empty());
    std::vector<std::size_t> counts;
    for (std::size_t k = 0; k < 2; ++k) {
        auto& sheet = *book->sheets[k];
        // The count before the addition is also the index the new picture gets, and it is used
        // that way after rereading.
        counts.push_back(sheet.shapes.size());
        auto picture = std::make_shared<model::Shape>();
        picture->type = excel::shapeType::picture;
        picture->name = "Added " + std::to_string(k + 1);
        picture->pictureData = bytes;
        picture->placement = model::Placement::moveAndSize;
        // The two pictures sit one point apart, at 100.5 and 101.5, so a picture that landed on
        // the wrong sheet would fail the position check.
        placeShape(sheet, *picture, {100.5 + double(k), 50.25, 24, 18});
        sheet.shapes.push_back(picture);
    }
    auto chart = std::make_shared<model::ChartObject>();
    chart->shape = std::make_shared<model::Shape>();
    chart->shape->type = excel::shapeType::chart;
    chart->shape->name = "Added chart";
    chart->shape->placement = model::Placement::moveAndSize;
    chart->chart.chartType = excel::chartType::pie;
    auto& first = *book->sheets[0];
    placeShape(first, *chart->shape, {300, 20, 200, 120});
    // The same shape object goes into both lists of the sheet. It comes after the picture, which
    // keeps the picture at index counts[0].
    first.shapes.push_back(chart->shape);
    first.chartObjects.push_back(chart);
    const std::size_t charts = first.chartObjects.size();
    const std::string withPictures = writeWorkbookBytes(*book, "Pictures.xlsx");

    auto again = readWorkbookBytes(withPictures, "Pictures.xlsx");
    ASSERT_EQ(again->sheets[0]->chartObjects.size(), charts);
    EXPECT_EQ(again->sheets[0]->chartObjects.back()->chart.chartType, excel::chartType::pie);
    EXPECT_EQ(again->sheets[0]->chartObjects.back()->shape->to, chart->shape->to);
    for (std::size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const auto& shapes = again->sheets[k]->shapes;
        // Both sheets gained a picture and the first one a chart as well, hence the extra one for
        // k equal to 0.
        ASSERT_EQ(shapes.size(), counts[k] + 1 + (k == 0));
        const auto& added = *shapes[counts[k]];
        const auto& put = *book->sheets[k]->shapes[counts[k]];
        EXPECT_EQ(added.name, put.name);
        ASSERT_TRUE(added.pictureData);
        EXPECT_EQ(*added.pictureData, *bytes);
        EXPECT_EQ(added.placement, model::Placement::moveAndSize);
        const model::Box box = shapeBox(*again->sheets[k], added);
        // The tolerance of 0.0001 point is about 1.27 EMU, which leaves room for offsets rounded
        // to whole EMUs.
        EXPECT_NEAR(box.left, 100.5 + double(k), 1e-4);
        EXPECT_NEAR(box.top, 50.25, 1e-4);
        EXPECT_NEAR(box.width, 24, 1e-4);
    }
    ZipReader before(plain, "Plain.xlsx"), after(withPictures, "Pictures.xlsx");
    // Parts that may differ from the plain save. The first sheet already has its drawing, so the
    // drawing changes and the sheet's own part does not; the second sheet has to gain a reference
    // to a new one.
    const std::set<std::string> rewritten = {
        "[Content_Types].xml", "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels",
        "xl/worksheets/sheet2.xml", "xl/worksheets/_rels/sheet2.xml.rels"};
    for (const auto& name : before.names())
        if (!rewritten.count(name)) {
            EXPECT_EQ(after.read(name), before.read(name)) << name;
        }
    int added = 0;
    // Counts the parts that the plain save lacks, six in total.
    for (const auto& name : after.names()) added += !before.has(name);
    EXPECT_EQ(added, 2 + 1 + 2 + 1) << "two pictures, a chart, a drawing with its "
                                       "relationships and the relationships of the sheet that "
                                       "had none";
}

// A copy of a loaded sheet brings its drawing along under a new name; a
// shape moved on the copy is written into the copy's drawing alone.
TEST(CopiedDrawingTest, AShapeMovedOnACopyMovesInTheCopyOnly) {
    const auto path = corpusFolder() / "poi_WithDrawing.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus";
    auto app = Application::create();
    auto wb = app->workbooks()->open(path.string());
    // With no sheet to go before and the last sheet to go after, the copy lands at the end, which
    // is why the code below takes it from the back of the list.
    wb->sheets()->item(1)->copy(std::nullopt, wb->sheets()->item(wb->sheets()->count()));
    auto& book = static_cast<Workbook&>(*wb).model();
    auto& copy = *book.sheets.back();
    ASSERT_FALSE(copy.shapes.empty());
    auto& moved = *copy.shapes.front();
    model::Box box = shapeBox(copy, moved);
    box.left += 30;
    placeShape(copy, moved, box);
    // Read afresh from disk, so the move made on the copy cannot have touched the expected text.
    const std::string read = anchors(*readWorkbook(path.string()));

    auto again = saved(book);
    const std::string both = anchors(*again);
    // The text follows sheet order and the copy is last, so the original sheets' lines form its
    // beginning. A move that leaked into the original drawing would change that beginning.
    EXPECT_EQ(both.substr(0, read.size()), read) << "the original's shapes are as read";
    ASSERT_EQ(again->sheets.back()->shapes.size(), copy.shapes.size());
    EXPECT_NEAR(shapeBox(*again->sheets.back(), *again->sheets.back()->shapes.front()).left,
                box.left, 1e-4);
}

// Test names may hold just letters, digits and underscores, so the file name goes through a helper
// to become one.
INSTANTIATE_TEST_SUITE_P(Corpus, DrawingAnchorsTest, ::testing::ValuesIn(corpusWorkbooks()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return testing_support::corpusTestName(info.param);
                         });

}  // namespace
}  // namespace spreadsheet::xlsx
