// Dragging sheets between workbooks and favorites between groups.
#include "pane/drag_drop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/collection.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::readAll;
using testing_support::RunnerFixture;
using testing_support::TempFolder;
using testing_support::writeAll;

// Asks the application's workbook collection by name on each call, so every use sees the current
// workbook and no pointer from before a drag has to be kept.
excel::WorkbookPtr book(RunnerFixture& runner, const std::string& name) {
    return runner.runner().application().workbooks()->item(name);
}

// Lists the sheets in workbook order, hidden ones included, with a space after each name. That is
// why the expected strings end in a space. The collection counts from 1, so the loop runs up to
// and including count().
std::string sheetNames(RunnerFixture& runner, const std::string& name) {
    std::string names;
    auto sheets = book(runner, name)->sheets();
    for (int i = 1; i <= sheets->count(); ++i) names += sheets->item(i)->name() + " ";
    return names;
}

// Book1: Sheet1 to Sheet3 and Last; Book2: Sheet1 to Sheet3 and Extra, both expanded.
struct TwoBooks : RunnerFixture {
    // The base fixture has built the runner before this script runs. It ends on the Sheets tab
    // because the drag paths name rows of that tree: Book1>#1 is the first row under Book1,
    // counted from 1.
    TwoBooks() {
        run("new\nsheet Book1 Last\nnew\nsheet Book2 Extra\ntab Sheets\nexpand Book1\n"
            "expand Book2\n");
    }
};

TEST(DragSheets, ThreeSheetsArriveInTheirOrderBeforeAWorkbookAndAfterASheet) {
    TwoBooks t;
    // The plain click starts a new selection and the CTRL clicks add to it; dragging one of the
    // three then takes them all. Book2 already has sheets of these names, so the arrivals become
    // "Sheet1 (2)" and so on. A drop on the workbook's own row puts them ahead of its first sheet.
    t.run("click Book1>#1\nclick Book1>#2 ctrl\nclick Book1>#3 ctrl\ndrag Book1>#1 to Book2\n");
    EXPECT_EQ(sheetNames(t, "Book1"), "Last ");
    EXPECT_EQ(sheetNames(t, "Book2"),
              "Sheet1 (2) Sheet2 (2) Sheet3 (2) Sheet1 Sheet2 Sheet3 Extra ");

    // Rows 1 to 3 of Book2 are now the sheets that just arrived, and Book1>#1 is Last, the one
    // sheet left there. The sheets keep their "(2)" on the way back although Book1 no longer holds
    // the plain names.
    t.run("click Book2>#1\nclick Book2>#2 ctrl\nclick Book2>#3 ctrl\ndrag Book2>#1 to Book1>#1\n");
    EXPECT_EQ(sheetNames(t, "Book1"), "Last Sheet1 (2) Sheet2 (2) Sheet3 (2) ");
    // The tree shows the workbooks as they now are.
    EXPECT_EQ(t.run("dump tree Sheets\n"),
              "tree Sheets\n"
              "\"Book1\" =0 expanded\n"
              "  \"Last:000\" =1\n  \"Sheet1 (2):000\" =2 selected caret\n"
              "  \"Sheet2 (2):000\" =3\n  \"Sheet3 (2):000\" =4\n"
              "\"Book2\" =1 expanded\n"
              "  \"Sheet1:000\" =1\n  \"Sheet2:000\" =2\n  \"Sheet3:000\" =3\n"
              "  \"Extra:000\" =4\n");
}

TEST(DragSheets, ControlCopiesAndTheCursorSaysSo) {
    TwoBooks t;
    auto& windows = t.runner().windows();
    // "over" leaves the drag under way so that the cursor can be read; "drop" then completes it.
    // Row 4 of Book2 is Extra, so the copy lands at the very end.
    t.run("drag Book1>#1 over Book2>#4 ctrl\n");
    EXPECT_EQ(windows.cursor(), DragDrop::copyCursor);
    t.run("drop\n");
    EXPECT_EQ(windows.cursor(), 0);
    EXPECT_EQ(sheetNames(t, "Book1"), "Sheet1 Sheet2 Sheet3 Last ");
    EXPECT_EQ(sheetNames(t, "Book2"), "Sheet1 Sheet2 Sheet3 Extra Sheet1 (2) ");

    // Without CTRL the same gesture is a move. "leave" ends it with no drop, so the cursor and the
    // flag must be reset on this path too, and Sheet1 must still be in Book1.
    t.run("drag Book1>#1 over Book2>#2\n");
    EXPECT_EQ(windows.cursor(), DragDrop::moveCursor);
    t.run("leave\n");
    EXPECT_EQ(windows.cursor(), 0);
    EXPECT_FALSE(t.addin().pane().drag.isDragging);
    EXPECT_EQ(sheetNames(t, "Book1"), "Sheet1 Sheet2 Sheet3 Last ");
}

TEST(DragSheets, EveryRefusalLeavesTheWorkbooksAsTheyWere) {
    TwoBooks t;
    // Book1's only visible sheet is Sheet1.
    auto sheets = book(t, "Book1")->sheets();
    // Positions 2 to 4 are Sheet2, Sheet3 and Last.
    for (int i = 2; i <= 4; ++i) sheets->item(i)->setVisible(excel::visibility::hidden);
    t.run("tab Home\ntab Sheets\n");
    // Moving Sheet1 out would leave Book1 with no visible sheet, so this one is refused. The next
    // two drags are allowed because a visible sheet remains: Sheet1 goes after Sheet3 and so
    // becomes row 3, and from there it is copied to just after Book2's Sheet1.
    t.run("drag Book1>#1 to Book2\n");
    t.run("drag Book1>#1 to Book1>#3\n");       // within its workbook
    t.run("drag Book1>#3 to Book2>#1 ctrl\n");  // a copy
    EXPECT_EQ(sheetNames(t, "Book1"), "Sheet2 Sheet3 Sheet1 Last ");
    EXPECT_EQ(sheetNames(t, "Book2"), "Sheet1 Sheet1 (2) Sheet2 Sheet3 Extra ");

    // Row 1 of Book1 is now the hidden Sheet2. Moving it would leave Sheet1 visible, so the
    // refusal can come from Book2's protection alone.
    book(t, "Book2")->protect(std::nullopt, true);
    t.run("drag Book1>#1 to Book2>#1\n");
    book(t, "Book2")->unprotect();
    // The protected workbook is now the source. The drag is the copy that succeeded above, which
    // shows that a protected source refuses copies as well as moves.
    book(t, "Book1")->protect(std::nullopt, true);
    t.run("drag Book1>#3 to Book2>#1 ctrl\n");
    // Book1 is still protected and Sheet1 is still its only visible sheet, yet the message is the
    // one about renaming: the editing check comes before both of the others.
    t.run("editing on\ndrag Book1>#3 to Book2>#1\n");
    EXPECT_EQ(t.run("dump messages\n"),
              "message caption=\"Brimwork\" text=\"You are trying to move all visible worksheets "
              "out of the workbook. At least one sheet must be visible in a workbook.\" "
              "answer=OK\n"
              "message caption=\"Vellumax\" text=\"The destination workbook structure is "
              "protected. Please unprotect and try again.\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"The source workbook structure is protected. "
              "Please unprotect and try again.\" answer=OK\n"
              "message caption=\"Vellumax\" text=\"Please finish renaming sheet and try "
              "again.\" answer=OK\n");
    EXPECT_EQ(sheetNames(t, "Book1"), "Sheet2 Sheet3 Sheet1 Last ");
    // A refusal must also clear this flag, or the explorer would go on believing that a sheet
    // operation is running.
    EXPECT_FALSE(t.addin().explorer().sheetOpInProgress);
}

// A failed call of the object model is reported once, and the tree catches up.
TEST(DragSheets, AFailureIsReportedAndTheDragEnds) {
    TwoBooks t;
    // Renamed behind the tree's back: the label names a sheet that is gone.
    book(t, "Book1")->sheets()->item(1)->setName("Renamed");
    t.run("drag Book1>#1 to Book2\n");
    EXPECT_EQ(t.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"There was an error: # 1000\" answer=OK\n");
    EXPECT_FALSE(t.addin().explorer().sheetOpInProgress);
    // The row carries the new name after the failed drag, so the tree was read again even though
    // nothing moved.
    EXPECT_NE(t.run("dump tree Sheets\n").find("\"Renamed:000\" =1"), std::string::npos);
}

TEST(DragSheets, RowCountsOfBothWorkbooksMustAgree) {
    RunnerFixture runner;
    auto& app = runner.runner().application();
    // A workbook takes its row count from the version in force when it is created: 65,536 rows for
    // Book1 under 11.0 and 1,048,576 for Book2 under 12.0. The version must therefore be set
    // before each "new".
    app.setVersion("11.0");
    runner.run("new\n");
    app.setVersion("12.0");
    runner.run("new\ntab Sheets\nexpand Book1\nexpand Book2\n");
    runner.run("drag Book2>#1 to Book1>#1\n");
    EXPECT_EQ(runner.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"You cannot move between workbooks made with "
              "Excel 2007 and previous versions of Excel (because the row count differs).\" "
              "answer=OK\n");
    EXPECT_EQ(sheetNames(runner, "Book2"), "Sheet1 Sheet2 Sheet3 ");
}

// A Favorites tree: two loose favorites, group G with one, group H empty.
struct Favs : RunnerFixture {
    // Static because it runs while the base class is still being initialized: the file has to be
    // on disk before the runner starts and loads it.
    static driver::RunnerOptions withFile(const TempFolder& data) {
        std::filesystem::create_directory(data.file("VellumaxExcel"));
        // Each record ends in CR LF. One star marks a loose favorite, a colon opens a group, and
        // two stars mark a favorite of the group opened last. The path follows twelve digits.
        writeAll(data.file("VellumaxExcel/fileSessions.dat"),
                 "*200701010000/d/a.xlsx\r\n*200701010000/d/b.xlsx\r\n"
                 ":G\r\n**200701010000/d/g.xlsx\r\n:H\r\n");
        driver::RunnerOptions options;
        options.dataDir = data.path();
        options.now = "2026-12-01 09:00:00";
        return options;
    }
    // Keeps a reference, so the TempFolder must be declared before the Favs in a test and outlive
    // it.
    explicit Favs(const TempFolder& data) : RunnerFixture(withFile(data)), data_(data) {
        // Row 2 of this tree is the Favorites band and row 4 the Groups band, which is how the
        // drag paths below address them.
        run("tab Favorites\nexpand #4>G\n");
    }
    // Reads the file back from disk, so the tests check what a drag saved and not merely what the
    // tree shows.
    std::string file() const { return readAll(data_.file("VellumaxExcel/fileSessions.dat")); }
    const TempFolder& data_;
};

TEST(DragFavorites, DropsGoToTheBandsTopTheGroupsTopOrAfterAFavorite) {
    TempFolder data;
    Favs f(data);
    f.run("drag #2>#2 to #4>G\n");  // onto a group
    EXPECT_EQ(f.file(),
              "*200701010000/d/a.xlsx\r\n:G\r\n**200701010000/d/b.xlsx\r\n"
              "**200701010000/d/g.xlsx\r\n:H\r\n");
    // g.xlsx, second in G after b.xlsx took the top, goes ahead of a.xlsx. The next drag puts it
    // behind a.xlsx again, and the last two change nothing, which leaves a, g and, in G, b.
    f.run("drag #4>G>#2 to #2\n");   // onto the Favorites band
    f.run("drag #2>#1 to #2>#2\n");  // onto a favorite: right after it
    f.run("drag #2>#1 to #2>#1\n");  // onto itself
    f.run("drag #2>#1 to #4\n");     // onto the Groups band
    EXPECT_EQ(f.file(),
              "*200701010000/d/a.xlsx\r\n*200701010000/d/g.xlsx\r\n:G\r\n"
              "**200701010000/d/b.xlsx\r\n:H\r\n");
    EXPECT_EQ(f.run("dump messages\n"), "");
}

TEST(DragFavorites, DuplicatesAndUnsavedWorkbooksAreRefused) {
    TempFolder data;
    Favs f(data);
    f.run("drag #4>G>#1 to #4>G ctrl\n");  // a copy into its own group
    f.run("drag #2>#1 to #4>G ctrl\n");    // a copy of another path is fine
    // b.xlsx moves to the top of G, which then holds b, a and g. Row 2 of G is therefore a.xlsx in
    // the next drag.
    f.run("drag #2>#2 to #4>G\n");
    f.run("drag #4>G>#2 to #2\n");  // a.xlsx is there already
    EXPECT_EQ(f.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"There is already an item named /d/g.xlsx\" "
              "answer=OK\n"
              "message caption=\"Vellumax\" text=\"There is already an item named /d/a.xlsx\" "
              "answer=OK\n");
    EXPECT_EQ(f.file(),
              "*200701010000/d/a.xlsx\r\n:G\r\n**200701010000/d/b.xlsx\r\n"
              "**200701010000/d/a.xlsx\r\n**200701010000/d/g.xlsx\r\n:H\r\n");
    // A workbook that was never saved has no file to keep.
    auto& pane = f.addin().pane();
    // Put straight into the tree, with a name and no folder after the digits. b.xlsx has left the
    // band, so this becomes its second row.
    pane.windows.hwndTreeFavs->insertItem(pane.items.itemFavs, ui::TreeView::InsertPos::last(),
                                          "200701010000Book1");
    f.run("drag #2>#2 to #4>H\n");
    EXPECT_EQ(f.run("dump messages\n"),
              "message caption=\"Vellumax\" text=\"Please save the workbook: 200701010000Book1\" "
              "answer=OK\n");
}

TEST(DragFavorites, TheMarkerAndTheBandShowWhereTheFavoritesWouldGo) {
    TempFolder data;
    Favs f(data);
    auto& drag = f.addin().pane().drag;
    f.run("drag #2>#1 over #2>#2\n");
    EXPECT_EQ(drag.dropMode, 1);
    std::string draw = f.run("dump draw\n");
    // The text stops after the x position, leaving the rest of the line, which depends on the row,
    // open.
    EXPECT_NE(draw.find("postpaint\n  bitmap 24376 13 "), std::string::npos) << draw;
    // "leave" must end the first drag before another can begin. Over the band itself the highlight
    // takes the place of the marker.
    f.run("leave\ndrag #2>#1 over #2\n");
    EXPECT_EQ(drag.dropMode, 2);
    EXPECT_TRUE(drag.favoritesBandHighlighted);
    // The Groups band accepts no favorites, so there is no drop mode and the cursor says so.
    // Dropping there still has to end the drag and remove both the highlight and the marker.
    f.run("leave\ndrag #2>#1 over #4\n");
    EXPECT_EQ(drag.dropMode, 0);
    EXPECT_EQ(f.runner().windows().cursor(), DragDrop::noDropCursor);
    f.run("drop\n");
    EXPECT_FALSE(drag.favoritesBandHighlighted);
    EXPECT_EQ(f.run("dump draw\n").find("postpaint"), std::string::npos);
}

TEST(DragFavorites, TheTreeScrollsOneLineEveryFiftyMillisecondsNearItsEdge) {
    TempFolder data;
    std::string sessions;
    // Sixty rows, f100 to f159, make the tree longer than its window.
    for (int i = 0; i < 60; ++i)
        sessions += "*200701010000/d/f" + std::to_string(100 + i) + ".xlsx\r\n";
    std::filesystem::create_directory(data.file("VellumaxExcel"));
    writeAll(data.file("VellumaxExcel/fileSessions.dat"), sessions);
    driver::RunnerOptions options;
    options.dataDir = data.path();
    RunnerFixture runner(options);
    runner.run("tab Favorites\n");
    auto& tree = *runner.addin().pane().windows.hwndTreeFavs;
    // Leaves room for the two lines scrolled below, so that the end of the range cannot cut them
    // short.
    ASSERT_GT(tree.maxScrollPos(), 4u);
    // The last row in view lies within the bottom zone.
    std::size_t lastRow = tree.scrollPos() + std::size_t(tree.pageRows()) - 1;
    // Rows count from 0 and the two rows above the first favorite are the first band and the
    // Favorites band, so row r holds favorite r - 1. If the last row in view were 19, this would
    // be #18.
    runner.run("drag #2>#1 over #2>#" + std::to_string(lastRow - 1) + "\n");
    std::size_t before = tree.scrollPos();
    // 100 ms at one line every 50 ms gives two lines.
    runner.run("tick 100\n");
    EXPECT_EQ(tree.scrollPos(), before + 2);
    runner.run("leave\n");
}

}  // namespace
}  // namespace vellumax
