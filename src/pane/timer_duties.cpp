// The work the 25 ms pane timer carries, in the order of each tick.
#include <array>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// One second of stillness before a toolbar tooltip shows.
constexpr int kTooltipStillTicks = 40;
constexpr int kLayoutEveryTicks = 10;

using TooltipRow = std::array<std::string_view, 4>;
constexpr std::array<TooltipRow, 4> kToolbarTooltips{{
    {"Extract all displayed text from the tree", "Create a summary report of key objects",
     "Add currently selected document to favorites",
     "Refresh the tree to reflect newest conditions"},
    {"Extract all displayed text from the tree", "Make an Index Sheet for quick navigation",
     "Sort sheets in currently selected workbook", "Click for more actions..."},
    {"Extract all displayed text from the tree", "Create a new group",
     "Add favorites through a dialog interface", "Remove the selected favorites and groups"},
    {"Extract all displayed text from the tree", "Toggle Complete History On/Off",
     "Add currently selected document to favorites", "Delete currently selected history entry"},
}};

}  // namespace

void Pane::onTimer(int id) {
    if (id != paneTimerId) return;
    auto& explorer = addin_.explorer();
    claimHotKeysWithForeground();
    focusFollowsMouse();
    showToolbarTooltips();
    retitleUnprotectPrompt();
    explorer.checkPendingSaveAs();
    if (++layoutTicks >= kLayoutEveryTicks) {
        layoutTicks = 0;
        paneLayout();
    }
    explorer.settleAfterOpen(paneTimerPeriodMs);
}

void Pane::claimHotKeysWithForeground() {
    auto& host = addin_.host();
    if (addin_.desktop().foreground().processId == host.excelProcessId) {
        host.hotKeysActive = true;
        if (host.hotKeysPending) {
            host.hotKeysPending = false;
            if (addin_.options().option(28703) == 1) addin_.registerHotKeys();
        }
    } else {
        host.hotKeysPending = true;
        if (host.hotKeysActive) {
            host.hotKeysActive = false;
            addin_.unregisterHotKeys();
        }
    }
}

void Pane::focusFollowsMouse() {
    auto& windows = addin_.windows();
    auto cursor = addin_.desktop().cursorPos();
    bool inside = paneMainWindow->screenRect().contains({cursor.x, cursor.y});
    auto* mainWindow = addin_.host().excelMainWindow;
    if (inside) {
        if (curTree && mainWindow && addin_.desktop().foreground().window == mainWindow)
            windows.setFocus(curTree);
    } else if (treeOf(windows.focus()) && mainWindow) {
        windows.setFocus(mainWindow);
    }
}

void Pane::showToolbarTooltips() {
    auto& desktop = addin_.desktop();
    if (desktop.foreground().processId != addin_.host().excelProcessId) return;
    auto screen = desktop.cursorPos();
    ui::Point cursor{screen.x, screen.y};
    if (cursor == lastCursor) {
        if (tooltipStillTicks < kTooltipStillTicks) ++tooltipStillTicks;
    } else {
        tooltipStillTicks = 0;
        lastCursor = cursor;
    }
    if (tooltipStillTicks < kTooltipStillTicks) return;

    int button = hwndToolbar->hitTest(hwndToolbar->screenToClient(cursor));
    if (button < 0) {
        hwndTooltip->show(false);
        hwndTooltipShadow->show(false);
        tooltipStillTicks = 0;
        lastTooltipButton = -1;
        return;
    }
    if (button == lastTooltipButton) return;
    lastTooltipButton = button;
    int tab = addin_.options().option(9004);
    if (tab < 0 || tab > 3 || button > 3) return;
    auto rect = hwndToolbar->buttonRect(button);
    if (!rect) return;
    ui::Point corner = hwndToolbar->clientToScreen({rect->left, rect->top});
    showTooltip(corner.x, corner.y - 27, kToolbarTooltips[tab][button]);
}

void Pane::retitleUnprotectPrompt() {
    if (!unprotectTitleRequested) return;
    auto& desktop = addin_.desktop();
    if (desktop.foreground().title != "Unprotect Sheet") return;
    desktop.retitleForeground(unprotectTitle);
    unprotectTitleRequested = false;
}

}  // namespace vellumax
