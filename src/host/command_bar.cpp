// The command bar of older versions, over which the pane is docked.
#include "host/addin.h"
#include "host/handler_edge.h"
#include "host/office_sinks.h"
#include "platform/excel/application.h"
#include "platform/office/command_bars.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr const char* kBarName = "VellumaxCommandBar";

}  // namespace

void Addin::deleteCommandBar() {
    auto bars = absentOnError([&] { return host_.wordAppSW->commandBars(); });
    if (!bars) return;
    // A bar that is not found counts as absent, as on a first start, and then there is nothing to
    // remove.
    if (auto bar = absentOnError([&] { return bars->item(std::string_view(kBarName)); }))
        ignoreErrors([&] { bar->remove(); });
}

void Addin::createCommandBar() {
    auto bars = absentOnError([&] { return host_.wordAppSW->commandBars(); });
    if (!bars) return;
    const int side = options_->option(OptionKey::paneSide);
    office::CommandBarPtr bar;
    // A side other than 0 (left) or 1 (right) adds no bar, and the null stored below also drops
    // the pointer to an earlier one.
    if (side == 0 || side == 1) {
        const int position = side == 1 ? office::barPosition::right : office::barPosition::left;
        bar = absentOnError([&] { return bars->add(std::string(), position, false, false); });
    }
    host_.paneCommandBar = bar;
    host_.quickToggleButton = nullptr;
    if (!bar) return;
    office::CommandBarControlPtr control;
    // The steps share one block: the first that throws skips the rest. control is declared outside
    // and stays null in that case, so the cast below gives null as well.
    ignoreErrors([&] {
        auto controls = bar->controls();
        bar->setTop(0);
        bar->setLeft(0);
        bar->setRowIndex(-1);
        bar->setProtection(office::barProtection::none);
        // deleteCommandBar and findDockWindow find the bar by this name.
        bar->setName(kBarName);
        bar->setVisible(true);
        control = controls->add(office::controlType::button, std::nullopt, std::nullopt, 1, false);
    });
    auto button = std::dynamic_pointer_cast<office::CommandBarButton>(control);
    if (!button) return;
    ignoreErrors([&] {
        button->setHeight(23);
        // Width 0 stands for the pane shown at full width.
        button->setWidth(0);
        button->setCaption("&Quick Toggle");
        button->connectClick(barClickSink_.get());
    });
    host_.quickToggleButton = button;
}

}  // namespace vellumax
