/*
 * Tests the ribbon callbacks of a connected add-in: getCustomUI hands out the ribbon XML, and
 * btnClick passes a button's id on so that the pane changes its tab. A helper builds desktop,
 * windows, application and add-in together and connects them in its constructor. The XML is
 * checked by parsing it back, the clicks by the tab that is then current.
 */
#include "platform/office/ribbon.h"

#include <gtest/gtest.h>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/window_system.h"
#include "spreadsheet/application.h"
#include "support/temp_folder.h"

namespace vellumax {
namespace {

struct Control final : office::RibbonControl {
    explicit Control(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    std::string id_;
};

struct Started {
    // The members below are complete before this body runs. User control is set before connecting,
    // so the add-in finds it in place when onConnection runs.
    explicit Started(bool userControl) {
        app->setUserControl(userControl);
        addin.onConnection(app, ConnectMode::startup);
    }
    // The order of the members matters: desktop takes the path of data, windows takes the clock of
    // desktop, and addin takes both. Destruction runs the other way, so the add-in goes before
    // what it was given.
    testing_support::TempFolder data;
    sys::ScriptedDesktop desktop{sys::LocalTime{2026, 12, 1, 9}, data.path()};
    ui::WindowSystem windows{desktop.virtualClock()};
    std::shared_ptr<spreadsheet::Application> app = spreadsheet::Application::create();
    Addin addin{{windows, desktop, "/opt/vellumax/x.so"}};
};

TEST(Ribbon, TheXmlIsGivenOnlyUnderUserControlAndWithAPlaceForIt) {
    std::string xml = "untouched";
    EXPECT_EQ(Started(false).addin.getCustomUI("any", &xml), HResult::pointer);
    EXPECT_EQ(xml, "untouched");
    Started started(true);
    EXPECT_EQ(started.addin.getCustomUI("any", nullptr), HResult::pointer);
    ASSERT_EQ(started.addin.getCustomUI("any", &xml), HResult::ok);
    EXPECT_NE(xml.find("<ribbon startFromScratch=\"false\">"), std::string::npos);
    auto tabs = spreadsheet::parseCustomUI(xml);
    ASSERT_EQ(tabs.size(), 1u);
    std::vector<std::string> ids;
    // Collects the ids over all groups in document order, so the comparison below fixes the order
    // of the buttons as well as the set.
    for (const auto& group : tabs[0].groups)
        for (const auto& button : group.buttons) {
            ids.push_back(button.id);
            EXPECT_EQ(button.size, "large");
            EXPECT_EQ(button.onAction, "BtnClick");
        }
    EXPECT_EQ(ids, (std::vector<std::string>{"GenerateReport", "ExtractText", "Home", "Sheets",
                                             "Favorites", "History", "HideShow", "SwitchPaneSide",
                                             "Options", "Help", "CheckUpdates"}));
}

TEST(Ribbon, BtnClickHandsTheButtonIdToTheDispatcher) {
    Started started(true);
    auto& tabs = *started.addin.pane().windows.hwndTab;
    EXPECT_EQ(started.addin.btnClick(std::make_shared<Control>("History")), HResult::ok);
    EXPECT_EQ(tabs.tabText(tabs.curSel()), "History");
    EXPECT_EQ(started.addin.btnClick(std::make_shared<Control>("Sheets")), HResult::ok);
    EXPECT_EQ(tabs.tabText(tabs.curSel()), "Sheets");
    EXPECT_EQ(started.addin.btnClick(nullptr), HResult::ok);
}

}  // namespace
}  // namespace vellumax
