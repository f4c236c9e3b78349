/*
 * Drives the pane through scripted clicks, keys, mouse moves and clock ticks, then checks the
 * selection, the active sheet, the cursor, the focus and the recorded messages. Most tests build
 * their own RunnerFixture and feed it script lines; some set an option, a flag or a tree item
 * directly where the script is not the point. Time passes through "tick", and the pane notices
 * changes of cursor position or foreground window on a tick, so a script moves first and ticks
 * afterwards. Shortcuts need one more step: the host must lose the foreground and regain it, with
 * a tick after each, before keys reach the pane.
 */
#include <gtest/gtest.h>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/constants.h"
#include "platform/excel/sheet.h"
#include "platform/excel/window_classes.h"
#include "platform/excel/workbook.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// The selected sheet items of Book1 in the Sheets tree, as "Name:VPT" labels.
std::string selectedSheets(RunnerFixture& f) {
    auto& tree = *f.addin().pane().windows.hwndTreeSheets;
    std::string out;
    // Walks the visible rows from top to bottom, so the result follows the tree and not the order
    // of the clicks. The star marks the caret, and a caret that is not selected does not appear at
    // all.
    for (auto* item : tree.visibleItems())
        if (tree.isSelected(item)) out += tree.text(item) + (tree.caret() == item ? "* " : " ");
    return out;
}

struct SheetsSelection : ::testing::Test {
    RunnerFixture f;
    void SetUp() override {
        // "new" brings Sheet1 to Sheet3, so Book1 has five sheets. Sheet1 is activated before the
        // tab opens, which gives the tests a known starting point.
        f.run("new\nsheet Book1 Sheet4\nsheet Book1 Sheet5\nactivate Book1 Sheet1\ntab Sheets\n");
    }
};

TEST_F(SheetsSelection, CtrlAndShiftClicksBuildASelection) {
    struct Step {
        const char* script;
        const char* selected;
    };
    // The steps share one tree and build on each other, so their order matters. After the third,
    // Sheet2 is still the caret but no longer selected, and the expected text has no star. In the
    // last, the range runs upward from Sheet5, so the caret ends on its top row.
    const Step steps[] = {
        {"click Book1>Sheet2:000\n", "Sheet2:000* "},
        {"click Book1>Sheet4:000 ctrl\n", "Sheet2:000 Sheet4:000* "},
        // CTRL on a selected item deselects it when the button comes up; it stays the caret.
        {"click Book1>Sheet2:000 ctrl\n", "Sheet4:000 "},
        {"click Book1>Sheet1:000\n", "Sheet1:000* "},
        // SHIFT selects the visible items between the last clicked item and this one, either way.
        {"click Book1>Sheet3:000 shift\n", "Sheet1:000 Sheet2:000 Sheet3:000* "},
        {"click Book1>Sheet5:000\nclick Book1>Sheet3:000 shift\n",
         "Sheet3:000* Sheet4:000 Sheet5:000 "},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        f.run(step.script);
        EXPECT_EQ(selectedSheets(f), step.selected);
    }
}

TEST_F(SheetsSelection, WithoutMultiSelectCtrlAndShiftDoNothing) {
    // With the option off, each click replaces the selection whatever key is held, and the last
    // one clicked is left alone.
    f.addin().options().option(OptionKey::multiSelect) = 0;
    f.run("click Book1>Sheet2:000\nclick Book1>Sheet4:000 ctrl\nclick Book1>Sheet5:000 shift\n");
    EXPECT_EQ(selectedSheets(f), "Sheet5:000* ");
}

TEST_F(SheetsSelection, APlainClickOnOneOfSeveralKeepsThemUntilRelease) {
    f.run("click Book1>Sheet2:000\nclick Book1>Sheet3:000 ctrl\n");
    auto& pane = f.addin().pane();
    auto& tree = *pane.windows.hwndTreeSheets;
    // root() is the first top-level item, Book1. Its first child is Sheet1 and the next sibling
    // Sheet2.
    auto* sheet2 = tree.nextSibling(tree.firstChild(tree.root()));
    // Aims just inside the label of Sheet2, so that the press hits the item itself.
    auto pt = tree.clientToScreen(
        {tree.itemRect(sheet2, true)->left + 1, tree.itemRect(sheet2, true)->top + 2});
    // Only the press is sent here, since a scripted click would release the button as well. The
    // caret moves to Sheet2 at once while both sheets stay selected.
    tree.mouseDown(tree.screenToClient(pt), ui::keyLeftButton);
    EXPECT_EQ(selectedSheets(f), "Sheet2:000* Sheet3:000 ") << "kept for a drag";
    // The release goes to the pane's window and not to the tree. It is the point where the
    // selection shrinks to the pressed item, because no drag came of it.
    f.runner().windows().send(*pane.windows.paneMainWindow, ui::LButtonUp{});
    EXPECT_EQ(selectedSheets(f), "Sheet2:000* ");
}

// The pane's own caret moves of CTRL and SHIFT clicks are programmatic
// selections: only the tree's own click on an unselected item navigates.
TEST(PaneInput, CtrlAndShiftClicksSelectWithoutNavigating) {
    RunnerFixture f;
    // Book2 is expanded so that its sheets can be clicked, and Sheet1 is activated because "new"
    // leaves the latest workbook in front.
    f.run("new\nnew\nactivate Book1 Sheet1\ntab Sheets\nexpand Book2\n");
    auto& app = *f.addin().host().wordAppSW;
    // Asks the application anew at each call, so it reports where a click really led and not what
    // the tree shows.
    auto active = [&] {
        auto wb = app.activeWorkbook();
        return wb->name() + "!" + wb->activeSheet()->name();
    };
    struct Step {
        const char* script;
        const char* active;
    };
    // The steps run on one tree. The SHIFT click selects from Book1's Sheet2 down to Book2's
    // Sheet3, and the CTRL clicks change that selection, all without activating anything. Book1's
    // Sheet1 lies above the range and is unselected, so the plain click on it navigates again.
    const Step steps[] = {
        {"click Book1>Sheet2:000\n", "Book1!Sheet2"},
        {"click Book2>Sheet3:000 shift\n", "Book1!Sheet2"},
        {"click Book2>Sheet1:000 ctrl\n", "Book1!Sheet2"},
        {"click Book1>Sheet3:000 ctrl\n", "Book1!Sheet2"},
        {"click Book1>Sheet1:000\n", "Book1!Sheet1"},
        {"click Book2>Sheet2:000\n", "Book2!Sheet2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.script);
        f.run(step.script);
        EXPECT_EQ(active(), step.active);
    }
}

TEST(PaneInput, DoubleClickEditActionsReachTheApplication) {
    RunnerFixture f;
    f.run("new\ncell Book1 Sheet1 A1 \"=1\"\nsheet Book1 Chart1 chart\n");
    auto book = f.runner().application().workbook("Book1");
    auto sheet = book->worksheet(1);
    // Each object below goes into Sheet1 so that the categories tested have a first entry to
    // double-click. The formula and the chart came from the script above.
    sheet->addComment("B2", "Ann", "note");
    sheet->addHyperlink("B3", "https://example.com/");
    sheet->addListObject("D1:E3", "Table1");
    sheet->addShape(excel::shapeType::autoShape, "Box");
    book->addName("Total", "=Sheet1!$A$1");
    sheet->addSmartTag("B4", "urn:schemas:contacts#Person");
    sheet->setAutoFilter("G1:H5");
    sheet->addValidation("B5:B6", 1, 1, "1", "9");
    sheet->addFormatCondition("C5:C6", 1, 5, "3");
    sheet->addPivotTable("J1:K4", "Pivot1");
    f.run("expand Book1\n");
    // The category decides the edit action of its objects.
    struct Case {
        int category;
        const char* recorded;
    };
    // An empty string means that the double-click sends nothing to the application.
    const Case cases[] = {
        {0, "keys SHIFT+F2\n"},
        {1, "control 1577\n"},
        {2, ""},
        {3, "keys CTRL+1\n"},
        {4, "dialog 61\n"},
        {5, "dialog 709\n"},
        {6, "keys RIGHT LEFT ALT+SHIFT+F10\n"},
        {7, ""},
        {8, "control 2034\n"},
        {9, "control 3058\n"},
        {10, "control 1604\n"},
        {11, "keys CTRL+1\n"},
        {12, "control 848\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        // The table counts categories from 0 and the tree counts rows from 1: category 0 is
        // Book1>#1 and category 12 is Book1>#13.
        std::string category = "Book1>#" + std::to_string(c.category + 1);
        // A dump returns what was recorded since the previous one, so each case sees its own
        // action alone.
        EXPECT_EQ(f.run("expand " + category + "\ndblclick " + category + ">#1\ndump messages\n"),
                  c.recorded);
    }
    // Nothing reaches the application while it is editing a cell.
    EXPECT_EQ(f.run("editing on\ndblclick Book1>#2>#1\ndump messages\n"), "");
    // Only the untitled editor inside the untitled desk is the cell being edited.
    auto* main = f.addin().host().excelMainWindow;
    ASSERT_NE(main, nullptr);
    // Tries each title in turn and restores it before the next check, so that one condition is
    // tested at a time and the windows end as they began.
    for (ui::Window* desk : main->children()) {
        if (desk->className() != excel::windowClass::desk) continue;
        for (ui::Window* editor : desk->children()) {
            if (editor->className() != excel::windowClass::cellEditor) continue;
            editor->setText("Formula Bar");
            EXPECT_FALSE(f.addin().pane().excelIsEditing()) << "a titled editor";
            editor->setText("");
            EXPECT_TRUE(f.addin().pane().excelIsEditing());
            desk->setText("Desk");
            EXPECT_FALSE(f.addin().pane().excelIsEditing()) << "a titled desk";
            desk->setText("");
        }
    }
    // With both titles empty again the cell counts as being edited, as it did before the loop.
    EXPECT_TRUE(f.addin().pane().excelIsEditing());
}

TEST(PaneInput, HotKeysWorkOnlyWhileTheHostIsInTheForeground) {
    RunnerFixture f;
    f.run("new\nnew\nnew\n");
    auto& pane = f.addin().pane();
    auto& tree = *pane.windows.hwndTree;
    // Claimed only after the host came back to the foreground once.
    f.run("tick 25\nkey alt+shift+down\n");
    EXPECT_EQ(tree.text(tree.caret()), "Book3");
    // The tick after each change lets the pane see it: the first finds the other application in
    // front, the second finds the host back and claims the keys.
    f.run("foreground other\ntick 25\nforeground host\ntick 25\n");
    f.run("key alt+shift+down\n");
    EXPECT_EQ(tree.text(tree.caret()), "Book1") << "wraps from the last workbook to the first";
    f.run("key alt+shift+up\n");
    EXPECT_EQ(tree.text(tree.caret()), "Book3");
    // Home is the first tab, so going left wraps round to History.
    f.run("key alt+shift+left\n");
    EXPECT_EQ(pane.windows.curTree, pane.windows.hwndTreeHistory) << "from Home to the last tab";
    // A working shortcut would have wrapped from History to the first tab, so an unchanged tree
    // proves that the key was not taken.
    f.run("foreground other\ntick 25\nkey alt+shift+right\n");
    EXPECT_EQ(pane.windows.curTree, pane.windows.hwndTreeHistory)
        << "released while another application is in front";

    // The host returns to the foreground here exactly as it did above, and the option alone keeps
    // the keys from being claimed.
    f.addin().options().option(OptionKey::hotKeysEnabled) = 0;
    f.run("foreground host\ntick 25\nkey alt+shift+right\n");
    EXPECT_EQ(pane.windows.curTree, pane.windows.hwndTreeHistory) << "shortcuts switched off";
}

TEST(PaneInput, AltSTogglesThePaneAndAltUpDownWalkTheTree) {
    RunnerFixture f;
    f.run("new\nforeground other\ntick 25\nforeground host\ntick 25\n");
    auto& pane = f.addin().pane();
    // The toggle starts unset, so its first use shows the pane that is already shown.
    f.run("key alt+s\n");
    EXPECT_TRUE(pane.windows.paneMainWindow->isShown());
    f.run("key alt+s\n");
    EXPECT_FALSE(pane.windows.paneMainWindow->isShown());
    f.run("key alt+s\n");
    EXPECT_TRUE(pane.windows.paneMainWindow->isShown());

    auto& tree = *pane.windows.hwndTree;
    // Two steps right lead from Book1 to its first category, and one down to the second,
    // Hyperlinks. Up and left then retrace the path to the workbook.
    f.run("key alt+right\nkey alt+right\nkey alt+down\n");
    EXPECT_EQ(tree.text(tree.caret()), "Hyperlinks");
    f.run("key alt+up\nkey alt+left\n");
    EXPECT_EQ(tree.text(tree.caret()), "Book1");
}

TEST(PaneInput, TheOpenSettlesAfterFiveHundredMilliseconds) {
    RunnerFixture f;
    auto& explorer = f.addin().explorer();
    explorer.justOpened = true;
    // 475 ms is one 25 ms step short of the limit, so the flag must still be set; the next step
    // completes the 500 ms and clears it.
    f.run("tick 475\n");
    EXPECT_TRUE(explorer.justOpened);
    f.run("tick 25\n");
    EXPECT_FALSE(explorer.justOpened);
}

TEST(PaneInput, ToolbarTooltipAfterOneSecondOfStillness) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    auto button = pane.windows.hwndToolbar->buttonRect(3);
    ASSERT_TRUE(button);
    // The button's rectangle is in the toolbar's coordinates while "mouse" takes the pane's, so
    // the point is converted by way of the screen.
    ui::Point inPane = pane.windows.paneMainWindow->screenToClient(
        pane.windows.hwndToolbar->clientToScreen({button->left + 2, 5}));
    // Stillness is counted from the tick that first sees the cursor at its new place. At 1000 ms
    // that makes 975 ms, and one more tick completes the second.
    f.run("mouse " + std::to_string(inPane.x) + " " + std::to_string(inPane.y) + "\ntick 1000\n");
    EXPECT_FALSE(pane.tooltips.hwndTooltip->isVisible()) << "the first tick sees the cursor arrive";
    f.run("tick 25\n");
    EXPECT_TRUE(pane.tooltips.hwndTooltip->isVisible());
    EXPECT_EQ(pane.tooltips.hwndTooltip->text(), "Refresh the tree to reflect newest conditions");
}

TEST(PaneInput, TheFocusFollowsTheMouseAndThePromptIsRetitled) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    auto& windows = f.runner().windows();
    // The first point lies over the pane and gives the focus to its current tree. The second lies
    // outside it, and the focus goes back to the main window of Excel.
    f.run("mouse 40 200\ntick 25\n");
    EXPECT_EQ(windows.focus(), pane.windows.curTree);
    f.run("mouse 400 200\ntick 25\n");
    EXPECT_EQ(windows.focus(), f.addin().host().excelMainWindow);

    // Set by hand, as if an unprotect had been asked for. The request survives the tick on which
    // no prompt is in front, and is cleared once the prompt has appeared and been given the new
    // title.
    pane.unprotect.unprotectTitleRequested = true;
    pane.unprotect.unprotectTitle = "Unprotect Budget";
    f.run("tick 25\nforeground host \"Unprotect Sheet\"\ntick 25\n");
    EXPECT_EQ(f.runner().desktop().foreground().title, "Unprotect Budget");
    EXPECT_FALSE(pane.unprotect.unprotectTitleRequested);
}

TEST(PaneInput, HistoryEntriesCannotBeDeletedInTheCompleteView) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    // Inserted straight into the tree, since the test needs an entry to select and not a real
    // history.
    auto* entry = pane.windows.hwndTreeHistoryComplete->insertItem(
        pane.items.historyCompleteBuckets[8], ui::TreeView::InsertPos::last(),
        "202612010900000/data/Budget.xlsx");
    // Button 1 switches between the short and the complete history, which are separate trees. The
    // entry must be made the caret after the switch, because the delete button works on the
    // current tree.
    f.run("tab History\ntoolbar 1\n");
    EXPECT_EQ(pane.windows.curTree, pane.windows.hwndTreeHistoryComplete);
    pane.windows.curTree->selectCaret(entry);
    // The refusal comes in place of the question, so no answer has to be supplied.
    EXPECT_EQ(f.run("toolbar 3\ndump messages\n"),
              "message caption=\"Vellumax\" text=\"Currently, it is not possible to delete entries "
              "in History "
              "Complete.\" answer=OK\n");
    f.run("toolbar 1\n");
    auto* kept = pane.windows.hwndTreeHistory->insertItem(pane.items.historyBuckets[8],
                                                          ui::TreeView::InsertPos::last(),
                                                          "202612010900000/data/Budget.xlsx");
    pane.windows.curTree->selectCaret(kept);
    // The answer serves the next message box alone. When the button is pressed again without one,
    // the entry is removed, so the default is not No.
    EXPECT_EQ(f.run("answer No\ntoolbar 3\ndump messages\n"),
              "message caption=\"\" text=\"Are you sure you want to remove this history entry?\" "
              "answer=No\n");
    EXPECT_TRUE(pane.windows.hwndTreeHistory->contains(kept));
    f.run("toolbar 3\n");
    EXPECT_FALSE(pane.windows.hwndTreeHistory->contains(kept));
}

TEST(PaneInput, SelectingAHistoryEntryFillsTheInformationArea) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    // The label begins with date and time, 20070105 and 1545, which the text shows as January 05,
    // 2007 and 03:45 PM. Of the path only the folder is shown, without the file name.
    auto* entry = pane.windows.hwndTreeHistory->insertItem(pane.items.historyBuckets[8],
                                                           ui::TreeView::InsertPos::last(),
                                                           "200701051545301/data/Budget.xlsx");
    f.run("tab History\n");
    pane.windows.hwndTreeHistory->selectCaret(entry);
    EXPECT_EQ(pane.windows.infoArea->text(pane.items.infoItem),
              "Saved on Fri, January 05, 2007  at  03:45 PM\r\n/data/");
}

TEST(PaneInput, TheInnerEdgeOfAnOlderVersionsPaneShowsTheSizingArrow) {
    driver::RunnerOptions options;
    options.version = "11.0";
    RunnerFixture f(options);
    f.run("new\ntick 100\n");
    auto& pane = f.addin().pane();
    auto& windows = f.runner().windows();
    const int width = pane.layout.paneWidth;
    // Sends the move directly to the pane's window and returns the cursor that results, so no tick
    // is needed between the probes.
    const auto cursorAt = [&](int x, int y) {
        windows.send(*pane.windows.paneMainWindow, ui::MouseMove{{x, y}});
        return windows.cursor();
    };
    constexpr int sizing = ui::WindowSystem::sizeLeftRightCursor;
    // Docked on the left, the inner edge is the right one; the tab strip has none.
    f.addin().options().option(OptionKey::paneSide) = 0;
    // Three pixels inside the right edge gives the arrow and the middle does not. At y = 5 the
    // same x falls in the tab strip.
    EXPECT_EQ(cursorAt(width - 3, 100), sizing);
    EXPECT_EQ(cursorAt(width / 2, 100), 0);
    EXPECT_EQ(cursorAt(width - 3, 5), 0);
    // Docked on the other side, the inner edge is the left one, so x = 3 now gives the arrow and
    // the right edge no longer does.
    f.addin().options().option(OptionKey::paneSide) = 1;
    EXPECT_EQ(cursorAt(3, 100), sizing);
    EXPECT_EQ(cursorAt(width - 3, 100), 0);
    // While the edge is dragged the arrow stays wherever the cursor goes.
    pane.layout.paneResizing = true;
    // The middle of the pane gave the plain cursor above; only the flag is different now.
    EXPECT_EQ(cursorAt(width / 2, 100), sizing);
    pane.layout.paneResizing = false;
}

TEST(PaneInput, StrayInputBreaksNothing) {
    RunnerFixture f;
    f.run("new\ntab History\n");
    auto& pane = f.addin().pane();
    auto& history = *pane.windows.hwndTreeHistory;
    // A click below the last item, a double-click on a bucket, a shortcut without a caret.
    history.mouseDown({5, 590}, ui::keyLeftButton);
    f.runner().windows().send(*pane.windows.paneMainWindow, ui::LButtonUp{});
    // The host loses and regains the foreground so that the shortcut is claimed; otherwise the key
    // would never reach the tree.
    f.run("foreground other\ntick 25\nforeground host\ntick 25\nkey alt+down\n");
    EXPECT_EQ(history.caret(), pane.items.historyBuckets[1])
        << "the shortcut started from the oldest bucket";
    f.run("dblclick \"Today\"\n");
    // A tab change while a drag is under way abandons the drag.
    f.run("tab Sheets\n");
    // Set by hand, with no dragged item behind it, so the tab change has to cope with a drag of
    // which nothing but the flag exists.
    pane.drag.isDragging = true;
    f.run("tab Home\n");
    EXPECT_FALSE(pane.drag.isDragging);
    // Covers the whole test: none of the stray input may have raised a message or sent an action
    // to the application.
    EXPECT_EQ(f.run("dump messages\n"), "");
}

}  // namespace
}  // namespace vellumax
