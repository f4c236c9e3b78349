// Older versions: the pane docked over its own command bar.
#include <string_view>

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/window_classes.h"
#include "platform/office/command_bars.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

constexpr std::string_view kBarName = "VellumaxCommandBar";
// The first showing moves the bar below every other bar of its dock and
// takes every change away from the user.
constexpr int kBarTopAtBottom = 1600;
constexpr int kBarLocked = office::barProtection::noCustomize | office::barProtection::noResize |
                           office::barProtection::noMove | office::barProtection::noChangeVisible |
                           office::barProtection::noChangeDock;

}  // namespace

void Addin::findExcelMainWindow() {
    // The window system holds this process's windows only, so the first
    // candidate always passes the process test.
    for (ui::Window* window : platform_.windows.windows()) {
        if (!window->parent() && window->className() == excel::windowClass::mainWindow) {
            host_.excelMainWindow = window;
            return;
        }
    }
}

void Addin::findDockWindow() {
    host_.ctpHostWindow = nullptr;
    if (!host_.excelMainWindow) return;
    int found = 0;
    for (ui::Window* dock : host_.excelMainWindow->children()) {
        if (dock->className() != excel::windowClass::dock) continue;
        ++found;
        if (found == 4) {
            // The fourth dock area is taken even without the bar.
            host_.ctpHostWindow = dock;
            return;
        }
        for (ui::Window* child : dock->children()) {
            if (child->className() == excel::windowClass::commandBar && child->text() == kBarName) {
                host_.ctpHostWindow = dock;
                return;
            }
        }
    }
}

void Addin::showPaneFirstTime() {
    host_.paneShownOnce = true;
    if (!host_.ctpHostWindow) {
        findDockWindow();
        host_.paneShownOnce = false;
        return;
    }
    pane_->windows.paneMainWindow->setParent(host_.ctpHostWindow);
    if (auto& bar = host_.paneCommandBar) {
        absentOnError([&] {
            bar->setLeft(0);
            bar->setTop(kBarTopAtBottom);
            if (options_->option(OptionKey::quickToggleCollapsed) == 0 && host_.quickToggleButton)
                host_.quickToggleButton->setHeight(options_->option(OptionKey::paneWidth));
            bar->setProtection(kBarLocked);
        });
    }
    showPaneInHost();
}

}  // namespace vellumax
