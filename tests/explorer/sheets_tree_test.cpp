/*
 * Checks the sheet items of the Sheets tree, each labelled with its name and three digits and
 * valued by its position in the workbook, and the moments at which that tree is refreshed. Changes
 * made through the object model are compared with tree dumps before and after tab switches.
 */
#include <gtest/gtest.h>

#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

TEST(SheetsTree, SheetItemsCarryVisibilityProtectionAndKind) {
    RunnerFixture f;
    f.run("new\nsheet Book1 Chart1 chart\n");
    auto book = f.runner().application().workbook("Book1");
    // 0 and 2 are the two hidden states, shown as first digits 1 and 2; protection sets the second
    // digit.
    book->worksheet("Sheet2")->setVisible(0);
    book->worksheet("Sheet2")->protectSheet("pw");
    book->worksheet("Sheet3")->setVisible(2);
    std::string out = f.run("activate Book1 Sheet1\ntab Sheets\ndump tree Sheets\n");
    EXPECT_EQ(out,
              "tree Sheets\n"
              "\"Book1\" =0 expanded\n"
              "  \"Sheet1:000\" =1 selected caret\n"
              "  \"Sheet2:110\" =2\n"
              "  \"Sheet3:200\" =3\n"
              "  \"Chart1:001\" =4\n");
}

TEST(SheetsTree, ActivatingASheetRewritesOnlyTheActiveWorkbookAndOnlyOnItsTab) {
    RunnerFixture f;
    f.run("new\nnew\ntab Sheets\n");
    auto& app = f.runner().application();
    // A change the tree has not seen yet in the inactive workbook.
    app.workbook("Book1")->worksheet("Sheet1")->setName("Renamed");
    // Activating a sheet of Book2 rewrites Book2's items alone, so Book1's new sheet name stays
    // unseen until the tab is entered again.
    std::string out = f.run("activate Book2 Sheet3\ndump tree Sheets all\n");
    EXPECT_NE(out.find("\"Sheet1:000\" =1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Sheet3:000\" =3 selected caret\n"), std::string::npos) << out;

    // While another tab is shown, the Sheets tree stands still.
    out = f.run("tab Favorites\nsheet Book2 Extra\nnew\ndump tree Sheets all\n");
    EXPECT_EQ(out.find("Extra"), std::string::npos) << out;
    EXPECT_EQ(out.find("Book3"), std::string::npos) << out;
    // Entering the tab catches up on everything at once: Book3 is the third workbook and gets
    // index 2, counted from 0.
    out = f.run("tab Sheets\ndump tree Sheets all\n");
    EXPECT_NE(out.find("\"Book3\" =2"), std::string::npos) << out;
    EXPECT_NE(out.find("\"Renamed:000\" =1"), std::string::npos) << out;
}

}  // namespace
}  // namespace vellumax
