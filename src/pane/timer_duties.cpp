// The work the 25 ms pane timer carries, in the order of each tick.
#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/sys/desktop.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// One second of stillness before a toolbar tooltip shows.
constexpr int kTooltipStillTicks = 40;
// Ten ticks of 25 ms, so the layout is renewed about every 250 ms.
constexpr int kLayoutEveryTicks = 10;

}  // namespace

void Pane::onTimer(int id) {
    if (id != paneTimerId) return;
    auto& explorer = addin_.explorer();
    claimHotKeysWithForeground();
    auto& host = addin_.host();
    // Tried again on each tick until paneShownOnce is set; version 12 is left out of this path.
    if (host.excelVersion != 12 && !host.paneShownOnce) addin_.showPaneFirstTime();
    focusFollowsMouse();
    drag.autoScroll();
    search.updateSearchOverlay();
    showToolbarTooltips();
    retitleUnprotectPrompt();
    explorer.checkPendingSaveAs();
    if (++timer.layoutTicks >= kLayoutEveryTicks) {
        timer.layoutTicks = 0;
        paneLayout();
    }
    explorer.settleAfterOpen(paneTimerPeriodMs);
}

// Holds the system-wide keys just while Excel is in front. hotKeysPending asks for registration at
// the next arrival in front, and hotKeysActive asks for release at the next departure, so ticks
// without a change of foreground do neither.
void Pane::claimHotKeysWithForeground() {
    auto& host = addin_.host();
    if (addin_.desktop().foreground().processId == host.excelProcessId) {
        host.hotKeysActive = true;
        if (host.hotKeysPending) {
            // Cleared even when the option is off, so switching the option on while Excel stays in
            // front registers nothing here until Excel has lost and regained the foreground.
            host.hotKeysPending = false;
            if (addin_.options().option(OptionKey::hotKeysEnabled) == 1) addin_.registerHotKeys();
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
    auto& windowSystem = addin_.windows();
    auto cursor = addin_.desktop().cursorPos();
    bool inside = windows.paneMainWindow->screenRect().contains({cursor.x, cursor.y});
    auto* mainWindow = addin_.host().excelMainWindow;
    if (inside) {
        // The foreground must be the main window itself, so a dialog in front keeps its focus
        // while the mouse is over the pane.
        if (windows.curTree && mainWindow && addin_.desktop().foreground().window == mainWindow)
            windowSystem.setFocus(windows.curTree);
    } else if (treeOf(windowSystem.focus()) && mainWindow) {
        // Focus goes back just when a pane tree holds it; otherwise each tick would pull focus
        // away from other windows.
        windowSystem.setFocus(mainWindow);
    }
}

void Pane::showToolbarTooltips() {
    auto& desktop = addin_.desktop();
    if (desktop.foreground().processId != addin_.host().excelProcessId) return;
    auto screen = desktop.cursorPos();
    ui::Point cursor{screen.x, screen.y};
    if (cursor == timer.lastCursor) {
        // The count stops at the threshold, so it cannot overflow during a long rest, and the test
        // below keeps passing.
        if (timer.tooltipStillTicks < kTooltipStillTicks) ++timer.tooltipStillTicks;
    } else {
        timer.tooltipStillTicks = 0;
        timer.lastCursor = cursor;
    }
    if (timer.tooltipStillTicks < kTooltipStillTicks) return;

    int button = windows.hwndToolbar->hitTest(windows.hwndToolbar->screenToClient(cursor));
    // Resting off the buttons hides the tooltip and forgets the last button, so that button can
    // show its tooltip again.
    if (button < 0) {
        tooltips.hwndTooltip->show(false);
        tooltips.hwndTooltipShadow->show(false);
        timer.tooltipStillTicks = 0;
        timer.lastTooltipButton = -1;
        return;
    }
    // A button already handled is not shown again, even after small movements over it, until
    // another button or a rest elsewhere comes between.
    if (button == timer.lastTooltipButton) return;
    // Stored before the lookups, so a button without a command is not looked up again on every
    // tick.
    timer.lastTooltipButton = button;
    auto command = toolbarCommand(addin_.options().option(OptionKey::currentTab), button);
    if (!command) return;
    auto rect = windows.hwndToolbar->buttonRect(button);
    if (!rect) return;
    // The tooltip needs screen coordinates. It goes 27 above the button's top edge: a top at 300
    // gives 273.
    ui::Point corner = windows.hwndToolbar->clientToScreen({rect->left, rect->top});
    showTooltip(corner.x, corner.y - 27, paneCommand(*command).tooltip);
}

void Pane::retitleUnprotectPrompt() {
    // The request stays open until a window with exactly this title is in front, and is then used
    // up by one retitling.
    if (!unprotect.unprotectTitleRequested) return;
    auto& desktop = addin_.desktop();
    if (desktop.foreground().title != "Unprotect Sheet") return;
    desktop.retitleForeground(unprotect.unprotectTitle);
    unprotect.unprotectTitleRequested = false;
}

}  // namespace vellumax
