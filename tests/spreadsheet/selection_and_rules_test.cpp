/*
 * Checks how validation rules and conditional formats are grouped, split and deleted, and what the
 * workbook reports as selected or scrolled to. Rules are added to a new sheet, removed through
 * ranges that searches or addresses give, and then read back as address strings or straight from
 * the model. Groups are formed by comparing the content of rules, so equal rules on separate
 * ranges belong together. The order of areas and blocks is part of what is compared, so a change
 * in how rectangles are cut or listed shows up here.
 */
#include <gtest/gtest.h>

#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"

namespace {

using excel::cellType::allFormatConditions;
using excel::cellType::allValidation;
using excel::cellType::sameFormatConditions;
using excel::cellType::sameValidation;
using Kind = spreadsheet::SelectionInfo::Kind;

// Each test gets its own copy of these members. They are initialised in declaration order, each
// from the one before, so their order matters.
struct SelectionAndRules : ::testing::Test {
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
    std::shared_ptr<spreadsheet::Worksheet> ws = wb->worksheet(1);

    // Returns the cells found as a relative address, and lets the error from specialCells through
    // when there are none.
    std::string found(const std::string& from, int type) {
        return ws->range(from)->specialCells(type)->address(false, false);
    }
};

// The scratch-sheet walk: take the first cell of all, its group, delete the group.
TEST_F(SelectionAndRules, ConsumingGroupsFindsEachOnceAndAllKeepsItsCells) {
    ws->addValidation("B2:C2", excel::validationType::wholeNumber, 1, "1", "5");
    ws->addValidation("A1", excel::validationType::list, 1, "a,b");
    ws->addValidation("E9", excel::validationType::wholeNumber, 1, "1", "5");
    ws->addValidation("A3:A4", excel::validationType::decimal, 5, "0");
    // Taken before the loop deletes anything, to be compared once all the rules are gone.
    auto all = ws->range("A1")->specialCells(allValidation);
    std::vector<std::string> groups;
    for (;;) {
        excel::RangePtr next;
        try {
            // The error for no cells found is the only way out of the loop. The try block holds
            // just this search, so an error while finding or deleting a group fails the test
            // instead of ending the walk quietly.
            next = ws->range("A1")->specialCells(allValidation);
        } catch (const excel::Error&) {
            break;
        }
        // "A1" is relative to the range found, so it means that range's first cell and not A1 of
        // the sheet.
        auto group = next->range("A1")->specialCells(sameValidation);
        groups.push_back(group->address(false, false));
        // Each pass has to delete its group, or the next search would find the same first cell
        // again and the loop would not end.
        group->validation()->remove();
    }
    // A1 comes first, then B2 brings E9 along because their rules are equal, and A3:A4 is left for
    // the third pass.
    EXPECT_EQ(groups, (std::vector<std::string>{"A1", "B2:C2,E9", "A3:A4"}));
    // A range found earlier still holds the cells it was found with.
    EXPECT_EQ(all->address(false, false), "A1,B2:C2,A3:A4,E9");
    EXPECT_EQ(all->count(), 6);
}

TEST_F(SelectionAndRules, DeletingPartOfARuleSplitsItAndLeavesTheOthers) {
    ws->addValidation("A1:C3", excel::validationType::wholeNumber, 1, "1", "9");
    ws->addValidation("E1", excel::validationType::list, 1, "x");
    ws->range("B2")->validation()->remove();
    // Eight of the nine cells of A1:C3 keep their rule, and E1 adds one.
    EXPECT_EQ(ws->range("A1")->specialCells(allValidation)->count(), 9);
    EXPECT_THROW(ws->range("B2")->validation()->type(), excel::Error);
    EXPECT_EQ(ws->range("E1")->validation()->formula1(), "x");
    // D1 had no rule, so one can be added. Its list differs from the one in E1, so D1 forms a
    // group alone although the two cells touch.
    ws->range("D1")->validation()->add(excel::validationType::list, {}, {}, "y");
    EXPECT_EQ(found("D1", sameValidation), "D1");
    EXPECT_THROW(ws->range("C3:E3")->validation()->add(excel::validationType::list), excel::Error);
}

TEST_F(SelectionAndRules, FormatGroupsFollowTheRulesOfEachCell) {
    struct Case {
        const char* address;
        const char* same;
    };
    // Equal rules on separate blocks are one group; where a second block
    // overlaps, its cells form a group of their own.
    ws->addFormatCondition("A1:A4", excel::formatConditionType::expression, 0, "=TRUE");
    ws->addFormatCondition("C1", excel::formatConditionType::expression, 0, "=TRUE");
    ws->addFormatCondition("A3:B5", excel::formatConditionType::cellValue, 5, "1");
    // A3:A4 carries both rules. The rest of the second block, B3:B4 and A5:B5, has one rule and
    // forms a third group beside A1:A2,C1.
    const Case cases[] = {
        {"A1", "A1:A2,C1"}, {"C1", "A1:A2,C1"}, {"A4", "A3:A4"}, {"B4", "B3:B4,A5:B5"}};
    for (const auto& c : cases)
        EXPECT_EQ(found(c.address, sameFormatConditions), c.same) << c.address;
    EXPECT_EQ(ws->range("A3")->formatConditions()->count(), 2);
    ws->range("A3:A4")->specialCells(sameFormatConditions)->formatConditions()->remove();
    EXPECT_EQ(found("A1", allFormatConditions), "A1:A2,C1,B3:B4,A5:B5");
    EXPECT_EQ(found("B5", sameFormatConditions), "B3:B4,A5:B5");
    // Deleting the condition through A1 takes it from its whole block, A2 included. The equal rule
    // on C1 is a block of its own and stays.
    ws->range("A1")->formatConditions()->item(1)->remove();
    EXPECT_EQ(found("C1", sameFormatConditions), "C1");
}

// Blocks that go leave the others in their order, for the cells they share
// and in a saved file, however deletions, reads and additions interleave.
TEST_F(SelectionAndRules, DeletedBlocksKeepTheOrderOfTheRestAndLeaveNoEmptyBlock) {
    // Writes each block as its number of rectangles, a colon and its formulas, such as "1:=3", so
    // one comparison covers the order, the formulas and any block left without cells.
    auto listed = [](const spreadsheet::model::Sheet& sheet) {
        std::vector<std::string> blocks;
        for (const auto& block : sheet.conditionalFormats) {
            std::string text = std::to_string(block->ranges.size()) + ":";
            for (const auto& rule : block->rules) text += rule->formula1;
            blocks.push_back(text);
        }
        return blocks;
    };
    const std::pair<const char*, const char*> blocks[] = {
        {"A1:B1", "=1"}, {"F1", "=2"}, {"B1:C1", "=3"}, {"G1", "=4"}, {"A1:C1", "=5"}};
    for (const auto& [address, formula] : blocks)
        ws->addFormatCondition(address, excel::formatConditionType::expression, 0, formula);
    ws->range("F1")->formatConditions()->remove();
    EXPECT_EQ(listed(ws->model()), (std::vector<std::string>{"1:=1", "1:=3", "1:=4", "1:=5"}));
    // This deletion follows a read of the model and comes just before an addition, so the order
    // has to hold across all three. The new rule on B1 goes to the end.
    ws->range("G1")->formatConditions()->remove();
    ws->addFormatCondition("B1", excel::formatConditionType::expression, 0, "=6");

    const std::vector<std::string> expected{"1:=1", "1:=3", "1:=5", "1:=6"};
    EXPECT_EQ(listed(ws->model()), expected);
    auto conditions = ws->range("B1")->formatConditions();
    // B1 lies in A1:B1, B1:C1, A1:C1 and its own new block, which are the four blocks left, so its
    // conditions must come in the same order as the list.
    ASSERT_EQ(conditions->count(), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(conditions->item(i)->formula1(), expected[std::size_t(i - 1)].substr(2));
    auto saved = spreadsheet::xlsx::readWorkbookBytes(
        spreadsheet::xlsx::writeWorkbookBytes(wb->model(), "Rules.xlsx"), "Rules.xlsx");
    EXPECT_EQ(listed(*saved->sheets.at(0)), expected);
}

// A later area of one deletion cuts what an earlier one left of a rectangle.
TEST_F(SelectionAndRules, OverlappingAreasOfOneDeletionCutInTurn) {
    ws->addValidation("A1:A10", excel::validationType::wholeNumber, 1, "1", "9");
    ws->addFormatCondition("A1:A10", excel::formatConditionType::expression, 0, "=TRUE");
    // Removing A4:A5 leaves A1:A3 and A6:A10. A3:A8 then cuts these to A1:A2 and A9:A10, and A8
    // finds nothing left to cut.
    ws->range("A4:A5,A3:A8,A8")->validation()->remove();
    ws->range("A4:A5,A3:A8,A8")->formatConditions()->remove();
    EXPECT_EQ(found("A1", sameValidation), "A1:A2,A9:A10");
    EXPECT_EQ(ws->range("A1")->formatConditions()->item(1)->appliesTo()->address(false, false),
              "A1:A2,A9:A10");
}

TEST_F(SelectionAndRules, SelectionInfoNamesCellsShapesAndCharts) {
    auto box = ws->addShape(excel::shapeType::autoShape, "Box");
    auto chart = ws->addChartObject("Sales");
    auto chartSheet = wb->addChartSheet("Graph");
    // Asks the workbook anew on each call, so every check sees the selection as the step before it
    // left it.
    auto info = [&] {
        auto s = wb->selectionInfo();
        return std::pair{s.kind, s.text};
    };
    EXPECT_EQ(info(), std::pair(Kind::range, std::string("A1")));
    ws->range("A1:B3,D5")->select();
    EXPECT_EQ(info(), std::pair(Kind::range, std::string("A1:B3,D5")));
    box->select();
    EXPECT_EQ(info(), std::pair(Kind::shape, std::string("Box")));
    // The window's selection is a range, so it is null while a shape is selected; selectionInfo
    // still names the shape.
    EXPECT_EQ(app->activeWindow()->selection(), nullptr);
    chart->select();
    EXPECT_EQ(info(), std::pair(Kind::chart, std::string("Sales")));
    chart->chart()->chartArea()->select();
    EXPECT_EQ(info(), std::pair(Kind::chartArea, std::string("Sales")));
    // Deleting the selected chart must not leave its name behind. The selection falls back to A1,
    // not to the A1:B3,D5 chosen earlier.
    chart->remove();
    EXPECT_EQ(info(), std::pair(Kind::range, std::string("A1")));
    // The chart sheet is not active yet, so its chart area can't be selected; selecting the sheet
    // first makes the same call work.
    EXPECT_THROW(chartSheet->chartArea()->select(), excel::Error);
    chartSheet->select();
    chartSheet->chartArea()->select();
    EXPECT_EQ(info(), std::pair(Kind::chartArea, std::string("Graph")));
}

TEST_F(SelectionAndRules, ScrollIntoViewPutsTheTopLeftCellFirst) {
    auto window = app->activeWindow();
    // The point lies 100 points across and 31 down. Two default columns of 48 points end at 96 and
    // two rows of 15 end at 30, so it falls in the third column and third row.
    window->scrollIntoView(100, 31, 50, 50);
    EXPECT_EQ(std::pair(window->scrollRow(), window->scrollColumn()), std::pair(3, 3));
    ws->range("A1")->setRowHeight(30);
    ws->range("A1")->setColumnWidth(20);  // 145 pixels, 108.75 points
    // Row 1 now ends at 30 and column A at 108.75, so the same point falls in row 2 and column 1.
    window->scrollIntoView(100, 31, 50, 50);
    EXPECT_EQ(std::pair(window->scrollRow(), window->scrollColumn()), std::pair(2, 1));
}

}  // namespace
