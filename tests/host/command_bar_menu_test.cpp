/*
 * Tests the command bar and the menu that the add-in builds in an older version's application.
 * OlderHost holds the application, the desktop and the windows, and its start method connects a
 * new add-in to them, so bars and menus can outlast the add-in that made them. The tests then
 * search the application's own collections, not the add-in's state alone, for what was made.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/addin.h"
#include "platform/office/office.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

using testing_support::TempFolder;

// An older version's application, with the add-in's settings as a file holds them.
struct OlderHost {
    // The application gets its version in every case. Empty settings write no file, so the add-in
    // then starts as on a first run.
    explicit OlderHost(const std::string& settings = "") {
        app->setVersion("11.0");
        if (settings.empty()) return;
        std::filesystem::create_directories(data.path() + "/VellumaxExcel");
        testing_support::writeAll(data.path() + "/VellumaxExcel/Settings.dat", settings);
    }

    // Starts one add-in on the application, as one start of the host does.
    std::unique_ptr<Addin> start() {
        // The add-in is given this object's windows and desktop, so the host must outlive what
        // start returns.
        auto addin = std::make_unique<Addin>(Platform{windows, desktop, "/opt/vellumax/x.so"});
        addin->onConnection(app, ConnectMode::startup);
        return addin;
    }

    // Returns all bars of that name and not just the first, so that a doubled bar shows up as a
    // size of 2. The collection counts from 1.
    std::vector<office::CommandBarPtr> barsNamed(std::string_view name) const {
        std::vector<office::CommandBarPtr> found;
        auto bars = app->commandBars();
        for (int i = 1; i <= bars->count(); ++i)
            if (bars->item(i)->name() == name) found.push_back(bars->item(i));
        return found;
    }

    // The captions keep their ampersands, so the add-in's menu has to be compared as "&Vellumax".
    std::vector<std::string> menuCaptions() const {
        std::vector<std::string> captions;
        auto controls = app->commandBars()->activeMenuBar()->controls();
        for (int i = 1; i <= controls->count(); ++i)
            captions.push_back(controls->item(i)->caption());
        return captions;
    }

    // These members are ready before the constructor's body runs, which is why it can already use
    // app and data.
    TempFolder data;
    sys::ScriptedDesktop desktop{sys::LocalTime{2026, 12, 1, 9}, data.path()};
    ui::WindowSystem windows{desktop.virtualClock()};
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
};

// The values 0 and 1 dock the bar left and right; with 2 neither the bar nor its button is made,
// which the empty position stands for.
TEST(CommandBar, OptionPaneSideDocksItLeftOrRightOrNowhere) {
    struct Case {
        const char* settings;
        std::optional<int> position;
    };
    for (const auto& [settings, position] :
         {Case{"9001=0\r\n", office::barPosition::left},
          Case{"9001=1\r\n", office::barPosition::right}, Case{"9001=2\r\n", std::nullopt}}) {
        OlderHost host(settings);
        auto addin = host.start();
        auto bars = host.barsNamed("VellumaxCommandBar");
        auto& state = addin->host();
        if (!position) {
            EXPECT_TRUE(bars.empty()) << settings;
            EXPECT_EQ(state.quickToggleButton, nullptr);
            continue;
        }
        ASSERT_EQ(bars.size(), 1u) << settings;
        EXPECT_EQ(bars[0]->position(), *position);
        EXPECT_TRUE(bars[0]->visible());
        ASSERT_NE(state.quickToggleButton, nullptr);
        EXPECT_EQ(state.quickToggleButton->caption(), "&Quick Toggle");
        EXPECT_EQ(state.quickToggleButton->height(), 23);
        EXPECT_EQ(state.quickToggleButton->width(), 0);
    }
}

TEST(CommandBar, ASecondStartLeavesOneBarAndOneMenuThatStillAnswer) {
    OlderHost host;
    // The returned add-in is destroyed at the end of this statement, while the application lives
    // on. The second start therefore meets whatever the first left behind.
    host.start();
    auto addin = host.start();
    EXPECT_EQ(host.barsNamed("VellumaxCommandBar").size(), 1u);
    auto captions = host.menuCaptions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "&Vellumax"), 1);
    // Before the last top-level menu.
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions[captions.size() - 2], "&Vellumax");

    // The lookup finds the menu by its caption without the ampersand.
    auto menu = std::dynamic_pointer_cast<office::CommandBarPopup>(
        host.app->commandBars()->activeMenuBar()->controls()->item("Vellumax"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->controls()->count(), 9);
    // Running the item shows that the menu is tied to the add-in now alive and not to the
    // destroyed one: exactly one dialog opens.
    menu->controls()->item("Options...")->execute();
    ASSERT_EQ(host.desktop.dialogs().size(), 1u);
    EXPECT_EQ(host.desktop.dialogs()[0].templateId, 24332);
}

TEST(CommandBar, TheRibbonVersionMakesNeitherBarNorMenu) {
    OlderHost host;
    // Replaces the 11.0 set by the constructor. It has to come before start, because the add-in
    // takes the version when it connects.
    host.app->setVersion("12.0");
    auto addin = host.start();
    EXPECT_TRUE(host.barsNamed("VellumaxCommandBar").empty());
    auto captions = host.menuCaptions();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "&Vellumax"), 0);
}

}  // namespace
}  // namespace vellumax
