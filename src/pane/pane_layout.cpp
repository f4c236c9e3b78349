// Placing the pane's children whenever its size or content changes.
#include <algorithm>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

void Pane::clearDragState() {
    isDragging = false;
    dragStartPoint = {};
}

void Pane::paneLayout() {
    auto& options = addin_.options();
    auto& host = addin_.host();
    if (curTree != hwndTreeSheets && curTree != hwndTreeFavs) clearDragState();
    if (isDragging) return;
    if (options.option(OptionKey::favoritesShowDetails) == 0 ||
        options.option(OptionKey::historyShowDetails) == 0)
        infoPanelHeight = 1;

    int leftInset = 0;
    int bottomReserve = 0;
    if (host.excelVersion != 12) {
        leftInset = options.option(OptionKey::paneSide) == 1 ? 3 : 0;
        bottomReserve = 39;
    }
    if (curTree == hwndTree) {
        headerHeight = options.option(OptionKey::homeHeader) != 0 ? 33 : 0;
        infoPanelHeight = 0;
        searchBoxHeight = 0;
    } else {
        headerHeight = 33;
        searchBoxHeight = 21;
    }

    ui::Rect hostRect = host.ctpHostWindow ? host.ctpHostWindow->clientRect() : ui::Rect{};
    int width = 0;
    int left = 0;
    if (host.excelVersion == 12) width = hostRect.right;

    int bottom = hostRect.bottom - bottomReserve;
    paneMainWindow->move(left, 0, width + 1, bottom);
    paneMainWindow->show(true);
    hwndToolbar->move(width - 79, -4, hwndToolbar->rect().width(), hwndToolbar->rect().height());
    hwndToolbar->show(true);
    titleStrip->move(leftInset, tabHeight, width - 3, headerHeight);
    if (curTree) {
        curTree->move(leftInset, tabHeight + headerHeight, width - 3,
                      bottom - tabHeight - headerHeight - infoPanelHeight - searchBoxHeight);
    }
    infoArea->move(leftInset, bottom - infoPanelHeight - searchBoxHeight, width, infoPanelHeight);
    hwndTab->move(0, 0, std::max(width - 75, 10), tabHeight);
    hwndTab->show(true);
    hwndTab->setItemSize({(width - 70) / 4 - 2, tabHeight});
    hwndSearchBox->move(0, bottom - searchBoxHeight, width, searchBoxHeight);
    paneWidth = width + 1;
}

}  // namespace vellumax
