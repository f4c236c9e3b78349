// The pane toolbar's four buttons, whose meaning changes with the tab.
#include "explorer/explorer.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/image_list.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

void Pane::onToolbarCommand(int button) {
    switch (addin_.options().option(9004)) {
        case tabHome:
            if (button == 2) addActiveWorkbookToFavorites();
            if (button == 3) addin_.explorer().refreshAll();
            break;
        case tabFavorites:
            if (button == 2) addin_.favorites().addFavoritesByDialog();
            if (button == 3) addin_.favorites().removeFavorites();
            break;
        case tabHistory:
            if (button == 1) toggleHistoryComplete();
            if (button == 2) addSelectedEntryToFavorites();
            if (button == 3) deleteHistoryEntry();
            break;
        default:
            break;
    }
}

void Pane::toggleHistoryComplete() {
    int& complete = addin_.options().option(9012);
    bool showComplete = complete != 1;
    complete = showComplete ? 1 : 0;
    hwndTreeHistoryComplete->show(showComplete);
    hwndTreeHistory->show(!showComplete);
    curTree = showComplete ? hwndTreeHistoryComplete : hwndTreeHistory;
    toolbarImages[tabHistory]->replace(1, showComplete ? 24422 : 24421);
    titleStrip->invalidate();
    curTree->invalidate();
    paneLayout();
}

void Pane::deleteHistoryEntry() {
    auto* item = curTree ? curTree->caret() : nullptr;
    if (!item || !curTree->parent(item)) return;
    auto& desktop = addin_.desktop();
    if (curTree == hwndTreeHistoryComplete) {
        desktop.messageBox(nullptr,
                           "Currently, it is not possible to delete entries in History Complete.",
                           "Vellumax", sys::Buttons::ok, sys::Icon::none);
        return;
    }
    if (desktop.messageBox(nullptr, "Are you sure you want to remove this history entry?", "",
                           sys::Buttons::yesNo, sys::Icon::warning) == sys::Answer::no)
        return;
    curTree->deleteItem(item);
    addin_.favorites().writeHistory();
}

void Pane::addActiveWorkbookToFavorites() {
    auto& app = addin_.host().wordAppSW;
    auto active = app ? absentOnError([&] { return app->activeWorkbook(); }) : nullptr;
    if (active) addin_.favorites().addFavorite(active->fullName());
}

void Pane::addSelectedEntryToFavorites() {
    auto* item = curTree ? curTree->caret() : nullptr;
    if (!item) return;
    std::string label = sys::truncateChars(curTree->text(item), 280);
    if (label.find('.') != std::string::npos && label.size() > 15)
        addin_.favorites().addFavorite(label.substr(15));
}

}  // namespace vellumax
