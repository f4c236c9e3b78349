// Changing the pane's tab: which tree is current, shown and refreshed.
#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/ui/edit.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

void Pane::onTabChange() {
    auto& options = addin_.options();
    auto& explorer = addin_.explorer();
    clearDragState();

    int tab = hwndTab->curSel();
    const std::string& text = hwndTab->tabText(tab);
    if (text == "Home")
        curTree = hwndTree;
    else if (text == "Sheets")
        curTree = hwndTreeSheets;
    else if (text == "Favorites")
        curTree = hwndTreeFavs;
    else if (text == "History")
        curTree = options.option(OptionKey::historyComplete) == 1 ? hwndTreeHistoryComplete
                                                                  : hwndTreeHistory;
    options.option(OptionKey::currentTab) = tab;
    titleStrip->invalidate();
    searchText.clear();

    auto showOnly = [&](ui::TreeView* shown) {
        for (auto* tree :
             {hwndTree, hwndTreeSheets, hwndTreeFavs, hwndTreeHistory, hwndTreeHistoryComplete})
            tree->show(tree == shown);
    };
    if (tab >= 0 && tab < static_cast<int>(toolbarImages.size()))
        hwndToolbar->setImageList(toolbarImages[tab].get());
    switch (tab) {
        case tabHome:
            explorer.updateDocs();
            explorer.updateDocLabels(false, false);
            showOnly(hwndTree);
            infoArea->show(false);
            hwndSearchBox->show(false);
            // A Home item deleted while another tab was shown is not selected again.
            if (savedHomeCaret && hwndTree->contains(savedHomeCaret))
                hwndTree->selectCaret(savedHomeCaret);
            savedHomeCaret = nullptr;
            break;
        case tabSheets:
            resetSelectionToCaret(*hwndTreeSheets);
            savedHomeCaret = hwndTree->caret();
            explorer.updateSheets();
            explorer.updateSheetLabels(false);
            showOnly(hwndTreeSheets);
            infoArea->show(true);
            hwndSearchBox->show(true);
            break;
        case tabFavorites:
            resetSelectionToCaret(*hwndTreeFavs);
            savedHomeCaret = hwndTree->caret();
            showOnly(hwndTreeFavs);
            infoArea->show(true);
            hwndSearchBox->show(true);
            break;
        case tabHistory:
            savedHomeCaret = nullptr;
            showOnly(curTree);
            infoArea->show(true);
            hwndSearchBox->show(true);
            break;
        default:
            break;
    }

    // Selecting the caret again runs the selection handlers, renewing the information area.
    if (curTree) {
        auto* caret = curTree->caret();
        curTree->selectCaret(nullptr);
        curTree->selectCaret(caret);
    }
    hwndToolbar->redraw();
    paneLayout();
}

}  // namespace vellumax
