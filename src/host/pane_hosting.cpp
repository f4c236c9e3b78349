// Putting the pane into the host window, and the pane's system-wide hot keys.
#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/window.h"
#include "store/options_store.h"

namespace vellumax {

void Addin::showPaneInHost() {
    auto& pane = *pane_;
    auto* window = pane.windows.paneMainWindow;
    window->setStyle(window->style() | ui::wsChild);
    window->setParent(host_.ctpHostWindow);
    window->show(true);

    explorer_->updateDocs();
    explorer_->updateDocLabels(false, false);

    // Moving to tab 2 first makes sure the tab-change handling runs even when
    // the stored tab is 2; the handler overwrites the stored tab on the first move.
    int storedTab = options_->option(OptionKey::currentTab);
    pane.windows.hwndTab->setCurFocus(2);
    pane.windows.hwndTab->setCurFocus(storedTab);

    host_.excelProcessId = platform_.desktop.currentProcessId();
    pane.paneLayout();
}

void Addin::registerHotKeys() {
    for (const auto& binding : hotKeyBindings())
        platform_.desktop.registerHotKey(pane_->windows.paneMainWindow, binding.id,
                                         binding.modifiers, binding.virtualKey);
}

void Addin::unregisterHotKeys() {
    // 1100 has never been registered; releasing it is harmless.
    for (int id = 100; id <= 1100; id += 100)
        platform_.desktop.unregisterHotKey(pane_->windows.paneMainWindow, id);
}

}  // namespace vellumax
