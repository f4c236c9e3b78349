// The options dialog: the first page shown, OK and Cancel, and "Uninstall...".
#include "options/options_dialog.h"

#include <gtest/gtest.h>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// Returns a copy of the current value. A test that changes an option assigns through
// options().option(key) itself.
int option(RunnerFixture& runner, OptionKey key) { return runner.addin().options().option(key); }

// Reads the dialog that ran last, whose controls keep the state they had on closing. An id that is
// not in the dialog gives false, just as a hidden control does.
bool shownWhenClosed(RunnerFixture& runner, int id) {
    for (const auto& control : runner.runner().desktop().dialogs().back().controls)
        if (control.source.id == id) return control.visible;
    return false;
}

TEST(OptionsDialog, OpensOnTheStoredPageAndCheckForUpdatesOnTheUpdatePage) {
    RunnerFixture runner;
    runner.addin().options().option(OptionKey::optionsPage) = 2;
    runner.run("command Options\n");
    // One control stands for its page: 28701 is on page 2, 18658 on the update page with index 4,
    // and 28705 on another page. Their visibility tells which page was open.
    EXPECT_TRUE(shownWhenClosed(runner, 28701));
    EXPECT_FALSE(shownWhenClosed(runner, 28705));
    EXPECT_FALSE(shownWhenClosed(runner, 18658));
    runner.run("command CheckUpdates\n");
    EXPECT_TRUE(shownWhenClosed(runner, 18658));
    EXPECT_FALSE(shownWhenClosed(runner, 18659));
    EXPECT_FALSE(shownWhenClosed(runner, 28701));
    // Opening through CheckUpdates also replaces the stored page 2 with 4, although OK was not
    // pressed.
    EXPECT_EQ(option(runner, OptionKey::optionsPage), 4);
}

TEST(OptionsDialog, CancelKeepsTheOptionsButRemembersThePage) {
    RunnerFixture runner;
    // The script sets the box to the opposite of this value, off for 1 and on otherwise, so a
    // Cancel that stored the box would show up as a change.
    int shortcuts = option(runner, OptionKey::hotKeysEnabled);
    // The dialog lines come before the command that opens the dialog. The dialog is modal, so its
    // input has to be waiting when it starts.
    runner.run(
        "dialog 24332 select 28685 3\n"
        "dialog 24332 check 28703 " +
        std::string(shortcuts == 1 ? "off" : "on") +
        "\n"
        "dialog 24332 press 28687\n"
        "command Options\n");
    EXPECT_EQ(option(runner, OptionKey::hotKeysEnabled), shortcuts);
    EXPECT_EQ(option(runner, OptionKey::optionsPage), 3);
}

TEST(OptionsDialog, OkStoresTheBoxesAndTakesTheIconsAwayAtOnce) {
    RunnerFixture runner;
    auto& home = *runner.addin().pane().windows.hwndTree;
    // Without icons at the start, the check for a null image list after OK would prove nothing.
    ASSERT_NE(home.imageList(), nullptr);
    int itemNumbers = option(runner, OptionKey::showItemNumbers);
    runner.run(
        "dialog 24332 check 28705 off\n"
        "dialog 24332 check 16713 on\n"
        "dialog 24332 select 28685 2\n"
        "dialog 24332 check 28699 on\n"
        "dialog 24332 press 28686\n"
        "command Options\n");
    // The tree was open the whole time, so the image list must be gone from the live control and
    // not just after a restart. Box 28705 belongs to homeIcons and 28699 to historyRecordSwitch.
    EXPECT_EQ(home.imageList(), nullptr);
    EXPECT_EQ(option(runner, OptionKey::homeIcons), 0);
    EXPECT_EQ(option(runner, OptionKey::historyRecordSwitch), 1);
    // The box is ticked, but no option takes it.
    EXPECT_EQ(option(runner, OptionKey::showItemNumbers), itemNumbers);
    std::string file = testing_support::readAll(runner.settingsFile());
    // OK also writes the settings file, and the id of the icons box must appear in it.
    EXPECT_NE(file.find("28705"), std::string::npos) << file;

    // The next opening shows the stored state again.
    runner.run("command Options\n");
    // No input is queued for this opening, so the controls show what the dialog loaded from the
    // options.
    for (const auto& control : runner.runner().desktop().dialogs().back().controls) {
        if (control.source.id == 28705) {
            EXPECT_FALSE(control.checked);
        } else if (control.source.id == 28699) {
            EXPECT_TRUE(control.checked);
        } else if (control.source.id == 17727) {
            EXPECT_EQ(control.text, "1.8.2");
        }
    }
}

TEST(OptionsDialog, UninstallAnsweredNoChangesNothing) {
    // The button is there in the versions before 12 only.
    driver::RunnerOptions options;
    options.version = "11.0";
    RunnerFixture runner(options);
    std::string out = runner.run(
        "answer No\n"
        "dialog 24332 press 28749\n"
        "command CheckUpdates\n"
        "dump messages\n");
    // The question comes first because the modal line is written when the dialog closes. Its
    // result is 2, the same as in runs where no closing button is pressed, so answering No left
    // the dialog open.
    EXPECT_EQ(out,
              "message caption=\"Vellumax\" text=\"Are you sure you want to un-install Vellumax?\" "
              "answer=No\n"
              "modal 24332 \"Vellumax Options\" -> 2\n");
}

// The update information can be scrolled and read, but not typed into.
TEST(OptionsDialog, TheUpdateInformationIsReadOnly) {
    RunnerFixture runner;
    // The set line tries to type into the control. The dump must still show it empty and marked as
    // readonly.
    std::string out = runner.run(
        "dialog 24332 select 28685 4\n"
        "dialog 24332 set 28726 typed\n"
        "command Options\n"
        "dump dialogs\n");
    EXPECT_NE(out.find("\n  control 28726 edit \"\" readonly\n"), std::string::npos) << out;
}

// Without command bars there is no menu or bar to remove, but the taskbar setting still goes back.
TEST(OptionsDialog, UninstallRestoresTheTaskbarSettingWithoutCommandBars) {
    driver::RunnerOptions options;
    options.version = "11.0";
    RunnerFixture runner(options);
    auto& application = runner.runner().application();
    application.setShowWindowsInTaskbar(false);
    application.setHasCommandBars(false);
    // This is the remembered setting to go back to. The application has its taskbar windows
    // switched off just above, so finding them on afterwards shows that the stored -1 was applied.
    runner.addin().options().option(OptionKey::taskbarSetting) = -1;
    std::string out = runner.run(
        "answer Yes\n"
        "dialog 24332 press 28749\n"
        "command CheckUpdates\n"
        "dump messages\n");
    EXPECT_TRUE(application.showWindowsInTaskbar());
    EXPECT_NE(out.find("text=\"Menus have been succesfully removed."), std::string::npos) << out;
}

TEST(OptionsDialog, ThePageListDrawsEachPageAsAPictureUnderItsLabel) {
    RunnerFixture runner;
    runner.run("command Options\n");
    for (const auto& control : runner.runner().desktop().dialogs().back().controls) {
        if (control.source.id != 28685) continue;
        // The drawing cases below use the same height to place their items.
        EXPECT_EQ(control.itemHeight, 53);
        EXPECT_EQ(control.background, ui::rgb(253, 253, 253));
    }

    // The state picks the bitmap: 24335 for selected or focused, 24334 for hot alone, 24339 for
    // none of them. labelTop counts from the top of the item, not from the top of the list.
    struct Case {
        int index;
        bool selected, focused, hot;
        int bitmap, labelTop;
        const char* label;
    };
    // Selected or focused wins over the mouse being over the item.
    const Case cases[] = {
        {0, true, false, true, 24335, 15, "Home"},
        {1, false, true, false, 24335, 13, "Favorites"},
        {2, false, false, true, 24334, 17, "History"},
        {3, false, false, false, 24339, 13, "General"},
        {4, false, false, false, 24339, 13, "Update"},
    };
    for (const auto& c : cases) {
        ui::RecordingCanvas canvas;
        // Items are stacked without gaps. Index 2 starts at 2 * 53 = 106, so its label is expected
        // at 106 + 17 = 123.
        const int top = c.index * 53;
        drawPageListItem(
            {28685, c.index, {0, top, 103, top + 53}, c.selected, c.focused, c.hot, &canvas});
        // The full list of drawing calls is compared, order included: the bitmap has to come
        // before the text, or it would cover the label.
        EXPECT_EQ(
            canvas.lines(),
            (std::vector<std::string>{
                "transparent 1", "bitmap " + std::to_string(c.bitmap) + " 0 " + std::to_string(top),
                "font \"Arial Bold\" 12", "color 3 3 15",
                "text 11 " + std::to_string(top + c.labelTop) + " \"" + c.label + "\""}))
            << c.label;
    }
}

}  // namespace
}  // namespace vellumax
