/*
 * Exercises the worksheet objects: comments, links, lists, shapes, names, filters, smart tags,
 * pivot tables and charts. The tests put objects in through the implementation's add methods and
 * read them back through the collections of the object model, whose items count from 1. Each test
 * starts from a new application with one new workbook, held by the fixture. The first test runs
 * the category count over a workbook that holds something of every category.
 */
#include <gtest/gtest.h>

#include "count_helper.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"

namespace {

using namespace excel;

class ObjectsTest : public ::testing::Test {
protected:
    // app must stay declared before wb, because wb is made by calling it.
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    std::shared_ptr<spreadsheet::Workbook> wb = app->addWorkbook();
};

TEST_F(ObjectsTest, TheThirteenCountsOfAFullWorkbook) {
    auto s1 = wb->worksheet(1);
    auto s2 = wb->worksheet(2);
    s1->addComment("B2", "Ann", "first");
    s2->addComment("A1", "Bob", "second");
    s2->addComment("C5", "", "third");
    s1->addHyperlink("A1", "http://example.com/");
    s1->addListObject("D1:E5", "Sales");
    s1->addShape(shapeType::autoShape);
    s1->addShape(shapeType::textBox, "Note", 0, 0, 50, 20, -1, "hello");
    // The drop-down is left out of the shape count, while the button below it is a form control
    // that does count.
    s1->addShape(shapeType::formControl, {}, 0, 0, 50, 20, formControlType::dropDown);
    s1->addShape(shapeType::formControl, {}, 0, 0, 50, 20, formControlType::button);
    wb->addName("Total", "=Sheet1!$A$1");
    s1->addName("Area", "=Sheet1!$A$1:$B$2");
    s1->setFormula("A2", "=1+1", 2.0).setFormula("A3", "=A2", 2.0);
    s2->setFormula("Z100", "=NOW()");
    s1->addSmartTag("C3", "urn:schemas-example:smarttags#stockticker");
    s2->setAutoFilter("A1:D20", {{true, filterOperator::orOp, "=A", "=B"}});
    s1->addValidation("F1:F10", validationType::wholeNumber, conditionOperator::between, "1", "9");
    s2->addValidation("G1:G3", validationType::list, 1, "a,b");
    s2->addFormatCondition("H1:H300", formatConditionType::cellValue, conditionOperator::greater,
                           "5");
    s2->addFormatCondition("J1", formatConditionType::expression, 0, "=TRUE");
    s1->addPivotTable("K1:M9", "Pivot");
    s1->addChartObject("Sales chart", chartType::pie, "Sales");
    wb->addChartSheet("Chart1");

    auto counts = countCategories(*app, *wb);
    // By slot: 3 comments; 1 link; 1 list; 3 shapes (autoshape, text box, button); 2 names, one of
    // them local to a sheet; 3 formulas (A2, A3, Z100); 1 smart tag; 4 filters, one for each
    // column of A:D; 10 + 3 = 13 validated cells; 1 sheet with conditional formats, though it has
    // two; 1 pivot table; 2 charts, one embedded and one on its own sheet; 3 worksheets, as the
    // chart sheet is not one of them.
    EXPECT_EQ(counts, (std::array<long long, 13>{3, 1, 1, 3, 2, 3, 1, 4, 13, 1, 1, 2, 3}));

    // Older versions have no lists (before 11) and no smart tags (before 10).
    app->setVersion("9.0");
    // The objects are still in the workbook; the lower version alone brings the two slots to 0.
    counts = countCategories(*app, *wb);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(counts[6], 0);
}

TEST_F(ObjectsTest, ShapesIncludeCommentAndChartShapes) {
    auto ws = wb->worksheet(1);
    ws->addComment("A1", "Ann", "x");
    ws->addChartObject();
    ws->addShape(shapeType::formControl, {}, 0, 0, 10, 10, formControlType::dropDown);
    auto shapes = ws->shapes();
    ASSERT_EQ(shapes->count(), 3);
    EXPECT_EQ(shapes->item(1)->type(), shapeType::comment);
    EXPECT_EQ(shapes->item(2)->type(), shapeType::chart);
    EXPECT_EQ(shapes->item(3)->type(), shapeType::formControl);
    EXPECT_EQ(shapes->item(3)->formControlType(), formControlType::dropDown);
    // The default name takes its number from the place among all shapes of the sheet: this is the
    // first drop-down but the third shape.
    EXPECT_EQ(shapes->item(3)->name(), "Drop Down 3");
    // Asking a shape of another type for its control type is an error, so callers must check
    // type() first, as the category count does.
    EXPECT_THROW(shapes->item(1)->formControlType(), Error);
    // Deleting the comment takes its shape.
    ws->comments()->item(1)->remove();
    EXPECT_EQ(ws->shapes()->count(), 2);
    // shapes was fetched before the removal. It now sees two items, so 3 is out of range.
    EXPECT_THROW(shapes->item(3)->name(), Error);  // the collection is live
}

TEST_F(ObjectsTest, NamesReadAsTheApplicationShowsThem) {
    wb->addName("Total", "=Sheet1!$A$1");
    wb->worksheet(1)->addName("Area", "=Sheet1!$B$2:$C$3");
    auto names = wb->names();
    ASSERT_EQ(names->count(), 2);
    // Names come in sorted order, so Area stands before Total although it was added later. A name
    // local to a sheet is shown with the sheet's name in front.
    EXPECT_EQ(names->item(1)->name(), "Sheet1!Area");
    EXPECT_EQ(names->item(1)->refersTo(), "=Sheet1!$B$2:$C$3");
    EXPECT_EQ(names->item(2)->name(), "Total");
    EXPECT_EQ(names->item("Sheet1!Area")->refersToRange()->address(), "$B$2:$C$3");
    EXPECT_EQ(wb->worksheet(1)->names()->count(), 1);
    wb->worksheet(1)->setName("My Data");
    // The prefix follows the sheet's new name, and the space in that name calls for quotes.
    EXPECT_EQ(names->item(1)->name(), "'My Data'!Area");
    // A1 would read as a cell address, so it is refused as a name.
    EXPECT_THROW(wb->names()->add("A1", "=1"), Error);
}

TEST_F(ObjectsTest, ObjectMembersTheListingReads) {
    auto ws = wb->worksheet(1);
    ws->addComment("C4", "Ann", "note");
    ws->addHyperlink("B2", "", "Sheet2!A1", "Go");
    ws->setAutoFilter("A1:C9", {{}, {true, filterOperator::andOp, ">1", "<5"}});
    ws->addSmartTag("D4", "urn:x#tag", {{"ticker", "MSFT"}});
    ws->addListObject("F1:G11", {}, true);
    ws->addPivotTable("J1:K5", {}, {"Region"}, {"Sum of Sales"});
    ws->addChartObject({}, chartType::line);

    EXPECT_EQ(ws->comments()->item(1)->parent()->address(false, false), "C4");
    auto link = ws->hyperlinks()->item(1);
    EXPECT_EQ(link->subAddress(), "Sheet2!A1");
    // The link's text was written into its empty anchor cell, where it reads back as the cell's
    // content.
    EXPECT_EQ(link->range()->formula(), "Go");
    auto filters = ws->autoFilter()->filters();
    // Two criteria were given, but the range A1:C9 has three columns and each has its filter. The
    // first one, given as {}, is there but off.
    ASSERT_EQ(filters->count(), 3);
    EXPECT_FALSE(filters->item(1)->on());
    EXPECT_EQ(filters->item(2)->operatorCode(), filterOperator::andOp);
    EXPECT_EQ(filters->item(2)->criteria2().toText(), "<5");
    EXPECT_EQ(ws->smartTags()->item(1)->properties()->item(1)->value(), "MSFT");
    auto list = ws->listObjects()->item(1);
    EXPECT_EQ(list->name(), "Table1");
    // F1:G11 spans eleven rows, of which nine count as list rows.
    EXPECT_EQ(list->listRowsCount(), 9);
    EXPECT_EQ(list->listColumnsCount(), 2);
    auto pivot = ws->pivotTables()->item("PivotTable1");
    EXPECT_EQ(pivot->rowFields()->item(1)->name(), "Region");
    EXPECT_EQ(pivot->tableRange1()->address(false, false), "J1:K5");
    auto chart = ws->chartObjects()->item(1);
    EXPECT_EQ(chart->chart()->chartType(), chartType::line);
    EXPECT_FALSE(chart->chart()->hasTitle());
    // Without a title chartTitle gives null, so hasTitle has to be asked before the title is used.
    EXPECT_EQ(chart->chart()->chartTitle(), nullptr);
    ws->protectSheet();
    // Once the sheet is protected, its chart can no longer be selected.
    EXPECT_THROW(chart->select(), Error);
}

// A link on cells shows what its first cell shows, also after the cell was
// edited and in the cell's number format; the text the link was made with
// stands in while the cell is empty and for a link on a shape.
TEST_F(ObjectsTest, TextToDisplayIsWhatTheAnchorCellShows) {
    auto ws = wb->worksheet(1);
    ws->addHyperlink("A1", "", "Sheet2!A1", "abc");
    ws->setCell("A1", "Link to Sheet2");
    ws->setValue("B2", 0.5);
    ws->range("B2")->setNumberFormat("0%");
    // The link covers four cells, but its first cell B2 alone decides the text: 0.5 in the format
    // 0% shows 50%.
    ws->addHyperlink("B2:C3", "https://example.com/");
    ws->addHyperlink("D4", "", "Sheet1!A1", "Go");
    // Emptying D4 takes away the text the link had put there, so the link falls back on its own
    // "Go".
    ws->range("D4")->setFormula("");
    auto shape = ws->addShape(shapeType::textBox, "Box");
    ws->hyperlinks()->add(shape, "https://example.com/", {}, {}, std::string("Shape link"));

    auto links = ws->hyperlinks();
    EXPECT_EQ(links->item(1)->textToDisplay(), "Link to Sheet2");
    EXPECT_EQ(links->item(2)->textToDisplay(), "50%");
    EXPECT_EQ(links->item(3)->textToDisplay(), "Go");
    EXPECT_EQ(links->item(4)->textToDisplay(), "Shape link");
}

}  // namespace
