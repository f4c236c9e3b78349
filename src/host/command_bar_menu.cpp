// The command bar and the "&Vellumax" menu of older versions. Every call is
// taken as it comes: a failed one is skipped, and a missing bar or control
// makes the calls that need it do nothing.
#include <array>
#include <string_view>

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/caption_click_sink.h"
#include "platform/excel/application.h"
#include "platform/office/command_bars.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr std::string_view kBarName = "VellumaxCommandBar";

struct MenuItem {
    std::string_view caption;
    int face;
    bool beginGroup;
};

// The two items that begin a group split the menu into blocks of four, three and two. The menus
// hand captions to the command dispatcher, so a caption changed here must still be one it knows.
constexpr std::array<MenuItem, 9> kMenuItems{{
    {"&Home", 287, false},
    {"&Sheets", 488, false},
    {"&Favorites", 2135, false},
    {"&History", 126, false},
    {"&Hide/Show Pane", 463, true},
    {"&Quick Toggle", 346, false},
    {"&Switch Pane Side", 2934, false},
    {"&Options...", 1837, true},
    {"&Help", 1954, false},
}};

// The controls of the worksheet menu bar; null when there are none.
office::CommandBarControlsPtr menuBarControls(const excel::ApplicationPtr& app) {
    // The return type is spelled out because the lambda returns both a pointer and nullptr, from
    // which none can be deduced. An error at any step also ends as null, so callers need a single
    // test.
    return absentOnError([&]() -> office::CommandBarControlsPtr {
        auto bars = app->commandBars();
        auto menuBar = bars ? bars->activeMenuBar() : nullptr;
        return menuBar ? menuBar->controls() : nullptr;
    });
}

office::CommandBarButtonPtr addButton(const office::CommandBarControlsPtr& controls,
                                      std::optional<int> before) {
    // add returns a general control, and the cast gives null if it is not a button; callers see
    // that just like a failed call. An empty before puts the button at the end.
    return absentOnError([&] {
        return std::dynamic_pointer_cast<office::CommandBarButton>(
            controls->add(office::controlType::button, std::nullopt, std::nullopt, before, false));
    });
}

}  // namespace

void Addin::deleteCommandBar() {
    auto bars = absentOnError([&] { return host_.wordAppSW->commandBars(); });
    if (!bars) return;
    // The lookup by name fails when no such bar exists; that becomes null and the removal is
    // skipped.
    if (auto bar = absentOnError([&] { return bars->item(kBarName); }))
        absentOnError([&] { bar->remove(); });
}

void Addin::createCommandBar() {
    // Both are cleared before the first early return, so no pointer to a deleted bar remains when
    // the new one cannot be made. showPaneFirstTime tests them before use.
    host_.paneCommandBar = nullptr;
    host_.quickToggleButton = nullptr;
    auto bars = absentOnError([&] { return host_.wordAppSW->commandBars(); });
    if (!bars) return;
    int side = options_->option(OptionKey::paneSide);
    if (side != 0 && side != 1) return;
    auto bar = absentOnError([&] {
        // The last argument makes the bar a lasting one that survives the application's exit,
        // which is why start-up deletes it before adding it.
        return bars->add(std::string(),
                         side == 0 ? office::barPosition::left : office::barPosition::right,
                         std::nullopt, false);
    });
    if (!bar) return;
    auto controls = absentOnError([&] { return bar->controls(); });
    // Each setting has its own guard, so one that fails does not keep the others from being made.
    absentOnError([&] { bar->setTop(0); });
    absentOnError([&] { bar->setLeft(0); });
    absentOnError([&] { bar->setRowIndex(office::barRow::last); });
    absentOnError([&] { bar->setProtection(office::barProtection::none); });
    absentOnError([&] { bar->setName(kBarName); });
    absentOnError([&] { bar->setVisible(true); });
    // Stored before the controls are tested: the bar can serve for docking even if its button
    // cannot be made.
    host_.paneCommandBar = bar;
    if (!controls) return;

    auto button = addButton(controls, 1);
    if (!button) return;
    absentOnError([&] { button->setHeight(23); });
    absentOnError([&] { button->setWidth(0); });
    absentOnError([&] { button->setCaption("&Quick Toggle"); });
    host_.quickToggleButton = button;
    absentOnError([&] { barClickSink_->connect(button); });
}

void Addin::deleteMenu() {
    auto controls = menuBarControls(host_.wordAppSW);
    if (!controls) return;
    // The menu is added as a lasting one too, so without this removal each start-up would add
    // another.
    if (auto menu = absentOnError([&] { return controls->item("Vellumax"); }))
        absentOnError([&] { menu->remove(); });
}

void Addin::createMenu() {
    auto controls = menuBarControls(host_.wordAppSW);
    if (!controls) return;
    // Positions count from 1 and the new menu goes before the one at this position: with 10 menus
    // it becomes the tenth and the former last one the eleventh.
    int count = absentOnError([&] { return controls->count(); });
    // Before the last top-level menu, the application's Help.
    auto menu = absentOnError([&] {
        return std::dynamic_pointer_cast<office::CommandBarPopup>(
            controls->add(office::controlType::popup, std::nullopt, std::nullopt, count, false));
    });
    if (!menu) return;
    absentOnError([&] { menu->setCaption("&Vellumax"); });
    absentOnError([&] { menu->setVisible(true); });
    auto items = absentOnError([&] { return menu->controls(); });
    if (!items) return;
    for (const auto& item : kMenuItems) {
        auto button = addButton(items, std::nullopt);
        // A button that cannot be made is left out and the remaining items still follow.
        if (!button) continue;
        if (item.beginGroup) absentOnError([&] { button->setBeginGroup(true); });
        absentOnError([&] { button->setCaption(item.caption); });
        absentOnError([&] { button->setFaceId(item.face); });
        absentOnError([&] { button->setStyle(office::buttonStyle::iconAndCaption); });
        absentOnError([&] { button->setVisible(true); });
        // One sink serves all the menu's buttons; it belongs to Addin, not to the menu.
        absentOnError([&] { menuClickSink_->connect(button); });
    }
}

}  // namespace vellumax
