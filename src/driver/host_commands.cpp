// Script commands on the pane's place in the application: docking the task
// pane as the user does, and what the pane lies in.
#include <algorithm>
#include <array>
#include <string>

#include "driver/command_args.h"
#include "driver/command_handlers.h"
#include "driver/json_text.h"
#include "driver/runner.h"
#include "host/addin_interfaces.h"
#include "pane/pane_state.h"
#include "platform/office/task_pane.h"
#include "platform/sys/scripted_desktop.h"
#include "platform/ui/window.h"
#include "spreadsheet/application.h"

namespace driver {
namespace {

// By dock position value.
constexpr std::array<std::string_view, 5> kDockWords{"left", "top", "right", "bottom", "floating"};

std::string rectText(const ui::Rect& r) {
    return std::to_string(r.left) + ',' + std::to_string(r.top) + ',' + std::to_string(r.right) +
           ',' + std::to_string(r.bottom);
}

}  // namespace

void commandDock(Runner& runner, CommandArgs& args) {
    std::string word = args.word("left, top, right, bottom or floating");
    args.end();
    auto found = std::find(kDockWords.begin(), kDockWords.end(), word);
    if (found == kDockWords.end())
        throw ScriptError("dock: \"" + word + "\" is not left, top, right, bottom or floating");
    if (!runner.addin().hostState().customTaskPane)
        throw ScriptError("dock: there is no task pane");
    // A position the pane's restriction forbids is refused, as the user's drag would be.
    runner.application().dockTaskPaneByUser(int(found - kDockWords.begin()));
}

void dumpHost(Runner& runner) {
    auto& out = runner.out();
    auto& host = runner.addin().hostState();
    auto* pane = runner.addin().paneWindows().paneMainWindow;
    auto* parent = pane->parent();
    out << "pane parent=" << jsonString(parent ? parent->className() : std::string())
        << " rect=" << rectText(pane->rect()) << " visible=" << (pane->isShown() ? 1 : 0) << '\n';
    if (host.excelVersion == 12) {
        if (auto& taskPane = host.customTaskPane)
            out << "taskpane title=" << jsonString(taskPane->title())
                << " dock=" << taskPane->dockPosition()
                << " visible=" << (taskPane->visible() ? 1 : 0) << " width=" << taskPane->width()
                << '\n';
    } else if (auto* dock = host.ctpHostWindow) {
        // The dock areas of the left and right edges lie in the main window's halves.
        const ui::Rect r = dock->rect();
        const int mainWidth = dock->parent() ? dock->parent()->clientRect().width() : 0;
        out << "dock window=" << jsonString(dock->className())
            << " side=" << (r.left + r.right < mainWidth ? "left" : "right") << '\n';
    }
    bool hotKeys = false;
    for (const auto& key : runner.desktop().registeredHotKeys())
        if (key.owner == pane) hotKeys = true;
    out << "hotkeys=" << (hotKeys ? 1 : 0) << '\n';
}

}  // namespace driver
