// The placement commands: the pane's side, hiding and showing it, and the
// quick toggle of older versions.
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/office/command_bars.h"
#include "platform/office/task_pane.h"
#include "platform/ui/window.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// Moves a bar below the others of its dock, in the last row.
constexpr int kBarTopAtBottom = 1900;
// The collapsed bar: a strip as wide as the button, as long as the dock.
constexpr int kCollapsedButtonHeight = 23;
constexpr int kCollapsedButtonWidth = 1900;

}  // namespace

// Moves the pane to the other side and records it in paneSide, where 0 is left and 1 is right.
// Version 12 goes by where the task pane really is, older versions by the stored side.
void Addin::switchPaneSide() {
    int& side = options_->option(OptionKey::paneSide);
    if (host_.excelVersion == 12) {
        if (auto& pane = host_.customTaskPane) {
            int position = pane->dockPosition();
            // Top, bottom and floating panes count as right, so the switch takes them to the left.
            if (position != office::dockPosition::left) position = office::dockPosition::right;
            absentOnError([&] {
                if (position == office::dockPosition::right) {
                    // The option is set before the move; a dock event that the move raises makes
                    // onDockPositionStateChange store the same value.
                    side = 0;
                    pane->setDockPosition(office::dockPosition::left);
                } else {
                    side = 1;
                    pane->setDockPosition(office::dockPosition::right);
                }
            });
        }
    } else {
        auto& bar = host_.paneCommandBar;
        auto moveBar = [&](int position) {
            if (!bar) return;
            absentOnError([&] {
                bar->setPosition(position);
                bar->setTop(kBarTopAtBottom);
                bar->setRowIndex(-1);
            });
        };
        // The option flips even when there is no bar to move; a value other than 0 or 1 moves
        // nothing and stays as it is.
        if (side == 0) {
            moveBar(office::barPosition::right);
            side = 1;
        } else if (side == 1) {
            moveBar(office::barPosition::left);
            side = 0;
        }
        // The window gets its parent again only after the bar has moved, from the ctpHostWindow in
        // place once findDockWindow has run.
        findDockWindow();
        pane_->windows.paneMainWindow->setParent(host_.ctpHostWindow);
    }
    pane_->paneLayout();
}

void Addin::toggleHideShow() {
    int& shown = options_->option(OptionKey::paneShown);
    // Any non-zero value counts as shown, so the toggle hides the pane and stores 0.
    const bool show = shown == 0;
    shown = show ? 1 : 0;
    if (host_.excelVersion == 12) {
        if (auto& pane = host_.customTaskPane) absentOnError([&] { pane->setVisible(show); });
        return;
    }
    pane_->windows.paneMainWindow->show(show);
    if (auto& bar = host_.paneCommandBar) {
        absentOnError([&] {
            bar->setVisible(show);
            if (show) bar->setTop(kBarTopAtBottom);
        });
    }
}

void Addin::quickToggle() {
    if (host_.excelVersion == 12) return;
    int& collapsed = options_->option(OptionKey::quickToggleCollapsed);
    auto& button = host_.quickToggleButton;
    // Any non-zero value counts as collapsed and leads to the expanding branch.
    if (collapsed == 0) {
        pane_->windows.paneMainWindow->show(false);
        collapsed = 1;
        if (button) {
            absentOnError([&] {
                button->setHeight(kCollapsedButtonHeight);
                button->setWidth(kCollapsedButtonWidth);
            });
        }
    } else {
        pane_->windows.paneMainWindow->show(true);
        absentOnError([&] {
            if (button) {
                // Expanding takes the button's height from the paneWidth option and sets its width
                // to 0, replacing the 23 by 1900 strip.
                button->setHeight(options_->option(OptionKey::paneWidth));
                button->setWidth(0);
            }
            if (host_.paneCommandBar) host_.paneCommandBar->setTop(kBarTopAtBottom);
        });
        collapsed = 0;
    }
    pane_->paneLayout();
}

}  // namespace vellumax
