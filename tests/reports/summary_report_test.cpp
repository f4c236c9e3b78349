#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "explorer/categories.h"
#include "platform/excel/constants.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// Runs the summary report of the type on the first workbook.
std::string reportScript(int type) {
    return "dialog 18673 select 28735 0\ndialog 18673 select 28736 " + std::to_string(type) +
           "\ndialog 18673 press 18670\ncommand GenerateReport\n";
}

// A workbook with objects of every category on two worksheets and a chart sheet.
struct Reports : ::testing::Test {
    RunnerFixture f;
    std::shared_ptr<spreadsheet::Workbook> book;
    int reports = 1;

    void SetUp() override {
        f.run("new\nsheet Book1 Charts chart\n");
        book = f.runner().application().workbook("Book1");
        auto s1 = book->worksheet(1);
        auto s2 = book->worksheet(2);
        s1->addComment("B2", "Ann", "First");
        s2->addComment("C3", "", "Second");
        s1->addHyperlink("A5", "https://example.com/", "Sheet2!A1", "Example");
        s2->addHyperlink("A6", "", "Sheet1!B2");
        s1->addListObject("E1:F4", "Table1", true);
        s1->addShape(excel::shapeType::textBox, "Note", 10.7, 10, 100.9, 20.2, -1, "=A1*2");
        book->addName("Total", "=Sheet1!$A$1");
        s1->addName("Area", "=Sheet1!$A$1:$B$2", false);
        book->addName("Broken", "=#REF!$A$1");
        book->addName("Outside", "=[other.xlsx]Sheet1!$A$1");
        s1->setCell("A1", "21");
        s1->setCell("C12", "=A1*2");
        s1->setCell("D12", "=C12&\"00123\"");
        s2->setCell("A1", "=Sheet1!A1");
        s1->addValidation("H1:H10", 1, 1, "1", "10");
        s1->addValidation("J1:J3", 1, 1, "1", "10");
        s1->addValidation("K1:K2", 3, 1, "=$A$1:$A$3");
        s2->addFormatCondition("B1:B4", 1, 5, "3");
        s2->addFormatCondition("B1:B4", 2, 1, "=MOD(ROW(),2)=0");
        s1->addChartObject("Chart 1", 51, "");
        // Two data fields bring the values field onto the columns.
        s1->addPivotTable("L1:M5", "Pivot1", {"Region", "Year"},
                          {"Sum of Sales", "Count of Sales"});
        s2->addSmartTag("D4", "urn:example:smarttags#ticker", {{"Symbol", "ABC"}, {"Rate", "2"}});
        spreadsheet::FilterSpec on;
        on.on = true;
        on.op = excel::filterOperator::orOp;
        on.criteria1 = std::string("=East");
        on.criteria2 = std::string("=West");
        s2->setCell("F1", "Region");
        s2->setValue("G1", std::string("00123"));
        s2->setAutoFilter("F1:G5", {on});
        book->setSaved(true);
        f.run("activate Book1 Sheet1\n");
    }

    std::string reportName() const { return "Book" + std::to_string(reports); }
    std::shared_ptr<spreadsheet::Worksheet> lastReport() {
        return f.runner().application().workbook(reportName())->worksheet(1);
    }
    // The source's lines of the application dump.
    std::string sourceDump() {
        auto dump = f.run("dump excel\n");
        auto start = dump.find("workbook \"Book1\"");
        return dump.substr(start, dump.find("workbook \"Book2\"") - start);
    }
    // A new report of the type; its rows from 4 on, as the plain cell dump shows them.
    std::string rows(int type) {
        ++reports;
        return f.run(reportScript(type) + "dump cells " + reportName() + " Sheet1 A4:J40\n");
    }
};

// The rows of every type: the running number across sheets, "<none>" for
// empty texts, Yes/No columns, the global and broken names, the filter column
// that is not filtered, and validations on two ranges forming one group.
TEST_F(Reports, RowsOfEachType) {
    struct Case {
        int type;
        const char* rows;
    };
    const Case cases[] = {
        {0,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Ann\"\nD4 \"First\"\n"
         "A5 \"2\"\nB5 \"Sheet2\"\nC5 \"<none>\"\nD5 \"Second\"\n"},
        {1,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"https://example.com/\"\nD4 \"Sheet2!A1\"\n"
         "E4 \"Example\"\nF4 \"Range\"\n"
         "A5 \"2\"\nB5 \"Sheet2\"\nC5 \"<none>\"\nD5 \"Sheet1!B2\"\nE5 \"Sheet1!B2\"\n"
         "F5 \"Range\"\n"},
        {2,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Table1\"\nD4 \"2\"\nE4 \"2\"\nF4 \"Range\"\n"
         "G4 \"Yes\"\nH4 \"Yes\"\n"},
        // Every shape, the comments' own included; a shape without a text frame leaves D empty.
        {3,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Comment 1\"\nD4 \"First\"\nE4 \"96\"\nF4 \"55\"\n"
         "G4 \"0\"\nH4 \"No\"\n"
         "A5 \"2\"\nB5 \"Sheet1\"\nC5 \"Note\"\nD5 \"=A1*2\"\nE5 \"100\"\nF5 \"20\"\n"
         "G5 \"0\"\nH5 \"Yes\"\n"
         "A6 \"3\"\nB6 \"Sheet1\"\nC6 \"Chart 1\"\nE6 \"360\"\nF6 \"216\"\nG6 \"0\"\n"
         "H6 \"Yes\"\n"
         "A7 \"4\"\nB7 \"Sheet2\"\nC7 \"Comment 1\"\nD7 \"Second\"\nE7 \"96\"\nF7 \"55\"\n"
         "G7 \"0\"\nH7 \"No\"\n"},
        {4,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Sheet1!Area\"\nD4 \"=Sheet1!$A$1:$B$2\"\nE4 \"Yes\"\n"
         "F4 \"No\"\nG4 \"No\"\n"
         "A5 \"2\"\nB5 \" (GLOBAL)\"\nC5 \"Broken\"\nD5 \"=#REF!$A$1\"\nE5 \"No\"\n"
         "F5 \"No\"\nG5 \"Yes\"\n"
         "A6 \"3\"\nB6 \" (GLOBAL)\"\nC6 \"Outside\"\nD6 \"=[other.xlsx]Sheet1!$A$1\"\n"
         "E6 \"No\"\nF6 \"Yes\"\nG6 \"No\"\n"
         "A7 \"4\"\nB7 \" (GLOBAL)\"\nC7 \"Total\"\nD7 \"=Sheet1!$A$1\"\nE7 \"No\"\n"
         "F7 \"No\"\nG7 \"No\"\n"},
        {5,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"=A1*2\"\nD4 \"42\"\nE4 \"$C$12\"\nF4 \"$D$12\"\n"
         "G4 \"$A$1\"\n"
         "A5 \"2\"\nB5 \"Sheet1\"\nC5 \"=C12&\\\"00123\\\"\"\nD5 \"4200123\"\nE5 \"$D$12\"\n"
         "G5 \"$C$12\"\n"
         "A6 \"3\"\nB6 \"Sheet2\"\nC6 \"=Sheet1!A1\"\nD6 \"21\"\nE6 \"$A$1\"\n"},
        {6,
         "A4 \"1\"\nB4 \"Sheet2\"\nC4 \"urn:example:smarttags#ticker\"\nD4 \"$D$4\"\n"
         "E4 \"Name: Symbol, Value: ABC\\nName: Rate, Value: 2\"\n"},
        {7,
         "A4 \"1\"\nB4 \"Sheet2\"\nC4 \"Yes\"\nD4 \"$F$1\"\nE4 \"Region\"\nF4 \"=East\"\n"
         "G4 \"OR\"\nH4 \"=West\"\n"
         "A5 \"2\"\nB5 \"Sheet2\"\nC5 \"No\"\nD5 \"$G$1\"\nE5 \"00123\"\n"},
        {8,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Between 1 and 10\"\nD4 \"13\"\nE4 \"<none>\"\n"
         "F4 \"<none>\"\nG4 \"<none>\"\nH4 \"<none>\"\n"
         "A5 \"2\"\nB5 \"Sheet1\"\nC5 \"<none>\"\nD5 \"2\"\nE5 \"<none>\"\nF5 \"<none>\"\n"
         "G5 \"<none>\"\nH5 \"<none>\"\n"},
        {9,
         "A4 \"1\"\nB4 \"Sheet2\"\nC4 \"#1 Greater than 3\\n, #2 =MOD(ROW(),2)=0\"\n"
         "D4 \"4\"\n"},
        {10,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"Pivot1\"\nD4 \"<none>\"\nE4 \"<none>\"\n"
         "F4 \"Region\\nYear\"\nG4 \"Values\"\nH4 \"Sum of Sales\\nCount of Sales\"\n"
         "I4 \"<none>\"\n"
         "J4 \"<none>\"\n"},
        // A chart sheet without a title object leaves D empty; an embedded chart says so.
        {11,
         "A4 \"1\"\nB4 \"Chart Sheet\"\nC4 \"Charts\"\nE4 \" Clustered Column\"\n"
         "F4 \"No\"\nG4 \"Yes\"\nH4 \"No\"\n"
         "A5 \"2\"\nB5 \"Sheet1\"\nC5 \"Chart 1\"\nD5 \"<no title>\"\n"
         "E5 \" Clustered Column\"\nF5 \"No\"\nG5 \"Yes\"\nH5 \"No\"\n"},
        {12,
         "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"12\"\nD4 \"11\"\nE4 \"Visible\"\nF4 \"Sheet1\"\n"
         "A5 \"2\"\nB5 \"Sheet2\"\nC5 \"6\"\nD5 \"7\"\nE5 \"Visible\"\nF5 \"Sheet2\"\n"
         "A6 \"3\"\nB6 \"Sheet3\"\nC6 \"1\"\nD6 \"1\"\nE6 \"Visible\"\nF6 \"Sheet3\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(rows(c.type), c.rows);
    }
}

// Texts read from the workbook stay texts (a formula's text, a header with
// leading zeros); numbers read or counted are numbers.
TEST_F(Reports, TextsStayTextsAndNumbersStayNumbers) {
    rows(LBLFORMULAE);
    auto formulae = lastReport();
    EXPECT_EQ(formulae->cells()->item(4, 3)->value(), excel::Variant(std::string("=A1*2")));
    EXPECT_FALSE(formulae->cells()->item(4, 3)->hasFormula());
    EXPECT_EQ(formulae->cells()->item(4, 1)->value(), excel::Variant(1.0));
    EXPECT_EQ(formulae->cells()->item(4, 4)->value(), excel::Variant(42.0));
    EXPECT_EQ(formulae->cells()->item(5, 4)->value(), excel::Variant(std::string("4200123")));
    rows(LBLAUTOFILTERS);
    EXPECT_EQ(lastReport()->cells()->item(5, 5)->value(), excel::Variant(std::string("00123")));
}

// The grouping runs on a scratch sheet: the source keeps its sheets, rules,
// active sheet and Saved flag.
TEST_F(Reports, RuleReportsLeaveTheSourceAsItWas) {
    f.run("activate Book1\n");
    const auto before = sourceDump();
    rows(LBLVALIDATIONS);
    rows(LBLCONDFORMATS);
    EXPECT_EQ(book->worksheet(1)->model().validations.size(), 3u);
    EXPECT_EQ(book->worksheet(2)->model().conditionalFormats.size(), 1u);
    f.run("activate Book1\n");
    EXPECT_EQ(sourceDump(), before);
}

// CTRL ends a type that reads it after the row being written; the comments
// report does not read it.
TEST_F(Reports, HoldingCtrlStopsAfterTheFirstRow) {
    f.run("hold ctrl\n");
    EXPECT_EQ(rows(LBLFORMULAE),
              "A4 \"1\"\nB4 \"Sheet1\"\nC4 \"=A1*2\"\nD4 \"42\"\nE4 \"$C$12\"\n"
              "F4 \"$D$12\"\nG4 \"$A$1\"\n");
    EXPECT_NE(f.run("dump cells " + reportName() + " Sheet1 A3:G3\n"), "");
    EXPECT_NE(rows(LBLCOMMENTS).find("A5 \"2\""), std::string::npos);
}

TEST_F(Reports, TheTypeChosenLastIsPreselected) {
    rows(LBLCHARTS);
    f.run("dialog 18673 select 28735 0\ndialog 18673 press 18670\ncommand GenerateReport\n");
    ++reports;
    EXPECT_EQ(f.run("dump cells " + reportName() + " Sheet1 A3\n"), "A3 \"#\"\n");
    EXPECT_EQ(lastReport()->cells()->item(3, 8)->text(), "Has Pivot Fields");
}

// Typed text naming no report type is refused silently, a workbook that
// cannot be had with "Extract Error 1"; the dialog stays open both times.
TEST_F(Reports, EntriesThatNameNothingAreRefused) {
    auto out = f.run(
        "dialog 18673 set 28736 Everything\ndialog 18673 press 18670\ncommand GenerateReport\n"
        "dialog 18673 set 28735 Nowhere.xlsx\ndialog 18673 select 28736 0\n"
        "dialog 18673 press 18670\ncommand GenerateReport\ndump messages\n");
    EXPECT_EQ(out,
              "modal 18673 \"Generate Summary Report\" -> 2\n"
              "message caption=\"Vellumax\" text=\"Extract Error 1\" answer=OK\n"
              "modal 18673 \"Generate Summary Report\" -> 2\n");
    EXPECT_EQ(f.runner().application().workbook("Book2"), nullptr);
}

// With the most workbooks open no report workbook can be made: "Extract
// Error 2", the dialog stays open, and nothing else happens.
TEST_F(Reports, AReportWorkbookThatCannotBeMadeIsRefused) {
    auto& app = f.runner().application();
    while (app.workbooks()->count() < int(spreadsheet::Application::maxOpenWorkbooks))
        app.addWorkbook();
    f.run("activate Book1 Sheet1\n");
    const auto before = sourceDump();
    EXPECT_EQ(f.run(reportScript(LBLCOMMENTS) + "dump messages\n"),
              "message caption=\"Vellumax\" text=\"Extract Error 2\" answer=OK\n"
              "modal 18673 \"Generate Summary Report\" -> 2\n");
    EXPECT_EQ(app.workbooks()->count(), int(spreadsheet::Application::maxOpenWorkbooks));
    EXPECT_EQ(app.activeWorkbook()->name(), "Book1");
    EXPECT_EQ(sourceDump(), before);
    EXPECT_TRUE(app.screenUpdating());
}

}  // namespace
}  // namespace vellumax
