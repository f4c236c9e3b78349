/*
 * Checks a tab control, a toolbar and the recording canvas without a real screen. The control
 * tests share a fixture whose parent window turns tab notifications and commands into strings, so
 * a test acts on a control and then compares the list. The canvas test needs no window: it
 * compares the text log of the drawing calls and checks the fixed font metrics on which wrapping
 * depends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image_list.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_system.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest()
        : clock(sys::LocalTime{}),
          system(clock),
          pane(system.createWindow("Pane", "", nullptr, {})) {
        // The tab number is read from the control while the notification is handled, so the logged
        // text also shows that the selection had already changed by then.
        pane.setProcedure([this](ui::Window&, const ui::Message& m) -> ui::Result {
            if (const auto* n = std::get_if<ui::Notify>(&m);
                n && n->code == ui::NotifyCode::tabSelChange)
                events.push_back("tab " +
                                 std::to_string(static_cast<ui::TabControl*>(n->from)->curSel()));
            if (const auto* c = std::get_if<ui::Command>(&m))
                events.push_back("command " + std::to_string(c->id));
            return 0;
        });
    }

    // Members are initialised in this order: the system takes the clock, and the pane is created
    // by the system, so neither can move up.
    sys::VirtualClock clock;
    ui::WindowSystem system;
    ui::Window& pane;
    std::vector<std::string> events;
};

TEST_F(ControlsTest, TabControlNotifiesOnlyWhenTheTabChanges) {
    ui::TabControl& tabs = system.createTabControl(&pane);
    for (const char* text : {"Home", "Sheets", "Favorites", "History"})
        tabs.insertTab(tabs.count(), text);
    EXPECT_EQ(tabs.curSel(), 0);
    EXPECT_EQ(tabs.tabText(2), "Favorites");
    // setCurSel returns the previous selection, 0 here, and sends the parent nothing, unlike
    // setCurFocus and click.
    EXPECT_EQ(tabs.setCurSel(3), 0);  // silent
    tabs.setCurFocus(3);              // no change
    tabs.setCurFocus(1);
    tabs.click(1);
    tabs.click(0);
    tabs.setCurFocus(9);  // out of range
    EXPECT_EQ(events, (std::vector<std::string>{"tab 1", "tab 0"}));

    // Four tabs of 50 by 17 pixels cover x 0 to 199 and y 0 to 16. So x 149 falls in tab 2, while
    // x 200 and y 17 are already outside.
    tabs.setItemSize({50, 17});
    EXPECT_EQ(tabs.hitTest({0, 0}), 0);
    EXPECT_EQ(tabs.hitTest({149, 16}), 2);
    EXPECT_EQ(tabs.hitTest({200, 5}), -1);
    EXPECT_EQ(tabs.hitTest({10, 17}), -1);
    tabs.setItemSize({-3, 17});  // the layout may compute a negative width
    EXPECT_EQ(tabs.hitTest({0, 0}), -1);
}

TEST_F(ControlsTest, ToolbarButtonsAreLaidOutAndPressed) {
    ui::Toolbar& toolbar = system.createToolbar(&pane);
    ui::ImageList images(14, 16);
    for (int id : {24417, 24418, 24413, 24406}) images.add(id);
    // Replacing swaps the resource at index 1 and keeps the count at four, so index 4 below is out
    // of range.
    images.replace(1, 24422);
    EXPECT_EQ(images.resourceAt(1), 24422);
    EXPECT_EQ(images.resourceAt(4), -1);
    toolbar.setImageList(&images);
    toolbar.setButtonSize({14, 16});
    for (int i = 0; i < 4; ++i) toolbar.addButton(i, i);
    // Each button grows to its image with the platform's padding, below the divider.
    EXPECT_EQ(toolbar.buttonRect(2), (ui::Rect{40, 2, 60, 24}));
    // The 14 by 16 image gets 3 pixels on each side, which makes a button 20 by 22. Button 2
    // therefore starts at 2 * 20 = 40 and its image at 43.
    EXPECT_EQ(toolbar.imageRect(2), (ui::Rect{43, 5, 57, 21}));
    EXPECT_EQ(toolbar.buttonRect(4), std::nullopt);
    EXPECT_EQ(toolbar.hitTest({41, 3}), 2);
    EXPECT_EQ(toolbar.hitTest({41, 1}), -1);
    EXPECT_EQ(toolbar.hitTest({80, 3}), -1);
    toolbar.press(3);
    EXPECT_EQ(events, (std::vector<std::string>{"command 3"}));
}

TEST(RecordingCanvasTest, RecordsCallsWithDeterministicMetrics) {
    ui::RecordingCanvas canvas;
    canvas.selectFont({"Arial Bold", 8});
    canvas.setTextColor(ui::rgb(197, 102, 16));
    canvas.setBackgroundColor(ui::rgb(255, 255, 255));
    canvas.setTransparentBackground(true);
    canvas.textOut(12, 0, "Sheet \"1\"");
    // The log keeps the resource and position of a bitmap but not its 16 by 15 size.
    canvas.drawBitmap(24390, 2, 0, 16, 15);
    EXPECT_EQ(canvas.str(),
              "font \"Arial Bold\" 8\ncolor 197 102 16\nbackground 255 255 255\ntransparent 1\n"
              "text 12 0 \"Sheet \\\"1\\\"\"\nbitmap 24390 2 0\n");

    struct Case {
        ui::FontDesc font;
        const char* text;
        ui::Size extent;
    };
    // Width is counted per character, not per byte: 6 pixels at sizes 7 and 8, 9 at size 12, and
    // 7.5 at size 10, where two characters of two bytes each give 15.
    const Case cases[] = {
        {{"Arial", 7}, "abc", {18, 9}},
        {{"Arial Bold", 8}, "Data", {24, 11}},
        {{"Arial Bold", 12}, "Data", {36, 16}},
        {{"Verdana", 10, 700}, "\xC3\x84\xC3\xA9", {15, 13}},  // two characters
    };
    for (const Case& c : cases) {
        canvas.selectFont(c.font);
        EXPECT_EQ(canvas.textExtent(c.text), c.extent) << c.text;
    }
    EXPECT_EQ(ui::FontDesc({"Arial", 8}).pixelHeight(), -10);

    canvas.clear();
    canvas.selectFont({"Verdana", 8});
    // 6 px per character: 60 px hold ten characters per line.
    EXPECT_EQ(ui::wrapText(canvas.font(), 60, "C:\\Data\\ Budget.xls and more"),
              (std::vector<std::string>{"C:\\Data\\", "Budget.xls", "and more"}));
    // The rectangle is 65 - 5 = 60 pixels wide, so the text wraps into the same three lines; at 11
    // pixels each they give the returned height of 33.
    EXPECT_EQ(canvas.drawTextWrapped({5, 2, 65, 200}, "C:\\Data\\ Budget.xls and more"), 33);
    // 30 pixels hold five characters, so a word that can't be broken is cut to two letters and
    // three dots.
    EXPECT_EQ(ui::wrapText(canvas.font(), 30, "Unbreakable"), (std::vector<std::string>{"Un..."}));
}

}  // namespace
