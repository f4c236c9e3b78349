// Summary reports of workbooks made by the real application, one per type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus_table.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// The report's cells from row 4 on by address, as the plain cell dump shows
// them (JSON strings); nullopt when the corpus or the file is absent.
std::optional<std::map<std::string, std::string>> corpusReport(const std::string& file, int type) {
    // Looked up before the runner is created, so an absent file costs nothing and reaches the
    // caller as nullopt.
    auto found = testing_support::corpusFile(file);
    if (!found) return std::nullopt;
    const auto& path = *found;
    // A new runner for each call keeps workbook names predictable: the opened file keeps its own
    // name, and the report is the first new workbook, Book1.
    RunnerFixture f;
    // The dialog's answers are scripted before the command that opens it. Control 28735 picks the
    // workbook, here the first entry, and 28736 the report type. The dump starts at row 4, where
    // the entries begin, and its end at row 1000 leaves ample room: the longest report expected
    // below has 51 entries and ends at row 54.
    auto dump = f.run("open \"" + path.string() + "\"\ntick 600\ndialog 18673 select 28735 0\n" +
                      "dialog 18673 select 28736 " + std::to_string(type) +
                      "\ndialog 18673 press 18670\ncommand GenerateReport\n" +
                      "dump cells Book1 Sheet1 A4:J1000\n");
    std::map<std::string, std::string> cells;
    // Reading line by line works because a line break inside a cell's text is dumped as the two
    // characters \n, so each cell takes one line.
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        auto blank = line.find(' ');
        cells[line.substr(0, blank)] = line.substr(blank + 1);
    }
    return cells;
}

// Checks the number of entries in each report but only a sample of its cells, enough to show that
// the columns hold what the file contains.
TEST(CorpusReports, EachTypeReportsWhatTheWorkbookHolds) {
    struct Case {
        const char* file;
        int type;
        // Entries expected in the report, one to a sheet row, without the rows above row 4.
        int rows;
        // Expected texts by address, written as the dump shows them: with their surrounding
        // quotes, and with \\n in the source standing for the dump's escaped line break.
        std::vector<std::pair<std::string, std::string>> cells;
    };
    // Covers types 0 to 12 in order, with type 1 twice: once for a link inside the workbook and
    // once for web links.
    const Case cases[] = {
        {"sheetjs_comments_stress_test.xlsx",
         0,
         28,
         {{"B4", "\"Sheet2\""},
          {"C4", "\"Author\""},
          {"D4", "\"Author:\\nGod thinks this is good\""}}},
        // The display text is what the anchor cell shows, not the text the
        // file kept from when the link was made ("abc").
        {"sheetjs_internal_link.xlsx",
         1,
         5,
         {{"C4", "\"<none>\""},
          {"D4", "\"Sheet2!A1\""},
          {"E4", "\"Link to Sheet2\""},
          {"F4", "\"Range\""}}},
        {"sheetjs_hyperlink_stress_test_2011.xlsx",
         1,
         7,
         {{"C5", "\"http://oss.sheetjs.com\""}, {"E5", "\"OSS\""}, {"D6", "\"foo\""}}},
        {"calamine_table-multiple.xlsx",
         2,
         4,
         {{"C4", "\"Inventory\""},
          {"D4", "\"4\""},
          {"E4", "\"3\""},
          {"F4", "\"Range\""},
          {"G4", "\"Yes\""},
          {"H4", "\"No\""}}},
        {"poi_WithTextBox.xlsx",
         3,
         1,
         {{"C4", "\"TextBox 1\""},
          {"D4", "\"Line 1\\nLine 2\\nLine 3\""},
          {"E4", "\"261\""},
          {"F4", "\"61\""},
          {"H4", "\"Yes\""}}},
        {"libxlsxwriter_defined_name01.xlsx",
         4,
         10,
         {{"B4", "\" (GLOBAL)\""},
          {"C4", "\"_Egg\""},
          {"D4", "\"=Sheet1!$A$1\""},
          {"B5", "\"Sheet1\""},
          {"C5", "\"Sheet1!_FilterDatabase\""},
          {"E5", "\"Yes\""}}},
        // A formula's value that is a text stays that text.
        {"poi_shared_formulas.xlsx",
         5,
         40,
         {{"B4", "\"Label\""},
          {"C4", "\"=B2\""},
          {"D4", "\"ProductionOrderConfirmation\""},
          {"E4", "\"$A$2\""},
          {"G4", "\"$B$2\""}}},
        {"sheetjs_smart_tags_2007.xlsx",
         6,
         3,
         {{"D4", "\"$B$1\""},
          {"E4",
           "\"Name: Year, Value: 2014\\nName: Day, Value: 6\\nName: Month, Value: "
           "6\\nName: ls, Value: trans\""},
          {"E5", "\"<none>\""}}},
        {"sheetjs_AutoFilter.xlsx",
         7,
         50,
         {{"B4", "\"Just Filter\""},
          {"C4", "\"No\""},
          {"D4", "\"$A$1\""},
          {"E4", "\"Code\""},
          {"C9", "\"Yes\""},
          {"F9", "\"=1\""},
          {"G9", "\"<none>\""},
          {"H9", "\"<none>\""}}},
        {"poi_DataValidations-49244.xlsx",
         8,
         51,
         {{"C4", "\"<none>\""},
          {"D4", "\"1\""},
          {"E4", "\"Choose a Country Code.\""},
          {"H4", "\"Invalid Country Code\""}}},
        {"poi_ConditionalFormattingSamples.xlsx",
         9,
         24,
         {{"B4", "\"Products1\""}, {"C4", "\"#1 \""}, {"D4", "\"21\""}}},
        {"sheetjs_pivot_table_test.xlsm",
         10,
         3,
         {{"B4", "\"PTCompact\""},
          {"C4", "\"PivotTable1\""},
          {"F4", "\"Sport\""},
          {"G4", "\"Quarter\""},
          {"H4", "\"Sum of Sales\""},
          {"I4", "\"<none>\""},
          // The field that "Sum of Sales" sums is on no axis.
          {"J4", "\"Sales\""}}},
        {"poi_WithChartSheet.xlsx",
         11,
         1,
         {{"B4", "\"Chart Sheet\""},
          {"C4", "\"Chart2\""},
          {"D4", "\"Total\""},
          {"E4", "\" Stacked Column\""},
          {"H4", "\"Yes\""}}},
        {"sheetjs_sheet_visibility.xlsx",
         12,
         3,
         {{"B5", "\"Hidden\""},
          {"E5", "\"Hidden\""},
          {"E6", "\"Very Hidden\""},
          {"F6", "\"Sheet3\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto cells = corpusReport(c.file, c.type);
        // GTEST_SKIP returns from the whole test, so the cases after the first absent file are not
        // run either.
        if (!cells) GTEST_SKIP() << c.file << " of the corpus is absent";
        int rows = 0;
        // Every entry has its running number in column A, so counting the A cells counts the
        // entries. The first letter is enough to tell the column, as the dump ends at J and no
        // address starts with AA. The comparison adds 1 or 0.
        for (const auto& [address, text] : *cells) rows += address[0] == 'A';
        EXPECT_EQ(rows, c.rows);
        // The numbering starts at 1 in row 4, so the last entry is in row c.rows + 3 and holds the
        // count itself: with 28 entries, A31 shows "28". This catches gaps or restarts that the
        // count alone would miss.
        EXPECT_EQ((*cells)["A" + std::to_string(c.rows + 3)], "\"" + std::to_string(c.rows) + "\"");
        // Indexing the map gives an empty string for a cell that the dump left out, so a missing
        // cell fails the comparison under its address instead of throwing.
        for (const auto& [address, text] : c.cells) EXPECT_EQ((*cells)[address], text) << address;
    }
}

}  // namespace
}  // namespace vellumax
