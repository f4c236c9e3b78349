/*
 * Expands one category node of the Home tree through script commands and compares the object lines
 * that appear below it. A fixture fills one workbook with known objects; other tests open corpus
 * workbooks and are skipped when these are absent. A listing is dumped as text and then cut down
 * to its object lines. The later tests use the same listings to check side effects: the saved
 * flag, the active sheet, the sheet count, the message order and the selection.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/constants.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/corpus_table.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// A workbook with objects of every category on two worksheets and a chart sheet.
struct Listings : ::testing::Test {
    RunnerFixture f;
    std::shared_ptr<spreadsheet::Workbook> book;

    void SetUp() override {
        f.run("new\nsheet Book1 Charts chart\n");
        book = f.runner().application().workbook("Book1");
        auto s1 = book->worksheet(1);
        auto s2 = book->worksheet(2);
        s1->addComment("B2", "Ann", "First");
        s2->addComment("C3", "", "Second");
        s1->addHyperlink("A5", "https://example.com/", "Sheet2!A1");
        s2->addHyperlink("A6", "", "Sheet1!B2");
        s1->addListObject("E1:F4", "Table1");
        s1->addShape(excel::shapeType::autoShape, "Box");
        // Drop is a drop-down form control, a kind the Shapes listing leaves out, so Box is the
        // single line expected there.
        s1->addShape(excel::shapeType::formControl, "Drop", 10, 10, 50, 20,
                     excel::formControlType::dropDown);
        book->addName("Total", "=Sheet1!$A$1");
        s1->addName("Area", "=Sheet1!$A$1:$B$2");
        s1->setCell("C12", "=A1+1");
        s2->setCell("A1", "=Sheet1!A1");
        s1->addValidation("H1:H10", 1, 1, "1", "10");
        s1->addValidation("J1:J3", 3, 1, "=$A$1:$A$3");
        s2->addFormatCondition("B1:B4", 1, 5, "3");
        // Both conditions cover B1:B4, so they share one line that numbers them #1 and #2.
        s2->addFormatCondition("B1:B4", 2, 1, "=MOD(ROW(),2)=0");
        s1->addChartObject("Chart 1", 51, "");
        s1->addPivotTable("L1:M5", "Pivot1");
        book->setSaved(true);
        // Expanding the workbook node is what counts its categories, so it has to come after the
        // objects are in place.
        f.run("expand Book1\n");
    }

    std::string listed(int category) {
        // Children are addressed by position from 1, while category codes start at 0: category 8
        // is Book1>#9.
        std::string path = "Book1>#" + std::to_string(category + 1);
        // Collapsing again keeps this category's lines out of the next dump, which covers the
        // whole Home tree.
        return f.run("expand " + path + "\ndump tree Home\ncollapse " + path + "\n");
    }
};

// The object lines of a Home tree dump (three levels deep).
std::string objectLines(const std::string& dump) {
    std::string out;
    std::size_t start = 0;
    while (start < dump.size()) {
        auto end = dump.find('\n', start);
        auto line = dump.substr(start, end - start + 1);
        // Workbook nodes have no indent and categories have two spaces, so four spaces mark an
        // object.
        if (line.rfind("    ", 0) == 0) out += line.substr(4);
        start = end + 1;
    }
    return out;
}

TEST_F(Listings, LabelsOfEachCategory) {
    struct Case {
        int category;
        const char* lines;
    };
    // For comments, lists and shapes the stored number is the object's index times 65536 plus the
    // worksheet's index: 65538 is 1 times 65536 plus 2, the first comment of Sheet2, and 131073 is
    // the second shape of Sheet1. Names and chart sheets add 0. Formulae, validations and
    // conditional formats store the sheet index alone and end the label in twelve digits, seven
    // for the row and five for the column: C12 gives 0000012 and 00003.
    const Case cases[] = {
        {0, "\"1. (Sheet1: Ann, First\" =65537\n\"2. (Sheet2: Second\" =65538\n"},
        {1,
         "\"1. (Sheet1: https://example.com/, Sheet2!A1\" =65537\n\"2. (Sheet2: Sheet1!B2\" "
         "=65538\n"},
        {2, "\"1. (Sheet1: Table1, 3 Row(s) x 2 Column(s)\" =65537\n"},
        // The comment's shape is the first of the sheet's shapes.
        {3, "\"1. (Sheet1: Box, \" =131073\n"},
        // The names collection is in name order; the workbook-level name is listed first all the
        // same.
        {4, "\"1. Total=Sheet1!$A$1\" =131072\n\"2. Sheet1!Area=Sheet1!$A$1:$B$2\" =65536\n"},
        {5,
         "\"1. (Sheet1: C12=A1+1, 000001200003\" =1\n\"2. (Sheet2: A1=Sheet1!A1, 000000100001\" "
         "=2\n"},
        {8,
         "\"1. (Sheet1: Between 1 and 10, 10 cell(s)000000100008\" =1\n"
         "\"2. (Sheet1: , 3 cell(s)000000100010\" =1\n"},
        {9, "\"1. (Sheet2: #1 Greater than 3, #2 =MOD(ROW(),2)=0, 4 cell(s)000000100002\" =2\n"},
        {10, "\"1. (Sheet1: Pivot1\" =65537\n"},
        {11,
         "\"1. (CHART SHEET: Type:  Clustered Column, Name: Charts\" =65536\n"
         "\"2. (Sheet1: Type:  Clustered Column, Name: Chart 1, Title: <no title>\" =65537\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        EXPECT_EQ(objectLines(listed(c.category)), c.lines);
    }
}

// The Home tree after expanding one category of a corpus workbook; nullopt
// when the corpus or the file is absent.
std::optional<std::string> corpusListing(const std::string& file, const std::string& category) {
    auto found = testing_support::corpusFile(file);
    if (!found) return std::nullopt;
    const auto& path = *found;
    RunnerFixture f;
    const std::string book = "\"" + file + "\"";
    // The workbook node is expanded first, since its categories are not counted before that; the
    // category is then addressed by its label instead of its position.
    return f.run("open \"" + path.string() + "\"\nexpand " + book + "\nexpand " + book + ">\"" +
                 category + "\"\ndump tree Home\n");
}

// A title without text of its own shows the only series' name; a chart of
// two series has no automatic title, so its chart sheet's label has no Title.
TEST(ChartListing, AutomaticTitlesReadAsTheApplicationShowsThem) {
    struct Case {
        const char* file;
        const char* charts;
    };
    const Case cases[] = {
        {"openpyxl_contains_chartsheets.xlsx",
         "\"1. (CHART SHEET: Type:  Scatter with Lines, Name: chart, Title: y\" =65536\n"
         "\"2. (moredata: Type:  Clustered Column, Name: Chart 1, Title: count\" =65538\n"},
        {"poi_WithChartSheet.xlsx",
         "\"1. (CHART SHEET: Type:  Stacked Column, Name: Chart2, Title: Total\" =65536\n"},
        {"calamine_any_sheets.xlsx",
         "\"1. (CHART SHEET: Type:  Clustered Column, Name: Chart\" =65536\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto dump = corpusListing(c.file, "Charts");
        // GTEST_SKIP returns from the test body, so one absent file also ends the cases after it.
        if (!dump) GTEST_SKIP() << c.file << " of the corpus is absent";
        EXPECT_EQ(objectLines(*dump), c.charts);
    }
}

// A dynamic filter's criteria is the application's number for its type.
TEST(AutoFilterListing, DynamicFiltersCarryTheirCriterion) {
    auto dump = corpusListing("sheetjs_AutoFilter.xlsx", "Auto Filters");
    if (!dump) GTEST_SKIP() << "sheetjs_AutoFilter.xlsx of the corpus is absent";
    // The digits run together: 34 is the criterion, then 0000001 and 00001 are row 1 and column 1.
    EXPECT_NE(dump->find("\"26. (Average: On34000000100001\" =7\n"), std::string::npos);
    EXPECT_NE(dump->find("\"30. (Average: On33000000100005\" =7\n"), std::string::npos);
}

// Loaded names keep the order the file stores them in, the application's.
TEST(NameListing, LoadedNamesKeepTheFilesOrder) {
    struct Case {
        const char* file;
        const char* first;
        const char* second;
    };
    // Both pairs run against byte order: à begins with a byte above e, and _ sorts after 2. A
    // listing that sorted the names by bytes would put the second one first.
    const Case cases[] = {
        {"poi_57181.xlsm", "Appels_envoyés_à_un_GT_remote=", "Appels_envoyés_en_entraide="},
        {"poi_shared_formulas.xlsx", "210_1___lab=", "210_1_220___lab="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto dump = corpusListing(c.file, "Names");
        if (!dump) GTEST_SKIP() << c.file << " of the corpus is absent";
        auto first = dump->find(c.first);
        ASSERT_NE(first, std::string::npos);
        EXPECT_LT(first, dump->find(c.second));
    }
}

// Listing validations and conditional formats works through a temporary sheet in the workbook,
// which could change the saved flag, the active sheet and the sheet count. All three are compared
// with their state before the listings.
TEST_F(Listings, ScratchWalksLeaveTheWorkbookAsItWas) {
    f.run("activate Book1 Sheet2\n");
    book->setSaved(true);
    listed(8);
    listed(9);
    std::string excel = f.run("dump excel\n");
    EXPECT_NE(excel.find("saved=1"), std::string::npos) << excel;
    EXPECT_EQ(book->sheets()->count(), 4) << "no scratch sheet is left";
    EXPECT_NE(excel.find("sheet \"Sheet2\" worksheet visible=-1 protected=0 active"),
              std::string::npos)
        << excel;
    // The source sheets keep their rules.
    EXPECT_NE(objectLines(listed(8)), "");
}

// Three groups could be listed: H1:H10 and J1:J3 on Sheet1 and D1:D2 on Sheet2. With ctrl held,
// the walk stops after the first and still leaves no scratch sheet behind.
TEST_F(Listings, HoldingCtrlCancelsAfterTheCurrentGroup) {
    auto s2 = book->worksheet(2);
    s2->addValidation("D1:D2", 1, 3, "7");
    f.run("hold ctrl\n");
    std::string lines = objectLines(listed(8));
    f.run("hold none\n");
    EXPECT_EQ(lines, "\"1. (Sheet1: Between 1 and 10, 10 cell(s)000000100008\" =1\n");
    EXPECT_EQ(book->sheets()->count(), 4);
}

// Validations need a scratch sheet, which a protected structure forbids, so they list nothing and
// one message is shown. Comments need none and are still listed.
TEST_F(Listings, AProtectedStructureRefusesOnlyTheScratchCategories) {
    book->protect(std::nullopt, true, std::nullopt);
    EXPECT_EQ(objectLines(listed(8)), "");
    EXPECT_EQ(f.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"The workbook structure is protected. Please "
              "unprotect and try "
              "again.\" answer=OK\n");
    EXPECT_NE(objectLines(listed(0)), "");
}

// dump messages lists every kind of record in the order they happened.
TEST_F(Listings, MessagesComeInTheOrderOfEvents) {
    book->protect(std::nullopt, true, std::nullopt);
    // Each double-click or refused expansion leaves one record of its own kind: a control, a
    // message, keys or a dialog. The expansions of Hyperlinks, Comments and Names leave none.
    EXPECT_EQ(f.run("expand Book1>Hyperlinks\ndblclick Book1>Hyperlinks>#1\n"
                    "expand Book1>Validations\nexpand Book1>Comments\n"
                    "dblclick Book1>Comments>#1\nexpand Book1>Names\n"
                    "dblclick Book1>Names>#1\ndump messages\n"),
              "control 1577\n"
              "message caption=\"Vellumax\" text=\"The workbook structure is protected. Please "
              "unprotect and try again.\" answer=OK\n"
              "keys SHIFT+F2\n"
              "dialog 61\n");
}

TEST_F(Listings, ClickingAnItemSelectsItsObject) {
    struct Case {
        int category;
        const char* selection;
    };
    // Names come last so that A1 has to be selected by the click: the case before leaves H1:H10
    // selected on Sheet1. Category 8 selects the whole range of the group, not just its first
    // cell.
    const Case cases[] = {
        {0, "sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"B2\""},
        {5, "sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"C12\""},
        {8, "sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"H1:H10\""},
        {4, "sheet \"Sheet1\" worksheet visible=-1 protected=0 active selection=\"A1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        std::string path = "Book1>#" + std::to_string(c.category + 1);
        // Sheet2 is made active before each click, so Sheet1 can become active again only through
        // the steps that follow.
        std::string out = f.run("activate Book1 Sheet2\nexpand " + path + "\nclick " + path +
                                ">#1\ndump excel\ncollapse " + path + "\n");
        EXPECT_NE(out.find(c.selection), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace vellumax
