// The pane toolbar's four buttons, whose commands change with the tab, and
// the History tab's own two commands.
#include "favorites/favorites.h"
#include "host/addin.h"
#include "pane/bitmap_ids.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/sys/desktop.h"
#include "platform/ui/image_list.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "store/options_store.h"

namespace vellumax {

// The same button number means different commands on different tabs, so the stored current tab
// takes part in the lookup. Without a command the click does nothing.
void Pane::onToolbarCommand(int button) {
    if (auto command = toolbarCommand(addin_.options().option(OptionKey::currentTab), button))
        runPaneCommand(addin_, *command);
}

void Pane::toggleHistoryComplete() {
    // A reference into the options, so the assignment below changes the stored setting. Any value
    // other than 1 counts as off and becomes 1.
    int& complete = addin_.options().option(OptionKey::historyComplete);
    bool showComplete = complete != 1;
    complete = showComplete ? 1 : 0;
    windows.hwndTreeHistoryComplete->show(showComplete);
    windows.hwndTreeHistory->show(!showComplete);
    // The trees are swapped here without onTabChange, so the strip, the toolbar image and the
    // layout have to be renewed here too.
    windows.curTree = showComplete ? windows.hwndTreeHistoryComplete : windows.hwndTreeHistory;
    // Changes the image at index 1 of the History tab's list, so the toolbar reflects the new
    // state.
    resources.toolbarImages[tabHistory]->replace(
        1, showComplete ? bitmapId::historyCompleteOn : bitmapId::historyCompleteOff);
    windows.titleStrip->invalidate();
    windows.curTree->invalidate();
    paneLayout();
}

void Pane::deleteHistoryEntry() {
    auto* item = windows.curTree ? windows.curTree->caret() : nullptr;
    // Items without a parent are the top-level groupings, not entries, and are left alone.
    if (!item || !windows.curTree->parent(item)) return;
    auto& desktop = addin_.desktop();
    if (windows.curTree == windows.hwndTreeHistoryComplete) {
        desktop.messageBox(nullptr,
                           "Currently, it is not possible to delete entries in History Complete.",
                           "Vellumax", sys::Buttons::ok, sys::Icon::none);
        return;
    }
    // Just the answer "no" stops the deletion.
    if (desktop.messageBox(nullptr, "Are you sure you want to remove this history entry?", "",
                           sys::Buttons::yesNo, sys::Icon::warning) == sys::Answer::no)
        return;
    windows.curTree->deleteItem(item);
    addin_.favorites().writeHistory();
}

}  // namespace vellumax
