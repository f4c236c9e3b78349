// The pane toolbar's four buttons, whose commands change with the tab, and
// the History tab's own two commands.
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

void Pane::onToolbarCommand(int button) {
    if (auto command = toolbarCommand(addin_.options().option(OptionKey::currentTab), button))
        runPaneCommand(addin_, *command);
}

void Pane::toggleHistoryComplete() {
    int& complete = addin_.options().option(OptionKey::historyComplete);
    bool showComplete = complete != 1;
    complete = showComplete ? 1 : 0;
    hwndTreeHistoryComplete->show(showComplete);
    hwndTreeHistory->show(!showComplete);
    curTree = showComplete ? hwndTreeHistoryComplete : hwndTreeHistory;
    toolbarImages[tabHistory]->replace(
        1, showComplete ? bitmapId::historyCompleteOn : bitmapId::historyCompleteOff);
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
}

}  // namespace vellumax
