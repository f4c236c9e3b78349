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

// Sets curTree and the stored tab first, because the steps after them and the toolbar code read
// both. The layout comes last, once it is settled which windows are shown.
void Pane::onTabChange() {
    auto& options = addin_.options();
    auto& explorer = addin_.explorer();
    drag.clear();

    int tab = windows.hwndTab->curSel();
    const std::string& text = windows.hwndTab->tabText(tab);
    // The tree is chosen by the tab's caption, but the switch below goes by its index, so captions
    // and tab constants have to stay in step. An unknown caption leaves curTree unchanged.
    if (text == "Home")
        windows.curTree = windows.hwndTree;
    else if (text == "Sheets")
        windows.curTree = windows.hwndTreeSheets;
    else if (text == "Favorites")
        windows.curTree = windows.hwndTreeFavs;
    else if (text == "History")
        windows.curTree = options.option(OptionKey::historyComplete) == 1
                              ? windows.hwndTreeHistoryComplete
                              : windows.hwndTreeHistory;
    // The toolbar's clicks and tooltips look up their commands by this stored tab.
    options.option(OptionKey::currentTab) = tab;
    windows.titleStrip->invalidate();
    search.clearSearch();
    if (search.searchDialog) search.searchDialog->show(false);

    // Shows one tree and hides the other four. There is no null check, so all five must exist
    // before a tab change.
    auto showOnly = [&](ui::TreeView* shown) {
        for (auto* tree : {windows.hwndTree, windows.hwndTreeSheets, windows.hwndTreeFavs,
                           windows.hwndTreeHistory, windows.hwndTreeHistoryComplete})
            tree->show(tree == shown);
    };
    // The image lists are indexed by tab; a tab outside their range keeps the previous images.
    if (tab >= 0 && tab < static_cast<int>(resources.toolbarImages.size()))
        windows.hwndToolbar->setImageList(resources.toolbarImages[tab].get());
    switch (tab) {
        case tabHome:
            explorer.updateDocs();
            explorer.updateDocLabels(false, false);
            showOnly(windows.hwndTree);
            windows.infoArea->show(false);
            windows.hwndSearchBox->show(false);
            // A Home item deleted while another tab was shown is not selected again.
            if (selection.savedHomeCaret && windows.hwndTree->contains(selection.savedHomeCaret))
                windows.hwndTree->selectCaret(selection.savedHomeCaret);
            // Used once: clearing it keeps an old item pointer from being selected on a later
            // visit.
            selection.savedHomeCaret = nullptr;
            break;
        case tabSheets:
            resetSelectionToCaret(*windows.hwndTreeSheets);
            // Remembers Home's caret for the return to that tab, where it is selected again if the
            // item still exists.
            selection.savedHomeCaret = windows.hwndTree->caret();
            explorer.updateSheets();
            explorer.updateSheetLabels(false);
            showOnly(windows.hwndTreeSheets);
            windows.infoArea->show(true);
            windows.hwndSearchBox->show(true);
            break;
        case tabFavorites:
            resetSelectionToCaret(*windows.hwndTreeFavs);
            selection.savedHomeCaret = windows.hwndTree->caret();
            showOnly(windows.hwndTreeFavs);
            windows.infoArea->show(true);
            windows.hwndSearchBox->show(true);
            break;
        case tabHistory:
            // History saves no caret, and also drops one saved earlier, so going from here to Home
            // leaves Home's caret as it is.
            selection.savedHomeCaret = nullptr;
            // curTree is already the plain or the complete history tree, according to the option.
            showOnly(windows.curTree);
            windows.infoArea->show(true);
            windows.hwndSearchBox->show(true);
            break;
        default:
            break;
    }

    // Selecting the caret again runs the selection handlers, renewing the information area.
    if (windows.curTree) {
        auto* caret = windows.curTree->caret();
        // The caret is read before it is cleared. Without the clearing, selecting the same item
        // would be no change.
        windows.curTree->selectCaret(nullptr);
        windows.curTree->selectCaret(caret);
    }
    windows.hwndToolbar->redraw();
    paneLayout();
}

}  // namespace vellumax
