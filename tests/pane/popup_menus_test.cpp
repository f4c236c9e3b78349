/*
 * Checks the popup menus built for different application versions and the effects of the commands
 * sent to the dispatcher. The menu tests flatten a command bar into strings and compare captions,
 * group starts and icons at once. The dispatcher tests run commands by caption or id and then look
 * at the selected tab, an option or the owners of the dialogs recorded by the scripted desktop.
 */
#include <gtest/gtest.h>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/office/command_bars.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tab_control.h"
#include "spreadsheet/application.h"
#include "store/options_store.h"
#include "support/runner_fixture.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::RunnerFixture;

// A bar's items as "caption|group|face or picture file".
std::vector<std::string> items(RunnerFixture& f, const char* bar) {
    // Controls are numbered from 1, and each must be a button, because the result of the cast is
    // used unchecked. The picture is cut down to what follows the last slash of its path, so
    // expectations don't depend on the folder. A picture that lacks a mask is marked in the text,
    // so a plain "show.bmp" also proves that the mask is there.
    auto controls = f.runner().application().commandBars()->item(bar)->controls();
    std::vector<std::string> out;
    for (int i = 1; i <= controls->count(); ++i) {
        auto button = std::dynamic_pointer_cast<office::CommandBarButton>(controls->item(i));
        std::string icon =
            button->picture()
                ? button->picture()->path.substr(button->picture()->path.rfind('/') + 1)
                : std::to_string(button->faceId());
        if (button->picture() && !button->mask()) icon += " without mask";
        out.push_back(button->caption() + (button->beginGroup() ? "|group|" : "||") + icon);
    }
    return out;
}

TEST(PopupMenus, ThePaneItemsAndTheMoreActionsIconsFollowTheVersion) {
    struct Case {
        const char* version;
        std::vector<std::string> paneItems;  // the context menu's last three or four items
        std::string visibleIcon, hiddenIcon;
    };
    const Case cases[] = {
        {"12.0",
         {"Make Index Sheet...||473", "&Switch Pane Side|group|2934", "&Options...|group|1837"},
         "show.bmp",
         "hidden.bmp"},
        {"11.0",
         {"Make Index Sheet...||473", "&Quick Toggle|group|346", "&Switch Pane Side||2934",
          "&Options...|group|1837"},
         "show.bmp",
         "hidden.bmp"},
        // The oldest version has no pictures: faces, and none for the first item.
        {"9.0",
         {"Make Index Sheet...||473", "&Quick Toggle|group|346", "&Switch Pane Side||2934",
          "&Options...|group|1837"},
         "0",
         "473"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        driver::RunnerOptions options;
        options.version = c.version;
        RunnerFixture f(options);
        auto context = items(f, "VellumaxPopup");
        ASSERT_GE(context.size(), c.paneItems.size());
        // The size check above keeps this from stepping before the first item; the cast makes the
        // offset signed.
        EXPECT_EQ(std::vector<std::string>(context.end() - long(c.paneItems.size()), context.end()),
                  c.paneItems);
        // The 16 items ahead of these are the same in number for each version, so 12.0 has 19
        // items and the others 20.
        EXPECT_EQ(context.size(), c.paneItems.size() + 16);
        auto more = items(f, "VellumaxPopupMore");
        ASSERT_EQ(more.size(), 8u);
        EXPECT_EQ(more[0], "Make Selected Sheets Visible||" + c.visibleIcon);
        EXPECT_EQ(more[1], "Make Selected Sheets Hidden||" + c.hiddenIcon);
        EXPECT_EQ(more[5], "Delete Selected Sheets|group|1019");
        EXPECT_EQ(items(f, "VellumaxPopupSort").size(), 6u);
    }
}

TEST(PopupMenus, AMissingPictureLeavesItsButtonWithoutOne) {
    testing_support::TempFolder elsewhere;
    // The add-in folder lies in a new temporary folder that holds no pictures, so loading them has
    // to fail. The folder is declared first and so outlives the fixture.
    RunnerFixture f({}, elsewhere.path() + "/vellumax-addin");
    auto more = items(f, "VellumaxPopupMore");
    EXPECT_EQ(more[0], "Make Selected Sheets Visible||0");
    EXPECT_EQ(more[7], "Insert Multiple Sheets|group|0");
}

TEST(CommandDispatcher, SubstringTestsSelectTabsAndRunPaneCommandsOnce) {
    RunnerFixture f;
    f.run("new\n");
    auto& addin = f.addin();
    auto& tabs = *addin.pane().windows.hwndTab;
    struct Case {
        const char* caption;
        int tab;  // after the command, from the Home tab
    };
    // Captions are tested for the words they contain, but not every hit selects a tab: "Delete
    // Selected Sheets" goes to Sheets, while the two longer captions with "Favorites" stay on
    // Home.
    const Case cases[] = {
        {"Favorites", tabFavorites},  // the ribbon id
        {"Add Workbook to Favorites", tabHome},
        {"Sort These Favorites", tabHome},
        {"Delete Selected Sheets", tabSheets},
        {"History", tabHistory},
        {"Sheets", tabSheets},
        {"no such command", tabHome},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        // Back to Home before each command, so that tabHome in the table means the command left
        // the tab alone.
        f.run("tab Home\n");
        f.run(std::string("command \"") + c.caption + "\"\n");
        EXPECT_EQ(tabs.curSel(), c.tab);
    }
    // A reference, so the checks below see the value after each command. A command that ran twice
    // would toggle it back and fail the first check.
    int& shown = addin.options().option(OptionKey::paneShown);
    int before = shown;
    f.run("command \"&Hide/Show Pane\"\n");
    EXPECT_NE(shown, before);
    f.run("command HideShow\n");
    EXPECT_EQ(shown, before);
}

TEST(CommandDispatcher, TheIndexSheetDialogIsOwnedByThePaneAndTheExtractByTheForeground) {
    RunnerFixture f;
    f.run("new\ncommand IndexSheet\ncommand ExtractText\ntab Sheets\ntoolbar 1\n");
    auto& desktop = f.runner().desktop();
    const auto& dialogs = desktop.dialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    const ui::Window* pane = f.addin().pane().windows.paneMainWindow;
    EXPECT_EQ(dialogs[0].owner, pane) << "the dispatcher's index sheet";
    EXPECT_EQ(dialogs[1].owner, desktop.foreground().window);
    // Without this the check above would prove nothing if the pane itself were in the foreground.
    EXPECT_NE(dialogs[1].owner, pane);
    EXPECT_EQ(dialogs[2].owner, pane) << "the Sheets toolbar's index sheet";
}

}  // namespace
}  // namespace vellumax
