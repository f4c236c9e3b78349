// Putting the pane into the host window, showing and hiding it, and the
// pane's system-wide hot keys.
#include <array>

#include "explorer/explorer.h"
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/window.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

struct HotKeyChord {
    int id;
    unsigned modifiers;
    int virtualKey;
};

constexpr std::array<HotKeyChord, 10> kHotKeys{{
    {100, sys::modAlt, sys::keys::right},
    {200, sys::modAlt, sys::keys::left},
    {300, sys::modAlt, sys::keys::up},
    {400, sys::modAlt, sys::keys::down},
    {500, sys::modAlt | sys::modShift, sys::keys::up},
    {600, sys::modAlt | sys::modShift, sys::keys::down},
    {700, sys::modAlt | sys::modShift, sys::keys::right},
    {800, sys::modAlt | sys::modShift, sys::keys::left},
    {900, sys::modAlt, sys::keys::letterS},
    {1000, sys::modAlt, sys::keys::letterD},
}};

}  // namespace

void Addin::attachToHostWindow(ui::Window* hostWindow) {
    host_.ctpHostWindow = hostWindow;
    ui::Window* top = hostWindow;
    while (top && top->parent()) top = top->parent();
    host_.excelMainWindow = top;
    showPaneInHost();
}

void Addin::showPaneInHost() {
    auto& pane = *pane_;
    auto* window = pane.paneMainWindow;
    window->setStyle(window->style() | ui::wsChild);
    window->setParent(host_.ctpHostWindow);
    window->show(true);

    explorer_->updateDocs();
    explorer_->updateDocLabels(false, false);

    // Moving to tab 2 first makes sure the tab-change handling runs even when
    // the stored tab is 2; the handler overwrites the stored tab on the first move.
    int storedTab = options_->option(9004);
    pane.hwndTab->setCurFocus(2);
    pane.hwndTab->setCurFocus(storedTab);

    host_.excelProcessId = platform_.desktop.currentProcessId();
    pane.paneLayout();
}

void Addin::registerHotKeys() {
    for (const auto& chord : kHotKeys)
        platform_.desktop.registerHotKey(pane_->paneMainWindow, chord.id, chord.modifiers,
                                         chord.virtualKey);
}

void Addin::unregisterHotKeys() {
    // 1100 has never been registered; releasing it is harmless.
    for (int id = 100; id <= 1100; id += 100)
        platform_.desktop.unregisterHotKey(pane_->paneMainWindow, id);
}

void Addin::toggleHideShow() {
    int& shown = options_->option(9011);
    shown = shown != 0 ? 0 : 1;
    pane_->paneMainWindow->show(shown == 1);
}

}  // namespace vellumax
