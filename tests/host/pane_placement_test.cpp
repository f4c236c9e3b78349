// Where the pane lives in the application: the task pane of version 12, the
// pane docked over its own bar in older versions, and the placement commands.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/excel/window_classes.h"
#include "platform/office/command_bars.h"
#include "platform/office/task_pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/mouse_input.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;
using testing_support::TempFolder;

// A runner on a data folder whose options file holds these lines.
struct Started {
    // Declared before the fixture, so the folder is removed only after the runner that works in it
    // has gone.
    TempFolder data;
    std::unique_ptr<RunnerFixture> fixture;

    // The fixture is held by pointer because it may be built only once the options file is
    // written: the add-in reads the file while the runner starts. The given data folder in options
    // is replaced by this one.
    explicit Started(const std::string& settings, driver::RunnerOptions options = {}) {
        std::filesystem::create_directories(data.path() + "/VellumaxExcel");
        testing_support::writeAll(data.path() + "/VellumaxExcel/Settings.dat", settings);
        options.dataDir = data.path();
        fixture = std::make_unique<RunnerFixture>(options);
    }
    Addin& addin() { return fixture->addin(); }
    HostState& host() { return addin().host(); }
    int option(OptionKey key) { return addin().options().option(key); }
    std::string run(const std::string& script) { return fixture->run(script); }
};

// Version 11.0 has no task pane, so the add-in docks the pane over a command bar of its own there.
driver::RunnerOptions olderVersion() {
    driver::RunnerOptions options;
    options.version = "11.0";
    return options;
}

// The dock area that holds the bar's window, or null.
ui::Window* dockOfBar(ui::Window& main) {
    // Bars are grandchildren of the main window: its children are the dock areas and theirs are
    // the bars. Both class and text must match, as other bars share the class.
    for (ui::Window* dock : main.children())
        for (ui::Window* child : dock->children())
            if (child->className() == excel::windowClass::commandBar &&
                child->text() == "VellumaxCommandBar")
                return dock;
    return nullptr;
}

// The side is kept in two places, the task pane's dock position and the paneSide option. The test
// changes it from the user's end and from the command's end and checks that the two agree.
TEST(TaskPane, OpensOnTheOptionsSideAndFollowsTheUsersDocking) {
    Started s("9001=0\r\n");
    auto& pane = s.host().customTaskPane;
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->title(), "Vellumax System");
    EXPECT_EQ(pane->dockPosition(), office::dockPosition::left);
    EXPECT_EQ(pane->dockPositionRestrict(), office::dockRestrict::noHorizontal);
    // The pane lies in the parent of the content control's window, inside the main window.
    auto control = pane->contentControl()->getWindowProperty(office::dispatchIdWindowHandle,
                                                             office::localeSystemDefault);
    // The property may be absent or hold a null window, so both are ruled out before it is used.
    ASSERT_TRUE(control && *control);
    EXPECT_EQ((*control)->text(), "{774F1F3E-5FA8-4627-91E3-FB9CB8BA9A61}");
    EXPECT_EQ(s.addin().pane().windows.paneMainWindow->parent(), (*control)->parent());
    EXPECT_EQ(s.host().ctpHostWindow, (*control)->parent());
    EXPECT_EQ(s.host().excelMainWindow, s.fixture->runner().application().mainWindow());
    EXPECT_EQ(s.host().ctpHostWindow->rect().left, 0) << "docked at the left edge";

    // The restriction refuses the top; floating counts as the right side.
    s.run("dock top\n");
    // A refused move must leave the option alone too, or the next start would open on a side the
    // pane never had.
    EXPECT_EQ(pane->dockPosition(), office::dockPosition::left);
    EXPECT_EQ(s.option(OptionKey::paneSide), 0);
    s.run("dock floating\n");
    EXPECT_EQ(s.option(OptionKey::paneSide), 1);
    // Floating was stored as the right side, so the switch leads to the left. The command is found
    // here by its caption and further down by its name without spaces.
    s.run("command \"Switch Pane Side\"\n");
    EXPECT_EQ(pane->dockPosition(), office::dockPosition::left);
    EXPECT_EQ(s.option(OptionKey::paneSide), 0);
    s.run("command SwitchPaneSide\n");
    EXPECT_EQ(pane->dockPosition(), office::dockPosition::right);
    EXPECT_EQ(s.option(OptionKey::paneSide), 1);
}

// The pane's window is still created under automation, but it has no host window and stays hidden.
TEST(TaskPane, UnderAutomationThereIsNoTaskPaneAndNoHotKeys) {
    driver::RunnerOptions options;
    options.automation = true;
    RunnerFixture f(options);
    auto& host = f.addin().host();
    EXPECT_EQ(host.customTaskPane, nullptr);
    EXPECT_EQ(host.ctpHostWindow, nullptr);
    EXPECT_FALSE(f.addin().pane().windows.paneMainWindow->isShown());
    // Leaving the application and coming back, with a tick after each, gives the timer both
    // changes of foreground to react to; even then no hot key may be registered.
    f.run("foreground other\ntick 25\nforeground host\ntick 25\n");
    EXPECT_TRUE(f.runner().desktop().registeredHotKeys().empty());
}

TEST(BarDocking, ThePaneDocksOverItsBarOnTheTimer) {
    Started s("9001=1\r\n9005=180\r\n", olderVersion());
    auto& main = *s.fixture->runner().application().mainWindow();
    auto* paneWindow = s.addin().pane().windows.paneMainWindow;
    EXPECT_FALSE(paneWindow->isShown()) << "hidden until the timer docks it";
    // Docking waits for the timer, so the tests of the older version run a tick before they look
    // at the pane's host window.
    s.run("tick 50\n");
    ASSERT_EQ(s.host().ctpHostWindow, dockOfBar(main));
    EXPECT_EQ(paneWindow->parent(), s.host().ctpHostWindow);
    EXPECT_TRUE(paneWindow->isShown());
    auto& bar = *s.host().paneCommandBar;
    EXPECT_EQ(bar.protection(), 31);
    // The button's Height carries the pane's width; the dock is as wide as the bar.
    EXPECT_EQ(bar.width(), 180);
    EXPECT_EQ(s.host().ctpHostWindow->rect().width(), 180);
    // The pane is one unit wider than its dock, 181 against 180; the other docking tests expect
    // the same difference.
    EXPECT_EQ(paneWindow->rect().width(), 181);
    EXPECT_EQ(s.host().ctpHostWindow->rect().right, main.clientRect().right) << "on the right";
}

TEST(BarDocking, SwitchingTwiceReturnsBarAndPaneToTheirSide) {
    Started s("9001=0\r\n", olderVersion());
    s.run("tick 50\n");
    auto& main = *s.fixture->runner().application().mainWindow();
    auto& bar = *s.host().paneCommandBar;
    auto* paneWindow = s.addin().pane().windows.paneMainWindow;
    // Kept to compare later: the left dock must still be the same window after the bar has gone
    // right and come back.
    ui::Window* leftDock = s.host().ctpHostWindow;
    EXPECT_EQ(bar.position(), office::barPosition::left);
    EXPECT_EQ(leftDock->rect().left, 0);

    s.run("command \"&Switch Pane Side\"\n");
    EXPECT_EQ(bar.position(), office::barPosition::right);
    EXPECT_EQ(s.option(OptionKey::paneSide), 1);
    EXPECT_EQ(s.host().ctpHostWindow, dockOfBar(main));
    // Each side has its own dock window, so moving the bar means the pane needs a new parent. A
    // host window left unchanged would keep the pane in the dock the bar has left.
    EXPECT_NE(s.host().ctpHostWindow, leftDock);
    EXPECT_EQ(paneWindow->parent(), s.host().ctpHostWindow);
    EXPECT_EQ(s.addin().pane().windows.hwndTree->rect().left, 3) << "inset on the right";

    s.run("command \"&Switch Pane Side\"\n");
    EXPECT_EQ(bar.position(), office::barPosition::left);
    EXPECT_EQ(s.option(OptionKey::paneSide), 0);
    EXPECT_EQ(s.host().ctpHostWindow, leftDock);
    EXPECT_EQ(paneWindow->parent(), leftDock);
    // The dock must have taken the bar's width again on its return, and not have kept the width it
    // had while the bar was away.
    EXPECT_EQ(leftDock->rect().width(), bar.width());
}

// The stored width of 150 is not overwritten by collapsing, which is how the second toggle can
// bring it back.
TEST(BarDocking, QuickToggleCollapsesToAStripAndRestoresTheStoredWidth) {
    Started s("9005=150\r\n", olderVersion());
    s.run("tick 50\n");
    auto& bar = *s.host().paneCommandBar;
    auto& button = *s.host().quickToggleButton;
    auto* paneWindow = s.addin().pane().windows.paneMainWindow;

    s.run("command \"&Quick Toggle\"\n");
    EXPECT_EQ(s.option(OptionKey::quickToggleCollapsed), 1);
    EXPECT_FALSE(paneWindow->isShown());
    // The button's height now gives the strip's width of 23 in place of the pane's 150, and the
    // bar and the dock follow it.
    EXPECT_EQ(button.height(), 23);
    EXPECT_EQ(button.width(), 1900);
    EXPECT_EQ(bar.width(), 23);
    EXPECT_EQ(s.host().ctpHostWindow->rect().width(), 23);
    // The timer lays the pane out again while it runs, so the collapsed state has to be respected
    // there as well as in the command.
    s.run("tick 250\n");
    EXPECT_FALSE(paneWindow->isShown()) << "the timer's layout keeps it hidden";

    s.run("command \"&Quick Toggle\"\n");
    EXPECT_EQ(s.option(OptionKey::quickToggleCollapsed), 0);
    EXPECT_TRUE(paneWindow->isShown());
    EXPECT_EQ(button.height(), 150);
    EXPECT_EQ(button.width(), 0);
    EXPECT_EQ(bar.width(), 150);
    EXPECT_EQ(paneWindow->rect().width(), 151);
}

TEST(BarDocking, DraggingThePanesEdgeResizesItThroughItsBar) {
    Started s("9001=1\r\n9005=100\r\n", olderVersion());
    s.run("tick 50\n");
    auto& runner = s.fixture->runner();
    auto* paneWindow = s.addin().pane().windows.paneMainWindow;
    // On the right the pane's own edge lies left of the trees; the cursor
    // leaves the pane to the left, and the pane grows by that distance.
    auto drag = [&](int toX) {
        // Both points are turned into screen coordinates before the button goes down, because the
        // pane moves during the drag and would shift them.
        ui::Point edge = paneWindow->clientToScreen({1, 100});
        ui::Point to = paneWindow->clientToScreen({toX, 100});
        ui::leftButtonDown(runner.windows(), edge, ui::keyLeftButton);
        // The cursor is moved before the mouse message is sent, so that code asking for the cursor
        // and code reading the message see the same place.
        runner.desktop().setCursorPos({to.x, to.y});
        ui::mouseMove(runner.windows(), to, ui::keyLeftButton);
        ui::leftButtonUp(runner.windows(), to, 0);
    };
    // The new width is the old one less the cursor's x in the pane: 100 - (-20) = 120 here, and
    // 120 - 30 = 90 for the second drag. The press at x = 1 does not enter into it.
    drag(-20);
    EXPECT_EQ(s.option(OptionKey::paneWidth), 120);
    // The option, the button's height and the window must all follow, since the bar takes its
    // width from the button.
    EXPECT_EQ(s.host().quickToggleButton->height(), 120);
    EXPECT_EQ(paneWindow->rect().width(), 121);
    drag(30);
    EXPECT_EQ(s.option(OptionKey::paneWidth), 90);
}

// The pane and the bar are hidden and shown as a pair. A bar left visible would keep an empty dock
// open beside the sheet.
TEST(BarDocking, HideShowHidesThePaneWithItsBar) {
    Started s("9011=1\r\n", olderVersion());
    s.run("tick 50\n");
    auto* paneWindow = s.addin().pane().windows.paneMainWindow;
    s.run("command \"&Hide/Show Pane\"\n");
    EXPECT_FALSE(paneWindow->isShown());
    EXPECT_FALSE(s.host().paneCommandBar->visible());
    EXPECT_EQ(s.host().ctpHostWindow->rect().width(), 0) << "the dock holds nothing";
    s.run("command \"&Hide/Show Pane\"\n");
    EXPECT_TRUE(paneWindow->isShown());
    EXPECT_TRUE(s.host().paneCommandBar->visible());
}

// The state follows the cell editor's window at once, in both directions, with no tick in between.
TEST(CellEditing, TheCellEditorWindowMakesTheApplicationEditing) {
    RunnerFixture f;
    auto& pane = f.addin().pane();
    f.run("editing on\n");
    EXPECT_TRUE(pane.excelIsEditing());
    f.run("editing off\n");
    EXPECT_FALSE(pane.excelIsEditing());
}

}  // namespace
}  // namespace vellumax
