// Shapes follow the cells they are anchored to as the application moves
// them: by both corners, by the top left corner only, or not at all.
#include "spreadsheet/shape_anchor.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {
namespace {

using model::Placement;

struct Box {
    double left, top, width, height;
};

void expectBox(const excel::Shape& shape, Box want) {
    EXPECT_DOUBLE_EQ(shape.left(), want.left);
    EXPECT_DOUBLE_EQ(shape.top(), want.top);
    EXPECT_DOUBLE_EQ(shape.width(), want.width);
    EXPECT_DOUBLE_EQ(shape.height(), want.height);
}

class ShapeAnchorTest : public ::testing::Test {
protected:
    // A shape of each placement over B2:D4 of a new sheet (columns of 48
    // points, rows of 15): from B2 + (12, 5) to D4 + (16, 13).
    excel::ShapePtr add(Placement placement) {
        auto shape = ws->addShape(excel::shapeType::autoShape, {}, 60, 20, 100, 38);
        auto& held = *ws->model().shapes.back();
        held.placement = placement;
        placeShape(ws->model(), held, {60, 20, 100, 38});
        return shape;
    }

    std::shared_ptr<Application> app = Application::create();
    std::shared_ptr<Worksheet> ws = app->addWorkbook()->worksheet(1);
};

TEST_F(ShapeAnchorTest, EachPlacementFollowsRowAndColumnChangesAsTheApplicationDoes) {
    struct Case {
        const char* change;
        std::function<void(Worksheet&)> apply;
        Box moveAndSize, move;
    };
    const Box still{60, 20, 100, 38};
    const Case cases[] = {
        // Column A of 20 characters and its padding is 145 pixels: 60.75 points wider.
        {"a wider column before it",
         [](Worksheet& s) { s.range("A1")->setColumnWidth(20); },
         {120.75, 20, 100, 38},
         {120.75, 20, 100, 38}},
        {"a hidden column inside it",
         [](Worksheet& s) { s.range("C1")->setColumnWidth(0); },
         {60, 20, 52, 38},
         still},
        // Column B of 1 character is 12 pixels: the offset of 12 is held at 9.
        {"its first column narrower than its offset",
         [](Worksheet& s) { s.range("B1")->setColumnWidth(1); },
         {57, 20, 64, 38},
         {57, 20, 100, 38}},
        {"a taller row above it",
         [](Worksheet& s) { s.range("A1")->setRowHeight(30); },
         {60, 35, 100, 38},
         {60, 35, 100, 38}},
        {"a taller row inside it",
         [](Worksheet& s) { s.range("A3")->setRowHeight(45); },
         {60, 20, 100, 68},
         still},
        {"a hidden row inside it",
         [](Worksheet& s) { s.model().hiddenRows.insert(3); },
         {60, 20, 100, 23},
         still},
        // Its top row hidden: it starts where row 3 does, at 15 points.
        {"its first row hidden",
         [](Worksheet& s) { s.model().hiddenRows.insert(2); },
         {60, 15, 100, 28},
         {60, 15, 100, 38}},
        {"every row of it hidden",
         [](Worksheet& s) {
             s.model().hiddenRows.insert({2, 3, 4});
         },
         {60, 15, 100, 0},
         {60, 15, 100, 38}},
        {"cells after it",
         [](Worksheet& s) { s.range("F9")->setRowHeight(50), s.range("F9")->setColumnWidth(30); },
         still, still},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        ws = app->addWorkbook()->worksheet(1);
        auto moveAndSize = add(Placement::moveAndSize);
        auto move = add(Placement::move);
        auto floating = add(Placement::freeFloating);
        c.apply(*ws);
        expectBox(*moveAndSize, c.moveAndSize);
        expectBox(*move, c.move);
        expectBox(*floating, still);
    }
}

TEST_F(ShapeAnchorTest, PlacingAShapeAnchorsItToTheCellsThereNow) {
    auto shape = add(Placement::moveAndSize);
    EXPECT_EQ(shape->topLeftCell()->address(), "$B$2");
    const auto& held = *ws->model().shapes.back();
    EXPECT_EQ(held.from, (model::CellAnchor{1, 1, 12, 5}));
    EXPECT_EQ(held.to, (model::CellAnchor{3, 3, 16, 13}));

    // Moved down into row 4 and made narrower, then row 1 grows: it goes
    // with row 4 and keeps the size it was given.
    shape->setTop(50);
    shape->setWidth(30);
    EXPECT_EQ(shape->topLeftCell()->address(), "$B$4");
    ws->range("A1")->setRowHeight(30);
    expectBox(*shape, {60, 65, 30, 38});

    // A hidden row under a placed corner: the visible row after it takes it.
    ws->model().hiddenRows.insert(6);
    shape->setTop(30 + 15 * 4);  // the top of row 6, which is row 7's too
    EXPECT_EQ(shape->topLeftCell()->address(), "$B$7");

    // A point beyond the last column is held at the sheet's right edge.
    shape->setLeft(1e9);
    EXPECT_EQ(ws->model().shapes.back()->from.column, maxColumns - 1);
}

TEST_F(ShapeAnchorTest, PicturesAndChartsAddedByAScriptMoveAndSizeWithTheirCells) {
    auto chart = ws->addChartObject("Sales", excel::chartType::columnClustered, "", 96, 30, 96, 30);
    auto note = ws->addComment("A1", "Ann", "floats");
    ws->range("A1")->setColumnWidth(20);
    ws->range("A1")->setRowHeight(30);
    EXPECT_DOUBLE_EQ(chart->left(), 96 + 60.75);
    EXPECT_DOUBLE_EQ(chart->top(), 45);
    EXPECT_DOUBLE_EQ(chart->width(), 96);
    EXPECT_DOUBLE_EQ(note->shape()->left(), 0) << "a note stays where it is";
}

}  // namespace
}  // namespace spreadsheet
