/*
 * Checks what the pane draws for each kind of tree item, down to coordinates, colours and the
 * result handed back to the control. The fixture builds an Addin with default options on a
 * scripted desktop, sends hand-made custom draw notifications to the pane's main window and
 * records the canvas calls as lines of text. The order of the lines matters, since a font or
 * colour applies to the text after it. Expected x positions come from text widths, such as 6
 * pixels per character in the bold font of size 8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "driver/draw_printer.h"
#include "explorer/categories.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

using Lines = std::vector<std::string>;

// Every item is drawn with its label rectangle here, so that coordinates
// relative to it show up as offsets from (100, 50).
constexpr ui::Rect kLabel{100, 50, 160, 66};

// The flags are independent, so a case can combine them; a default ItemState is an item at rest.
struct ItemState {
    bool selected = false;  // the item's own state and drawn selected
    bool hot = false;
    bool focused = false;
};

// The canvas calls of one item in order, and the answer that tells the control whether to draw the
// item itself as well.
struct Drawn {
    Lines lines;
    ui::Result result;
};

// The lines of the kinds named (the first word of a line).
Lines only(const Lines& lines, std::initializer_list<std::string_view> kinds) {
    // Keeps the original order. The blank added to a kind makes it match a whole first word; a
    // kind named twice would list its lines twice.
    Lines kept;
    for (const auto& line : lines)
        for (auto kind : kinds)
            if (line.rfind(std::string(kind) + " ", 0) == 0) kept.push_back(line);
    return kept;
}

// The order of the members matters: windows takes its clock from desktop, addin is built on both
// and pane refers into addin, so each must be constructed before the next and outlive it.
struct TreeDrawingTest : ::testing::Test {
    sys::ScriptedDesktop desktop;
    ui::WindowSystem windows{desktop.virtualClock()};
    Addin addin{{windows, desktop, ""}};
    Pane& pane = addin.pane();

    TreeDrawingTest() {
        // The defaults are loaded first, so that the options have their values from the moment the
        // windows exist.
        addin.options().loadDefaults();
        pane.createPaneWindows();
    }

    // Returns a reference, so a test changes an option by assigning to the call, and the next draw
    // uses the new value.
    std::int32_t& option(OptionKey key) { return addin.options().option(key); }

    // Types the text into an emptied search box and waits for the search thread.
    void search(const std::string& text) {
        // The first search of a test starts the thread and later ones reuse it. Clearing keeps the
        // text of an earlier case out of this one, and the wait ensures that the drawing which
        // follows meets a finished search.
        if (!pane.search.searchDialog) pane.search.startSearchThread();
        pane.search.clearSearch();
        pane.search.typeText(text);
        pane.search.waitUntilIdle();
    }

    // Draws one item without painting the tree, so the item need not be in view. The selected flag
    // is written to the tree as well as to the notification, so the two agree, and a later draw of
    // the same item with a default state clears it again.
    Drawn draw(ui::TreeView& tree, ui::TreeItem* item, ItemState state = {}) {
        tree.setSelected(item, state.selected);
        ui::RecordingCanvas canvas;
        ui::CustomDraw custom;
        custom.stage = ui::CustomDraw::itemPrePaint;
        custom.item = item;
        custom.itemRect = {0, kLabel.top, 200, kLabel.bottom};
        custom.textRect = kLabel;
        custom.canvas = &canvas;
        custom.selected = state.selected;
        custom.hot = state.hot;
        custom.focused = state.focused;
        // Tests place an item by choosing its parent, and the level sent has to agree with that
        // place.
        custom.level = tree.level(item);
        // Must come before the lines are copied, because the canvas fills only while the
        // notification is handled.
        const ui::Result result = send(tree, custom);
        return {canvas.lines(), result};
    }

    // The notification is addressed to the main window with the tree named as its sender; the
    // sender is what lets the pane tell its trees apart.
    ui::Result send(ui::TreeView& tree, ui::CustomDraw& custom) {
        ui::Notify notify;
        notify.from = &tree;
        notify.code = ui::NotifyCode::customDraw;
        notify.draw = &custom;
        return windows.send(*pane.windows.paneMainWindow, notify);
    }

    ui::TreeItem* add(ui::TreeView& tree, ui::TreeItem* parent, std::string label,
                      std::int32_t value = 0) {
        // New items go to the end of their parent, so the order of the add() calls is the order of
        // the rows.
        return tree.insertItem(parent, ui::TreeView::InsertPos::last(), std::move(label), value);
    }

    // A Home tree workbook with its thirteen categories, indexed by code.
    std::vector<ui::TreeItem*> addHomeWorkbook() {
        auto* book = add(*pane.windows.hwndTree, nullptr, "Book1.xlsx");
        // The index works because categoryLabels is walked in order. A test that needs the
        // workbook takes the parent of an element.
        std::vector<ui::TreeItem*> categories;
        for (auto label : categoryLabels)
            categories.push_back(add(*pane.windows.hwndTree, book, std::string(label)));
        return categories;
    }
};

TEST_F(TreeDrawingTest, EveryControlAsksForItemDrawingAndUnknownTreesDrawThemselves) {
    for (ui::TreeView* tree :
         {pane.windows.hwndTree, pane.windows.hwndTreeSheets, pane.windows.hwndTreeFavs,
          pane.windows.hwndTreeHistory, pane.windows.hwndTreeHistoryComplete,
          pane.windows.titleStrip, pane.windows.infoArea, pane.windows.hwndSortScratch}) {
        ui::RecordingCanvas canvas;
        // The stage and item keep their defaults, which stand for the control as a whole. The
        // answer asked for here is what makes a control send a notification for each item.
        ui::CustomDraw pre;
        pre.canvas = &canvas;
        EXPECT_EQ(send(*tree, pre), ui::customDrawNotifyItemDraw);
    }
    // The label has the form of a sheet item, so the default result shows that the tree decides
    // and not the text.
    auto* item = add(*pane.windows.hwndSortScratch, nullptr, "Data:110");
    EXPECT_EQ(draw(*pane.windows.hwndSortScratch, item).result, ui::customDrawDefault);
}

TEST_F(TreeDrawingTest, PaintingATreeRunsThePanesItemDrawing) {
    auto& tree = *pane.windows.hwndTreeSheets;
    // Painting covers the rows in view, so the tree needs a size, and the workbook must be
    // expanded for its sheet to have a row.
    tree.move(0, 0, 200, 100);
    auto* book = add(tree, nullptr, "Book1.xlsx");
    add(tree, book, "Data:110");
    tree.expand(book, ui::ExpandAction::expand);
    ui::RecordingCanvas canvas;
    tree.paint(canvas);
    const Lines bitmaps = only(canvas.lines(), {"bitmap"});
    const auto hiddenMarks =
        std::count_if(bitmaps.begin(), bitmaps.end(),
                      [](const std::string& line) { return line.rfind("bitmap 24416 ", 0) == 0; });
    // The mark comes from the pane's own drawing, so one such line shows that paint() reached it
    // for the sheet, and just once.
    EXPECT_EQ(hiddenMarks, 1) << canvas.str();
}

TEST_F(TreeDrawingTest, SheetItemShowsNameAndStatusIcons) {
    auto& tree = *pane.windows.hwndTreeSheets;
    auto* book = add(tree, nullptr, "Book1.xlsx");
    // The digits after the colon choose the pictures and are not drawn. A first digit of 1 gives
    // 24416 and 2 gives 24415, a second digit of 1 adds 24414, and a third of 1 replaces 24390
    // with 24389.
    const Drawn data = draw(tree, add(tree, book, "Data:110"));
    EXPECT_EQ(data.lines, (Lines{
                              "font \"Arial Bold\" 8", "color 197 102 16", "background 255 255 255",
                              "text 107 50 \"Data\"", "bitmap 24390 90 50",
                              "bitmap 24416 134 51",  // 100 + 10 + width of "Data"
                              "bitmap 24414 151 48",  // 17 further for the hidden mark
                          }));
    EXPECT_EQ(data.result, ui::customDrawSkipDefault);

    struct Case {
        std::string label;
        Lines bitmaps;
    };
    // The marks follow the name: "Secret" is 6 characters of 6 pixels, so its mark is at 100 + 10
    // + 36 = 146. With no first mark, 24414 takes that place itself. An empty suffix leaves just
    // the picture before the name.
    const Case cases[] = {
        {"Chart:001", {"bitmap 24389 90 50"}},
        {"Secret:200", {"bitmap 24390 90 50", "bitmap 24415 146 51"}},
        {"Locked:010", {"bitmap 24390 90 50", "bitmap 24414 146 48"}},
        {"Short:", {"bitmap 24390 90 50"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(only(draw(tree, add(tree, book, c.label)).lines, {"bitmap"}), c.bitmaps)
            << c.label;
    }

    // Without a colon the pane leaves the item alone and does not even set a font.
    const Drawn plain = draw(tree, add(tree, book, "NoSuffix"));
    EXPECT_EQ(plain.result, ui::customDrawDefault);
    EXPECT_TRUE(plain.lines.empty());
}

TEST_F(TreeDrawingTest, SheetsTreeColoursFollowSelectionAndHotState) {
    auto& tree = *pane.windows.hwndTreeSheets;
    auto* book = add(tree, nullptr, "Book1.xlsx");
    auto* sheet = add(tree, book, "Data:000");
    struct Case {
        ItemState state;
        Lines colors;
    };
    // Selection wins over the hot state: both together give the colours of selection alone.
    const Case cases[] = {
        {{}, {"color 197 102 16", "background 255 255 255"}},
        {{.selected = true}, {"color 255 255 255", "background 69 91 239"}},
        {{.hot = true}, {"color 42 23 220", "background 255 255 255"}},
        {{.selected = true, .hot = true}, {"color 255 255 255", "background 69 91 239"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(only(draw(tree, sheet, c.state).lines, {"color", "background"}), c.colors)
            << c.state.selected << c.state.hot;
    }

    // A workbook gets a font, and colours when selected, but no text line: its label is left to
    // the control, hence customDrawNewFont and not customDrawSkipDefault.
    EXPECT_EQ(draw(tree, book).lines, Lines{"font \"Arial Bold\" 9"});
    const Drawn selectedBook = draw(tree, book, {.selected = true});
    EXPECT_EQ(selectedBook.lines,
              (Lines{"font \"Arial Bold\" 9", "color 255 255 255", "background 69 91 239"}));
    EXPECT_EQ(selectedBook.result, ui::customDrawNewFont);
}

TEST_F(TreeDrawingTest, SearchTextIsHighlightedInTheLabelsOwnCase) {
    struct Case {
        std::string search;
        std::string label;
        Lines lines;
    };
    // The label is cut into the part before the match, the match and the part after it, and an
    // empty part gives no line. For "dg" in "Budget" the match starts at 2 * 6 = 12 and the rest
    // at 24. A search without a match turns the whole label grey, while an empty search draws it
    // without touching the colours.
    const Case cases[] = {
        {"", "Budget", {"text 0 0 \"Budget\""}},
        {"dg",
         "Budget",
         {"text 0 0 \"Bu\"", "background 254 255 11", "color 255 0 0", "text 12 0 \"dg\"",
          "color 0 0 0", "background 255 255 255", "text 24 0 \"et\""}},
        {"bu",
         "Budget",
         {"background 254 255 11", "color 255 0 0", "text 0 0 \"Bu\"", "color 0 0 0",
          "background 255 255 255", "text 12 0 \"dget\""}},
        {"get",
         "Budget",
         {"text 0 0 \"Bud\"", "background 254 255 11", "color 255 0 0", "text 18 0 \"get\"",
          "color 0 0 0", "background 255 255 255"}},
        {"xyz", "Budget", {"color 217 217 217", "background 255 255 255", "text 0 0 \"Budget\""}},
        // Widths count characters, not bytes.
        {"öl",
         "ÄpfelÖl",
         {"text 0 0 \"Äpfel\"", "background 254 255 11", "color 255 0 0", "text 30 0 \"Öl\"",
          "color 0 0 0", "background 255 255 255"}},
        // Folding İ gives a shorter text; the match still covers the label's own characters.
        {"iz",
         "İzmir",
         {"background 254 255 11", "color 255 0 0", "text 0 0 \"İz\"", "color 0 0 0",
          "background 255 255 255", "text 12 0 \"mir\""}},
    };
    for (const auto& c : cases) {
        search(c.search);
        // A new canvas for each case starts black on white, the colours that the lines after a
        // match go back to.
        ui::RecordingCanvas canvas;
        pane.search.drawHighlightedText(canvas, 0, 0, c.label);
        EXPECT_EQ(canvas.lines(), c.lines) << c.search << " in " << c.label;
    }
}

TEST_F(TreeDrawingTest, HighlightingKeepsATransparentBackgroundAroundTheMatch) {
    search("a");
    ui::RecordingCanvas canvas;
    // These colours differ from the defaults, so the lines after the match prove that the earlier
    // state is restored and not assumed.
    canvas.resetState(pane.fonts.bold8, ui::rgb(1, 2, 3), ui::rgb(4, 5, 6), true);
    pane.search.drawHighlightedText(canvas, 10, 0, "Data");
    // Transparent mode has to be off for the background behind the match to be filled, and is on
    // again before the rest is drawn. Just the first "a" is marked; the second is part of the
    // plain "ta".
    EXPECT_EQ(canvas.lines(), (Lines{"text 10 0 \"D\"", "transparent 0", "background 254 255 11",
                                     "color 255 0 0", "text 16 0 \"a\"", "color 1 2 3",
                                     "background 4 5 6", "transparent 1", "text 22 0 \"ta\""}));
}

TEST_F(TreeDrawingTest, TitleStripShowsTheCurrentTreesTitle) {
    struct Case {
        // A pointer to member lets the table name a tree and the loop look it up in the fixture's
        // windows.
        ui::TreeView* PaneWindows::*tree;
        int showHomeHeader;
        Lines drawn;
    };
    const Case cases[] = {
        {&PaneWindows::hwndTree, 1, {"bitmap 24344 5 2", "text 31 5 \"Home\""}},
        {&PaneWindows::hwndTree, 0, {}},
        {&PaneWindows::hwndTreeSheets, 1, {"bitmap 24384 5 2", "text 37 5 \"Sheets Organizer\""}},
        {&PaneWindows::hwndTreeFavs, 1, {"bitmap 24400 5 2", "text 39 5 \"Favorites\""}},
        {&PaneWindows::hwndTreeHistory, 1, {"bitmap 24307 5 2", "text 39 5 \"History\""}},
        {&PaneWindows::hwndTreeHistoryComplete,
         1,
         {"bitmap 24307 5 2", "text 39 5 \"History\"", "text 39 5 \"History Complete\""}},
    };
    for (const auto& c : cases) {
        // The title depends on curTree, so setting it is enough and no tab change is run.
        pane.windows.curTree = pane.windows.*c.tree;
        option(OptionKey::homeHeader) = c.showHomeHeader;
        const Drawn title = draw(*pane.windows.titleStrip, pane.items.titleItem);
        // These two lines come first in each case, even with the Home header off, when nothing
        // follows them. The result is still customDrawSkipDefault then, so the control adds no
        // text of its own.
        Lines expected{"font \"Arial Bold\" 14", "transparent 1"};
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        EXPECT_EQ(title.lines, expected);
        EXPECT_EQ(title.result, ui::customDrawSkipDefault);
    }
}

TEST_F(TreeDrawingTest, InformationAreaHeightFollowsTheWrappedText) {
    auto& area = *pane.windows.infoArea;
    // 95 pixels wide: thirteen characters of the bold font (7 pixels, 13 high) per line.
    pane.layout.paneWidth = 101;
    area.setText(pane.items.infoItem, "Budget Plans Quarterly Report.xlsx\r\nAdded on Monday");
    const Drawn drawn = draw(area, pane.items.infoItem);
    // The name wraps into "Budget Plans", "Quarterly" and "Report.xlsx", 3 * 13 = 39 high, so the
    // second part starts at 2 + 39 = 41. The right edge, 100, is paneWidth - 1.
    EXPECT_EQ(drawn.lines, (Lines{
                               "font \"Verdana\" 10 weight 700",
                               "wrapped 5 2 100 200 \"Budget Plans Quarterly Report.xlsx\" 39",
                               "font \"Verdana\" 8",
                               "wrapped 5 41 100 200 \"Added on Monday\" 11",
                           }));
    EXPECT_EQ(drawn.result, ui::customDrawSkipDefault);
    // Drawing publishes the height as a side effect: the heights of the texts plus 5. The layout
    // uses it the next time it runs.
    EXPECT_EQ(pane.layout.infoPanelHeight, 39 + 11 + 5);

    pane.layout.paneWidth = 301;
    draw(area, pane.items.infoItem);
    // From 5 to 300 there are 295 pixels, and the 34 characters of the name need 34 * 7 = 238, so
    // one line is enough.
    EXPECT_EQ(pane.layout.infoPanelHeight, 13 + 11 + 5);

    // Without a line break there is no second part, which leaves one font line and one text line
    // and takes its 11 pixels off the height.
    area.setText(pane.items.infoItem, "Report.xlsx");
    EXPECT_EQ(draw(area, pane.items.infoItem).lines.size(), 2u);
    EXPECT_EQ(pane.layout.infoPanelHeight, 13 + 5);
}

TEST_F(TreeDrawingTest, HistoryEntryHidesItsPrefixAndShowsTheFileName) {
    for (ui::TreeView* tree :
         {pane.windows.hwndTreeHistory, pane.windows.hwndTreeHistoryComplete}) {
        // The digits before the first slash belong to the stored label but are not drawn. With
        // historyFullPath off, just the part after the last slash is shown.
        auto* entry = add(*tree, tree->root(), "202401020304051/home/anna/Budget.xlsx");
        struct Case {
            int fullPath;
            ItemState state;
            Lines lines;
        };
        // Focus alone, without selection, switches an entry to white text and to picture 24382.
        // The hot state changes the text colour but keeps the picture.
        const Case cases[] = {
            {0,
             {},
             {"font \"Arial Bold\" 8", "color 197 102 16", "background 253 253 253",
              "bitmap 24383 83 50", "text 100 50 \"Budget.xlsx\""}},
            {1,
             {},
             {"font \"Arial Bold\" 8", "color 197 102 16", "background 253 253 253",
              "bitmap 24383 83 50", "text 100 50 \"/home/anna/Budget.xlsx\""}},
            {0,
             {.focused = true},
             {"font \"Arial Bold\" 8", "color 255 255 255", "background 69 91 239",
              "bitmap 24382 83 50", "text 100 50 \"Budget.xlsx\""}},
            {0,
             {.hot = true},
             {"font \"Arial Bold\" 8", "color 42 23 220", "background 253 253 253",
              "bitmap 24383 83 50", "text 100 50 \"Budget.xlsx\""}},
        };
        for (const auto& c : cases) {
            option(OptionKey::historyFullPath) = c.fullPath;
            const Drawn drawn = draw(*tree, entry, c.state);
            EXPECT_EQ(drawn.lines, c.lines);
            EXPECT_EQ(drawn.result, ui::customDrawSkipDefault);
        }
        // A label without a slash has no path to cut out, so the control draws it as it is.
        EXPECT_EQ(draw(*tree, add(*tree, tree->root(), "no path")).result, ui::customDrawDefault);
    }
}

TEST_F(TreeDrawingTest, HistoryBucketSetsItsLookButDrawsByDefault) {
    auto* bucket = pane.items.historyBuckets[8];
    // A bucket sets colours and a font like a workbook row, yet answers with the default result
    // and not with customDrawNewFont.
    const Drawn plain = draw(*pane.windows.hwndTreeHistory, bucket);
    EXPECT_EQ(plain.lines,
              (Lines{"color 0 0 0", "background 253 253 253", "font \"Arial Bold\" 9"}));
    EXPECT_EQ(plain.result, ui::customDrawDefault);
    EXPECT_EQ(only(draw(*pane.windows.hwndTreeHistory, bucket, {.hot = true}).lines, {"color"}),
              Lines{"color 110 110 180"});
}

TEST_F(TreeDrawingTest, HomeWorkbookItemUsesItsFontAndHotColour) {
    auto* book = pane.windows.hwndTree->parent(addHomeWorkbook()[0]);
    const Drawn plain = draw(*pane.windows.hwndTree, book);
    EXPECT_EQ(plain.lines,
              (Lines{"font \"Arial Bold\" 9", "color 0 0 0", "background 255 255 253"}));
    EXPECT_EQ(plain.result, ui::customDrawNewFont);
    EXPECT_EQ(only(draw(*pane.windows.hwndTree, book, {.hot = true}).lines, {"color"}),
              Lines{"color 99 99 99"});
}

TEST_F(TreeDrawingTest, CategoryCountsShowOnlyForCategoriesWithChildren) {
    const Lines categoryLook{"font \"Arial Bold\" 8", "color 42 23 220", "background 255 255 253"};
    struct Case {
        int code;
        std::int32_t count;
        bool hasChild;
        int showNumbers;
        std::string countText;  // empty: no count drawn
    };
    // LBLVALIDATIONS and LBLCONDFORMATS show "(>0)" whatever their value, while LBLFORMULAE shows
    // the number itself. A value without a child, or homeCounts at 0, gives no count.
    const Case cases[] = {
        {LBLVALIDATIONS, 3, true, 1, "(>0)"}, {LBLCONDFORMATS, 1, true, 1, "(>0)"},
        {LBLFORMULAE, 7, true, 1, "(7)"},     {LBLCOMMENTS, 4, false, 1, ""},
        {LBLFORMULAE, 7, true, 0, ""},
    };
    for (const auto& c : cases) {
        pane.windows.hwndTree->deleteAllItems();
        auto* category = addHomeWorkbook()[c.code];
        pane.windows.hwndTree->setValue(category, c.count);
        // An empty label will do, since what matters is that a child exists and not what it says.
        if (c.hasChild) add(*pane.windows.hwndTree, category, "");
        option(OptionKey::homeCounts) = c.showNumbers;
        const Drawn drawn = draw(*pane.windows.hwndTree, category);
        Lines expected;
        if (!c.countText.empty())
            expected = {"font \"Arial\" 8", "color 15 45 234", "background 255 255 253",
                        "text 161 50 \"" + c.countText + "\""};
        // The count is drawn first, one pixel right of the label's edge at 160. The category's own
        // font and colours must be set last, because the control draws the label afterwards with
        // what is left selected.
        expected.insert(expected.end(), categoryLook.begin(), categoryLook.end());
        EXPECT_EQ(drawn.lines, expected) << c.code;
        EXPECT_EQ(drawn.result, ui::customDrawNewFont);
    }
    auto* category = addHomeWorkbook()[LBLNAMES];
    EXPECT_EQ(only(draw(*pane.windows.hwndTree, category, {.hot = true}).lines, {"color"}),
              Lines{"color 197 102 16"});
}

TEST_F(TreeDrawingTest, ObjectItemIsDrawnInThreeRunsWithoutItsHiddenKey) {
    const std::string bold = "font \"Arial Bold\" 8";
    const std::string small = "font \"Arial\" 7";
    struct Case {
        int code;
        std::string label;
        Lines runs;
    };
    // An object shows its number, then its sheet in the small font 2 pixels lower, with a bracket
    // in place of the colon, then the rest. Each run starts where the one before ends: "1." is 2 *
    // 6 = 12 wide, which puts the sheet at 112, and " (Sheet1)" is 9 * 6 = 54 wide, which puts the
    // rest at 166. The twelve digits that end the LBLFORMULAE and LBLCONDFORMATS labels are left
    // out. A LBLNAMES label has just two runs, split at the equals sign.
    const Case cases[] = {
        {LBLCOMMENTS,
         "1. (Sheet1: Bob, Note",
         {bold, "text 100 50 \"1.\"", small, "text 112 52 \" (Sheet1)\"", bold,
          "text 166 50 \" Bob, Note\""}},
        {LBLFORMULAE,
         "2. (Data: B2=A1+1, 000000200002",
         {bold, "text 100 50 \"2.\"", small, "text 112 52 \" (Data)\"", bold,
          "text 154 50 \" B2=A1+1, \""}},
        {LBLCONDFORMATS,
         "1. (Data: #1 Cell Value, 3 cell(s)000000100001",
         {bold, "text 100 50 \"1.\"", small, "text 112 52 \" (Data)\"", bold,
          "text 154 50 \" #1 Cell Value, 3 cell(s)\""}},
        {LBLSHEETS,
         "1. (Sheet1: Used range: A1, 1 Rows x 1 Columns  ",
         {bold, "text 100 50 \"1.\"", small, "text 112 52 \" (Sheet1)\"", bold,
          "text 166 50 \" Used range: A1, 1 Rows x 1 Columns  \""}},
        // The blank of a label that starts with one is not shown.
        {LBLSHAPES,
         " 12. (S: Oval, ",
         {bold, "text 100 50 \"12.\"", small, "text 118 52 \" (S)\"", bold,
          "text 142 50 \" Oval, \""}},
        {LBLNAMES,
         "1. Total=Sheet1!$A$1",
         {bold, "text 100 50 \"1. Total\"", small, "text 148 52 \"=Sheet1!$A$1\""}},
    };
    for (const auto& c : cases) {
        pane.windows.hwndTree->deleteAllItems();
        auto* object = add(*pane.windows.hwndTree, addHomeWorkbook()[c.code], c.label);
        const Drawn drawn = draw(*pane.windows.hwndTree, object);
        EXPECT_EQ(only(drawn.lines, {"font", "text"}), c.runs) << c.label;
        EXPECT_EQ(drawn.result, ui::customDrawSkipDefault);
    }

    struct Plain {
        int code;
        std::string label;
    };
    // Neither label can be split: the first has no equals sign and the second no number with a
    // full stop in front. Both are left to the control.
    for (const auto& c : {Plain{LBLNAMES, "1. Total"}, Plain{LBLSHAPES, "(Sheet1: Oval"}}) {
        pane.windows.hwndTree->deleteAllItems();
        auto* object = add(*pane.windows.hwndTree, addHomeWorkbook()[c.code], c.label);
        EXPECT_EQ(draw(*pane.windows.hwndTree, object).result, ui::customDrawDefault) << c.label;
    }
}

TEST_F(TreeDrawingTest, ObjectItemIconFollowsStateAndOptions) {
    auto* object = add(*pane.windows.hwndTree, addHomeWorkbook()[LBLNAMES], "1. A=1");
    struct Case {
        ItemState state;
        int icons;
        int animation;
        Lines look;
    };
    // A selected or hot object gets picture 24305 in place of 24316, and with homeAnimation on the
    // picture also moves from 85 to 86. With homeIcons at 0 the picture goes but the colours stay.
    const Case cases[] = {
        {{}, 1, 1, {"color 75 75 75", "background 255 255 255", "bitmap 24316 85 50"}},
        {{}, 0, 1, {"color 75 75 75", "background 255 255 255"}},
        {{.selected = true},
         1,
         1,
         {"color 255 255 255", "background 69 91 239", "bitmap 24305 86 50"}},
        {{.hot = true}, 1, 1, {"color 42 63 220", "background 255 255 255", "bitmap 24305 86 50"}},
        {{.hot = true}, 1, 0, {"color 42 63 220", "background 255 255 255", "bitmap 24305 85 50"}},
    };
    for (const auto& c : cases) {
        option(OptionKey::homeIcons) = c.icons;
        option(OptionKey::homeAnimation) = c.animation;
        EXPECT_EQ(only(draw(*pane.windows.hwndTree, object, c.state).lines,
                       {"color", "background", "bitmap"}),
                  c.look)
            << c.state.selected << c.state.hot << c.icons << c.animation;
    }
}

TEST_F(TreeDrawingTest, FavoriteShowsItsFileNameUnlessFullPathsAreOn) {
    auto& tree = *pane.windows.hwndTreeFavs;
    auto* group = add(tree, pane.items.itemGroups, "Reports");
    // A favorite sits either right under the Favorites item or one level deeper in a group, and
    // must look the same in both places.
    for (ui::TreeItem* parent : {pane.items.itemFavs, group}) {
        // Twelve digits precede the path here and fifteen in a history entry; neither prefix is
        // shown.
        auto* favorite = add(tree, parent, "202401021530/home/anna/Budget.xlsx");
        option(OptionKey::favoritesFullPath) = 0;
        const Drawn drawn = draw(tree, favorite);
        EXPECT_EQ(drawn.lines,
                  (Lines{"font \"Arial Bold\" 8", "color 197 102 16", "background 255 255 255",
                         "bitmap 24308 85 50", "text 100 50 \"Budget.xlsx\""}));
        EXPECT_EQ(drawn.result, ui::customDrawSkipDefault);
        option(OptionKey::favoritesFullPath) = 1;
        // Unlike a history entry, a hot favorite changes its picture as well as its colour.
        EXPECT_EQ(only(draw(tree, favorite, {.hot = true}).lines, {"color", "bitmap", "text"}),
                  (Lines{"color 42 23 220", "bitmap 24313 85 50",
                         "text 100 50 \"/home/anna/Budget.xlsx\""}));
    }
    EXPECT_EQ(draw(tree, add(tree, pane.items.itemFavs, "no path")).result, ui::customDrawDefault);
}

TEST_F(TreeDrawingTest, GroupShowsItsFavoritesCountOnlyWhenItHasSome) {
    auto& tree = *pane.windows.hwndTreeFavs;
    auto* full = add(tree, pane.items.itemGroups, "Reports");
    add(tree, full, "202401021530/a/One.xlsx");
    add(tree, full, "202401021530/a/Two.xlsx");
    auto* empty = add(tree, pane.items.itemGroups, "Empty");

    // The count is the number of children, here two. As with the categories, it is drawn before
    // the look of the label is set.
    const Drawn counted = draw(tree, full);
    EXPECT_EQ(counted.lines,
              (Lines{"font \"Arial\" 8", "color 15 45 234", "background 255 255 253",
                     "text 161 52 \"(2)\"", "color 0 0 0", "font \"Arial Bold\" 9"}));
    EXPECT_EQ(counted.result, ui::customDrawNewFont);
    // An empty group skips the count, and with it the background line, which comes back only with
    // selection.
    EXPECT_EQ(draw(tree, empty).lines, (Lines{"color 0 0 0", "font \"Arial Bold\" 9"}));
    EXPECT_EQ(draw(tree, empty, {.selected = true}).lines,
              (Lines{"color 255 255 255", "background 69 91 239", "font \"Arial Bold\" 9"}));
}

TEST_F(TreeDrawingTest, BandsAreDrawnFromTheirSpacersRectangle) {
    auto& tree = *pane.windows.hwndTreeFavs;
    const auto at = [](const ui::Rect& r, int dx, int dy) {
        return std::to_string(r.left + dx) + " " + std::to_string(r.top + dy);
    };
    // The expected places come from the tree's real rectangles and not from kLabel. Each band is
    // drawn whole from its spacer's corner, whether the spacer or the item that goes with it is
    // being painted, so both must give the same lines.
    const ui::Rect favorites = *tree.itemRect(pane.items.favoritesSpacer, true);
    const ui::Rect groups = *tree.itemRect(pane.items.groupsSpacer, true);
    for (auto* item : {pane.items.favoritesSpacer, pane.items.itemFavs}) {
        const Drawn drawn = draw(tree, item);
        EXPECT_EQ(drawn.lines,
                  (Lines{"color 0 0 0", "background 250 250 250", "font \"Arial Bold\" 12",
                         "bitmap 24306 " + at(favorites, -16, 5),
                         "text " + at(favorites, 16, 9) + " \"Favorites\""}));
        EXPECT_EQ(drawn.result, ui::customDrawSkipDefault);
    }
    for (auto* item : {pane.items.groupsSpacer, pane.items.itemGroups}) {
        EXPECT_EQ(draw(tree, item).lines,
                  (Lines{"color 0 0 0", "background 250 250 250", "font \"Arial Bold\" 12",
                         "bitmap 24310 " + at(groups, -18, 2),
                         "text " + at(groups, 20, 6) + " \"Groups\""}));
    }
    // Setting the flag is enough to get the highlight colour; no drag has to be played through.
    pane.drag.favoritesBandHighlighted = true;
    EXPECT_EQ(only(draw(tree, pane.items.itemFavs).lines, {"color"}), Lines{"color 15 45 234"});

    // A top-level item that belongs to neither band gets a font and is left to the control.
    const Drawn other = draw(tree, add(tree, nullptr, "Other"));
    EXPECT_EQ(other.lines, Lines{"font \"Arial Bold\" 8"});
    EXPECT_EQ(other.result, ui::customDrawNewFont);
}

TEST_F(TreeDrawingTest, DrawPrinterListsEveryVisibleItemRelativeToItsLabel) {
    auto& tree = *pane.windows.hwndTreeSheets;
    tree.move(0, 0, 200, 16);  // one row in view: the rows below are printed too
    auto* book = add(tree, nullptr, "Book1.xlsx");
    add(tree, book, "Data:110");
    add(tree, book, "Chart:001");
    tree.expand(book, ui::ExpandAction::expand);
    // Book2 stays collapsed, so its row must be printed and its sheet must not.
    add(tree, add(tree, nullptr, "Book2.xlsx"), "Collapsed:000");

    std::ostringstream out;
    driver::printDraw(out, pane.windows, tree);
    // These are the places of the sheet item test less the label's corner: 107 50 becomes 7 0, and
    // 134 51 becomes 34 1. The closing result line tells which labels are left to the control,
    // such as the two workbooks, which have no text line.
    EXPECT_EQ(out.str(),
              "\"Book1.xlsx\"\n"
              "  font \"Arial Bold\" 9\n"
              "  result NEWFONT\n"
              "\"Data:110\"\n"
              "  font \"Arial Bold\" 8\n"
              "  color 197 102 16\n"
              "  background 255 255 255\n"
              "  text 7 0 \"Data\"\n"
              "  bitmap 24390 -10 0\n"
              "  bitmap 24416 34 1\n"
              "  bitmap 24414 51 -2\n"
              "  result SKIPDEFAULT\n"
              "\"Chart:001\"\n"
              "  font \"Arial Bold\" 8\n"
              "  color 197 102 16\n"
              "  background 255 255 255\n"
              "  text 7 0 \"Chart\"\n"
              "  bitmap 24389 -10 0\n"
              "  result SKIPDEFAULT\n"
              "\"Book2.xlsx\"\n"
              "  font \"Arial Bold\" 9\n"
              "  result NEWFONT\n");
}

}  // namespace
}  // namespace vellumax
