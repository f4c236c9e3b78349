// Placing the pane's children whenever its size or content changes.
#include <algorithm>

#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/office/command_bars.h"
#include "platform/sys/desktop.h"
#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

void Pane::paneLayout() {
    auto& options = addin_.options();
    auto& host = addin_.host();
    if (windows.curTree != windows.hwndTreeSheets && windows.curTree != windows.hwndTreeFavs)
        drag.clear();
    if (drag.isDragging) return;
    if (options.option(OptionKey::favoritesShowDetails) == 0 ||
        options.option(OptionKey::historyShowDetails) == 0)
        layout.infoPanelHeight = 1;

    int leftInset = 0;
    int bottomReserve = 0;
    if (host.excelVersion != 12) {
        leftInset = options.option(OptionKey::paneSide) == 1 ? 3 : 0;
        bottomReserve = 39;
    }
    if (windows.curTree == windows.hwndTree) {
        layout.headerHeight = options.option(OptionKey::homeHeader) != 0 ? 33 : 0;
        layout.infoPanelHeight = 0;
        layout.searchBoxHeight = 0;
    } else {
        layout.headerHeight = 33;
        layout.searchBoxHeight = 21;
        // The Home tab leaves the information area 0 high, and an area that high is never
        // drawn, so its drawing could never give it the height of its text again.
        layout.infoPanelHeight = std::max(layout.infoPanelHeight, 1);
    }

    ui::Rect hostRect = host.ctpHostWindow ? host.ctpHostWindow->clientRect() : ui::Rect{};
    int width = 0;
    int left = 0;
    if (host.excelVersion == 12) width = hostRect.right;
    if (host.excelVersion != 12) olderVersionBarExtent(width, left);

    int bottom = hostRect.bottom - bottomReserve;
    // The pane keeps its visibility: showing it here would undo the placement
    // commands that hide it until the next layout.
    windows.paneMainWindow->move(left, 0, width + 1, bottom);
    windows.hwndToolbar->move(width - 79, -4, windows.hwndToolbar->rect().width(),
                              windows.hwndToolbar->rect().height());
    windows.hwndToolbar->show(true);
    windows.titleStrip->move(leftInset, layout.tabHeight, width - 3, layout.headerHeight);
    if (windows.curTree) {
        windows.curTree->move(leftInset, layout.tabHeight + layout.headerHeight, width - 3,
                              bottom - layout.tabHeight - layout.headerHeight -
                                  layout.infoPanelHeight - layout.searchBoxHeight);
    }
    windows.infoArea->move(leftInset, bottom - layout.infoPanelHeight - layout.searchBoxHeight,
                           width, layout.infoPanelHeight);
    windows.hwndTab->move(0, 0, std::max(width - 75, 10), layout.tabHeight);
    windows.hwndTab->show(true);
    windows.hwndTab->setItemSize({(width - 70) / 4 - 2, layout.tabHeight});
    windows.hwndSearchBox->move(0, bottom - layout.searchBoxHeight, width, layout.searchBoxHeight);
    layout.paneWidth = width + 1;
}

void Pane::olderVersionBarExtent(int& width, int& left) {
    // The pane lies over its bar, whose one button's Height carries the pane's width.
    auto screenCursor = addin_.desktop().cursorPos();
    const int cursorX = windows.paneMainWindow->screenToClient({screenCursor.x, screenCursor.y}).x;
    auto& host = addin_.host();
    auto& options = addin_.options();
    auto& bar = host.paneCommandBar;
    auto& button = host.quickToggleButton;
    const int side = options.option(OptionKey::paneSide);
    auto resizeTo = [&](int paneWidth) {
        if (button) button->setHeight(paneWidth);
        options.option(OptionKey::paneWidth) = paneWidth;
    };
    absentOnError([&] {
        if (side == 0 && layout.paneResizing) resizeTo(cursorX);
        if (side == 1 && bar && layout.paneResizing) {
            // Left of the pane's edge (x < 0) the pane grows by the distance.
            if (cursorX != 0) resizeTo(bar->width() - cursorX);
        }
        if (bar) {
            width = bar->width();
            left = bar->left();
        }
    });
}

}  // namespace vellumax
