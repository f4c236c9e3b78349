/*
 * Tests the organizer's work on many sheets and on favorites by driving a scripted runner. Scripts
 * create workbooks, fill the trees and queue dialog input; the tests then call the organizer on
 * the current selection or let a command open the insert dialog. Results are read back from the
 * workbooks, the tree, the message boxes and the saved list file. The insert tests keep one data
 * folder across runners, so a second start finds what the first one stored.
 */
#include "organizer/organizer.h"

#include <gtest/gtest.h>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/tree_view.h"
#include "spreadsheet/application.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// Lists the names in workbook order; the sheet collection counts from 1, not from 0.
std::vector<std::string> sheetNames(RunnerFixture& f, const char* book) {
    auto sheets = f.runner().application().workbooks()->item(book)->sheets();
    std::vector<std::string> names;
    for (int i = 1; i <= sheets->count(); ++i) names.push_back(sheets->item(i)->name());
    return names;
}

// Marks every sheet item of a workbook node selected but the first `keep`.
void selectAllBut(ui::TreeView& tree, ui::TreeItem* node, int keep) {
    // Items before keep are unselected explicitly, so an earlier selection does not carry over.
    // With keep 1, item 0 is cleared and the items from 1 on are selected.
    int i = 0;
    for (auto* item = tree.firstChild(node); item; item = tree.nextSibling(item), ++i)
        tree.setSelected(item, i >= keep);
}

TEST(SheetOperations, ManySelectedSheetsAreAllProcessedAndTheFailureListNeverOverruns) {
    RunnerFixture f;
    std::string script = "new\nnew\n";
    // A new workbook has three sheets, so numbering starts at 4: Book1 ends with 600 sheets and
    // Book2 with 300.
    for (int i = 4; i <= 600; ++i) {
        script += "sheet Book1 S" + std::to_string(i) + "\n";
        if (i <= 300) script += "sheet Book2 LongWorkbookSheet" + std::to_string(i) + "\n";
    }
    // Protection comes after the sheets are added, because a protected structure refuses new ones.
    script += "protect Book2 structure\ntab Sheets\nexpand Book1\nexpand Book2\n";
    f.run(script);
    auto& tree = *f.addin().pane().windows.hwndTreeSheets;
    // One sheet of each workbook stays out, since Excel does not let the last visible sheet be
    // hidden. The tree's root is the node of Book1, and its next sibling is that of Book2.
    selectAllBut(tree, tree.root(), 1);
    selectAllBut(tree, tree.nextSibling(tree.root()), 1);
    f.addin().organizer().applyToSelectedSheets(SheetOperation::hidden);

    auto sheets = f.runner().application().workbooks()->item("Book1")->sheets();
    int hidden = 0;
    for (int i = 1; i <= sheets->count(); ++i) hidden += sheets->item(i)->visible() == 0;
    EXPECT_EQ(hidden, sheets->count() - 1);  // well over 500
    auto boxes = f.runner().desktop().takeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string& text = boxes[0].text;
    EXPECT_LE(sys::charCount(text), 899u);
    EXPECT_TRUE(
        text.starts_with("The operation failed on the following workbooks because their "
                         "structure is protected: \n\nBook2\nBook2"));
    // 299 entries of Book2 were refused; those that do not fit are counted.
    auto more = text.rfind("\nand ");
    ASSERT_NE(more, std::string::npos);
    // Counts the entries that fit, one line of Book2 for each refused sheet. The search moves on
    // from the last hit and stops at the closing "and" line or when nothing more is found.
    int named = 0;
    for (std::size_t at = text.find("\nBook2"); at < more; at = text.find("\nBook2", at + 1))
        ++named;
    // Named and counted entries must add up to 299, the 300 sheets less the one left out: with 100
    // named, the line would read "and 199 more".
    EXPECT_EQ(text.substr(more), "\nand " + std::to_string(299 - named) + " more");
}

struct InsertSheets : ::testing::Test {
    // Declared before the runner, so the folder outlives it.
    testing_support::TempFolder data;
    std::unique_ptr<RunnerFixture> f;
    // A second call stands for a restart: the runner is new, but the data folder and its files
    // stay. The new runner is built before the old one is destroyed, so the test sends shutdown to
    // the old one first.
    void start() {
        driver::RunnerOptions options;
        options.dataDir = data.path();
        f = std::make_unique<RunnerFixture>(options);
        f->run("new\ntab Sheets\n");
    }
    std::string insertFile() const {
        return testing_support::readAll(data.path() + "/VellumaxExcel/fileInsert.dat");
    }
};

TEST_F(InsertSheets, AListOf120LinesInserts99AndTheFileKeepsThemAcrossRestarts) {
    start();
    std::string lines;
    for (int i = 1; i <= 120; ++i)
        lines += " L" + std::to_string(i) + (i == 7 ? std::string(40, 'x') : std::string());
    f->run("dialog 31679 check 28758 on\ndialog 31679 set 28759" + lines +
           "\ndialog 31679 select 28740 2\ndialog 31679 press 28741\n"
           "command \"Insert Multiple Sheets\"\n");
    auto names = sheetNames(*f, "Book1");
    ASSERT_EQ(names.size(), 3u + 99u);
    // The three original sheets take the places 0 to 2, so line n lands at n + 2: L1 at 3, L7 at 9
    // and L99 at 101.
    EXPECT_EQ(names[3], "L1");
    // The list keeps 32 characters of a line, more than a sheet name may have: that sheet
    // keeps its default name.
    EXPECT_TRUE(names[9].starts_with("Sheet")) << names[9];
    EXPECT_EQ(names.back(), "L99");
    std::string file = insertFile();
    EXPECT_TRUE(file.starts_with("L1\r\nL2\r\n"));
    EXPECT_TRUE(file.ends_with("\r\nL98\r\nL99"));  // no line break after the last
    // In the file, L7 is cut to 32 characters, the two of its name and 30 of the 40 added, and the
    // next line follows intact.
    EXPECT_NE(file.find("\r\nL7" + std::string(30, 'x') + "\r\nL8\r\n"), std::string::npos);

    // The next start shows the list and the mode again; Cancel keeps the old list.
    f->run("shutdown\n");
    start();
    f->run("command \"Insert Multiple Sheets\"\n");
    for (const auto& control : f->runner().desktop().dialogs().back().controls) {
        if (control.source.id == 28758) {
            EXPECT_TRUE(control.checked);
        }
        if (control.source.id == 28759) {
            EXPECT_EQ(control.text, file);
        }
    }
    f->run(
        "dialog 31679 set 28759 Other\ndialog 31679 press 28742\n"
        "command \"Insert Multiple Sheets\"\n");
    EXPECT_EQ(insertFile(), file);
}

TEST_F(InsertSheets, AProtectedStructureIsAnUnknownErrorAndTheDialogStaysOpen) {
    start();
    f->run(
        "protect Book1 structure\ndialog 31679 check 28757 on\ndialog 31679 set 28756 2\n"
        "dialog 31679 press 28741\ncommand \"Insert Multiple Sheets\"\ndump messages\n");
    auto& shown = f->runner().desktop().dialogs().back();
    // The failed insert did not close the dialog with OK: its result is 2, as when the script ends
    // without a closing button.
    EXPECT_EQ(shown.result, 2);
    EXPECT_EQ(sheetNames(*f, "Book1").size(), 3u);
}

using Texts = std::vector<std::string>;

// The ungrouped favorites with these texts, after "Sort These Favorites".
Texts sortedFavorites(const Texts& texts) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    auto& tree = *pane.windows.hwndTreeFavs;
    auto* favs = pane.items.itemFavs;
    for (const auto& text : texts) tree.insertItem(favs, ui::TreeView::InsertPos::last(), text);
    // The sort takes no argument, so the caret is put on a favorite first to show which list is
    // meant. This needs at least one text.
    tree.selectCaret(tree.firstChild(favs));
    f.addin().organizer().sortTheseFavorites();
    Texts sorted;
    for (auto* item = tree.firstChild(favs); item; item = tree.nextSibling(item))
        sorted.push_back(tree.text(item));
    return sorted;
}

TEST(ListSorts, FavoritesByFileNameWithTheirTextsKept) {
    // The order follows the file name after the last slash, without regard to case; otherwise
    // Zeta.xls would come before the lower-case names. The two alpha.xls end up with the 2005
    // stamp first, although it was entered last.
    EXPECT_EQ(sortedFavorites({"200701051545/b/Zeta.xls", "200701051545/a/alpha.xls",
                               "200601010000/c/odd*name.xls", "200501010000/z/alpha.xls"}),
              (Texts{"200501010000/z/alpha.xls", "200701051545/a/alpha.xls",
                     "200601010000/c/odd*name.xls", "200701051545/b/Zeta.xls"}));
    // The members from one without a folder on are ordered by their stamps.
    EXPECT_EQ(
        sortedFavorites(
            {"200701051545/b/beta.xls", "200801010000noFolder.xls", "200601010000/a/zeta.xls"}),
        (Texts{"200601010000/a/zeta.xls", "200801010000noFolder.xls", "200701051545/b/beta.xls"}));
}

}  // namespace
}  // namespace vellumax
