#include <gtest/gtest.h>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// The workbook nodes of the Home tree: label and stored index.
std::string workbookNodes(RunnerFixture& f) {
    auto& tree = *f.addin().pane().windows.hwndTree;
    std::string out;
    for (auto* node = tree.root(); node; node = tree.nextSibling(node))
        out += tree.text(node) + "=" + std::to_string(tree.value(node)) +
               (tree.caret() == node ? "*" : "") + " ";
    return out;
}

TEST(HomeTree, NewWorkbooksGetThirteenUncountedCategories) {
    RunnerFixture f;
    std::string out = f.run("new\ndump tree Home all\n");
    EXPECT_EQ(
        out,
        "tree Home\n"
        "\"Book1\" =0 collapsed selected caret\n"
        "  \"Comments\" =0\n  \"Hyperlinks\" =0\n  \"Lists\" =0\n  \"Shapes\" =0\n  \"Names\" =0\n"
        "  \"Formulae\" =0\n  \"Smart Tags\" =0\n  \"Auto Filters\" =0\n  \"Validations\" =0\n"
        "  \"Conditional Formats\" =0\n  \"Pivot Tables\" =0\n  \"Charts\" =0\n  \"Worksheets\" "
        "=0\n");
}

TEST(HomeTree, ExpandingCountsAndGivesButtonsToNonEmptyCategories) {
    RunnerFixture f;
    std::string out = f.run(
        "new\n"
        "cell Book1 Sheet1 A1 \"=1+1\"\n"
        "cell Book1 Sheet2 B2 \"=A1\"\n"
        "sheet Book1 Chart1 chart\n"
        "expand Book1\n"
        "dump tree Home\n");
    EXPECT_EQ(
        out,
        "tree Home\n"
        "\"Book1\" =0 expanded selected caret\n"
        "  \"Comments\" =0\n  \"Hyperlinks\" =0\n  \"Lists\" =0\n  \"Shapes\" =0\n  \"Names\" =0\n"
        "  \"Formulae\" =2 collapsed\n  \"Smart Tags\" =0\n  \"Auto Filters\" =0\n  "
        "\"Validations\" =0\n"
        "  \"Conditional Formats\" =0\n  \"Pivot Tables\" =0\n  \"Charts\" =1 collapsed\n"
        "  \"Worksheets\" =3 collapsed\n");
}

TEST(HomeTree, ClosingRemovesTheNodeOfTheClosedWorkbook) {
    struct Case {
        const char* name;
        const char* script;
        const char* nodes;
    };
    const Case cases[] = {
        {"middle of three", "new\nnew\nnew\nclose Book2\n", "Book1=0 Book3=1* "},
        // Book1 occurs in Book10's name, so no node counts as absent and the first one goes.
        {"substring of another name",
         "new\nnew\nnew\nnew\nnew\nnew\nnew\nnew\nnew\nnew\nclose Book1\n",
         "Book2=0 Book3=1 Book4=2 Book5=3 Book6=4 Book7=5 Book8=6 Book9=7 Book10=8* "},
        // Two closed while the Home tab was away: the first nodes go, the rest are renamed by
        // index.
        {"two while away", "new\nnew\nnew\ntab Sheets\nclose Book2\nclose Book3\ntab Home\n",
         "Book1=0* "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerFixture f;
        f.run(c.script);
        EXPECT_EQ(workbookNodes(f), c.nodes);
    }
}

// After a close, the nodes after the removed one must get their new indices
// even when the caret already names the active workbook; a stale index would
// reach the wrong workbook when the node is expanded.
TEST(HomeTree, IndicesAreRewrittenAfterACloseEvenWhenTheCaretIsRight) {
    RunnerFixture f;
    // Closing Book2 deletes the caret node; the caret moves on to Book3's node,
    // which already names the workbook that becomes active again.
    f.run("new\nnew\nnew\nclose Book2\n");
    EXPECT_EQ(workbookNodes(f), "Book1=0 Book3=1* ");
    std::string out = f.run("expand Book3\ndump messages\n");
    EXPECT_EQ(out, "");
}

TEST(HomeTree, CountingKeepsASavedWorkbookSaved) {
    RunnerFixture f;
    std::string out = f.run("new\nexpand Book1\ndump excel\n");
    EXPECT_NE(out.find("workbook \"Book1\" fullname=\"Book1\" saved=1"), std::string::npos) << out;
}

TEST(HomeTree, OlderVersionsCountNoListsOrSmartTags) {
    // Lists count from version 11 on, smart tags from 10 on.
    for (auto [version, listsCounted, tagsCounted] :
         std::vector<std::tuple<const char*, bool, bool>>{{"9.0", false, false},
                                                          {"10.0", false, true},
                                                          {"11.0", true, true},
                                                          {"12.0", true, true}}) {
        SCOPED_TRACE(version);
        driver::RunnerOptions options;
        options.version = version;
        RunnerFixture f(options);
        f.run("new\n");
        auto& app = f.runner().application();
        auto book = app.workbook("Book1");
        auto sheet = book->worksheet(1);
        sheet->addListObject("A1:B3", "Table1");
        sheet->addSmartTag("C1", "urn:schemas:contacts#Person");
        // Without the older versions' command bar the pane has no width to click in.
        auto& explorer = f.addin().explorer();
        explorer.update2ndLevelNodes(f.addin().pane().windows.hwndTree->root(), 1);
        auto& tree = *f.addin().pane().windows.hwndTree;
        auto* lists = tree.firstChild(tree.firstChild(nullptr));
        for (int i = 0; i < 2; ++i) lists = tree.nextSibling(lists);
        auto* tags = lists;
        for (int i = 0; i < 4; ++i) tags = tree.nextSibling(tags);
        EXPECT_EQ(tree.value(lists), listsCounted ? 1 : 0);
        EXPECT_EQ(tree.value(tags), tagsCounted ? 1 : 0);
    }
}

}  // namespace
}  // namespace vellumax
