// The pane's ten system-wide keyboard shortcuts, dispatched through the
// command table.
#include "host/addin.h"
#include "pane/pane.h"
#include "pane/pane_commands.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

// The next or previous top-level item, wrapping around.
ui::TreeItem* neighbourWorkbook(ui::TreeView& tree, ui::TreeItem* caret, bool next) {
    // A caret deep inside a branch counts as its top-level ancestor, so the step starts from
    // there. With no caret the loop does not run and the result is null.
    ui::TreeItem* node = caret;
    while (node && tree.parent(node)) node = tree.parent(node);
    if (!node) return nullptr;
    if (next) {
        auto* target = tree.nextSibling(node);
        return target ? target : tree.root();
    }
    auto* target = tree.prevSibling(node);
    // A null parent means the top level here, so going back from the first item gives the last
    // one.
    return target ? target : tree.lastChild(nullptr);
}

}  // namespace

void Pane::onHotKey(const ui::HotKey& key) {
    if (!windows.curTree) return;
    // Commands that start from the caret need one, so Favorites and History get a first item to
    // stand on. Any other current tree is left as it is.
    if (!windows.curTree->caret()) {
        if (windows.curTree == windows.hwndTreeFavs)
            windows.curTree->selectCaret(windows.hwndTreeFavs->firstChild(items.itemFavs));
        else if (windows.curTree == windows.hwndTreeHistory)
            windows.curTree->selectCaret(items.historyBuckets[0]);
    }

    // The keys with ALT alone work on the current tree with window updates locked.
    const bool altAlone = !((key.modifiers & sys::modAlt) && (key.modifiers & sys::modShift));
    // altAlone is false just when ALT and SHIFT are both among the modifiers. The same value is
    // tested again at the end, so each lock of the redraw gets its release.
    if (altAlone) windows.paneMainWindow->setRedraw(false);
    // An id without a binding runs nothing, but the scrolling and the redraw below still happen.
    if (const auto* binding = hotKeyBinding(key.id)) runPaneCommand(addin_, binding->command);
    // Scrolls back left by one view width, stopping at 0: with a width of 200, position 300
    // becomes 100 and position 150 becomes 0. curTree is read again here, so this acts on
    // whichever tree is current after the command.
    windows.curTree->setHScrollPos(
        std::max(0, windows.curTree->hScrollPos() - windows.curTree->clientRect().width()));
    if (altAlone) windows.paneMainWindow->setRedraw(true);
}

// The last step of the keyboard moves between items. A null target or a refused selection ends it
// quietly, so callers need not check, and the change is posted just for a selection that took
// place.
void Pane::selectByKey(ui::TreeView& tree, ui::TreeItem* target) {
    if (!target || !tree.selectCaret(target)) return;
    tree.ensureVisible(target);
    postSelectionChanged(tree, target);
}

// Works on hwndTree even while another tree is current.
void Pane::selectNeighbourWorkbook(bool next) {
    selectByKey(*windows.hwndTree,
                neighbourWorkbook(*windows.hwndTree, windows.hwndTree->caret(), next));
}

void Pane::selectNeighbourTab(bool next) {
    const int tabs = windows.hwndTab->count();
    const int current = windows.hwndTab->curSel();
    // Both directions wrap: with four tabs, next from 3 gives 0 and previous from 0 gives 3.
    if (next)
        windows.hwndTab->setCurFocus(current + 1 < tabs ? current + 1 : 0);
    else
        windows.hwndTab->setCurFocus(current > 0 ? current - 1 : tabs - 1);
}

void Pane::selectVisibleNeighbour(bool next) {
    auto* caret = windows.curTree ? windows.curTree->caret() : nullptr;
    if (!caret) return;
    ui::TreeItem* target = nullptr;
    if (next) {
        // Moving down onto the spacer goes on to the first group, passing over the groups heading
        // as well. With no group the target is null and the caret stays.
        target = windows.curTree->nextVisible(caret);
        if (target && target == items.groupsSpacer)
            target = windows.curTree->firstChild(items.itemGroups);
    } else {
        // The reverse jump: from the first group the item above is the heading, so the move
        // continues to what lies above the spacer.
        target = windows.curTree->prevVisible(caret);
        if (target && target == items.itemGroups)
            target = windows.curTree->prevVisible(items.groupsSpacer);
    }
    selectByKey(*windows.curTree, target);
}

void Pane::stepIntoCaret() {
    auto* caret = windows.curTree ? windows.curTree->caret() : nullptr;
    if (!caret) return;
    if (windows.curTree->isExpanded(caret) && windows.curTree->hasChildren(caret)) {
        auto* child = windows.curTree->firstChild(caret);
        windows.curTree->selectCaret(child);
        windows.curTree->ensureVisible(child);
    } else if (auto* child = windows.curTree->firstChild(caret)) {
        // Showing the child opens the closed branch, and the second call brings the caret back
        // into view. The caret itself does not move, so stepping in takes another key press.
        windows.curTree->ensureVisible(child);
        windows.curTree->ensureVisible(caret);
    }
}

void Pane::stepOutOfCaret() {
    auto* caret = windows.curTree ? windows.curTree->caret() : nullptr;
    if (!caret) return;
    // An expanded item is closed first and keeps the caret; a further press then moves to the
    // parent. A closed top-level item has no parent, so nothing happens.
    if (windows.curTree->isExpanded(caret)) {
        windows.curTree->expand(caret, ui::ExpandAction::collapse);
        windows.curTree->ensureVisible(caret);
    } else if (auto* parent = windows.curTree->parent(caret)) {
        windows.curTree->selectCaret(parent);
        windows.curTree->ensureVisible(parent);
    }
}

}  // namespace vellumax
