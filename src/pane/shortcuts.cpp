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
    ui::TreeItem* node = caret;
    while (node && tree.parent(node)) node = tree.parent(node);
    if (!node) return nullptr;
    if (next) {
        auto* target = tree.nextSibling(node);
        return target ? target : tree.root();
    }
    auto* target = tree.prevSibling(node);
    return target ? target : tree.lastChild(nullptr);
}

}  // namespace

void Pane::onHotKey(const ui::HotKey& key) {
    if (!curTree) return;
    if (!curTree->caret()) {
        if (curTree == hwndTreeFavs)
            curTree->selectCaret(hwndTreeFavs->firstChild(itemFavs));
        else if (curTree == hwndTreeHistory)
            curTree->selectCaret(historyBuckets[0]);
    }

    // The keys with ALT alone work on the current tree with window updates locked.
    const bool altAlone = !((key.modifiers & sys::modAlt) && (key.modifiers & sys::modShift));
    if (altAlone) paneMainWindow->setRedraw(false);
    if (const auto* binding = hotKeyBinding(key.id)) runPaneCommand(addin_, binding->command);
    curTree->setHScrollPos(std::max(0, curTree->hScrollPos() - curTree->clientRect().width()));
    if (altAlone) paneMainWindow->setRedraw(true);
}

void Pane::selectByKey(ui::TreeView& tree, ui::TreeItem* target) {
    if (!target || !tree.selectCaret(target)) return;
    tree.ensureVisible(target);
    postSelectionChanged(tree, target, 0);
}

void Pane::selectNeighbourWorkbook(bool next) {
    selectByKey(*hwndTree, neighbourWorkbook(*hwndTree, hwndTree->caret(), next));
}

void Pane::selectNeighbourTab(bool next) {
    const int tabs = hwndTab->count();
    const int current = hwndTab->curSel();
    if (next)
        hwndTab->setCurFocus(current + 1 < tabs ? current + 1 : 0);
    else
        hwndTab->setCurFocus(current > 0 ? current - 1 : tabs - 1);
}

void Pane::selectVisibleNeighbour(bool next) {
    auto* caret = curTree ? curTree->caret() : nullptr;
    if (!caret) return;
    ui::TreeItem* target = nullptr;
    if (next) {
        target = curTree->nextVisible(caret);
        if (target && target == groupsSpacer) target = curTree->firstChild(itemGroups);
    } else {
        target = curTree->prevVisible(caret);
        if (target && target == itemGroups) target = curTree->prevVisible(groupsSpacer);
    }
    selectByKey(*curTree, target);
}

void Pane::stepIntoCaret() {
    auto* caret = curTree ? curTree->caret() : nullptr;
    if (!caret) return;
    if (curTree->isExpanded(caret) && curTree->hasChildren(caret)) {
        auto* child = curTree->firstChild(caret);
        curTree->selectCaret(child);
        curTree->ensureVisible(child);
    } else if (auto* child = curTree->firstChild(caret)) {
        curTree->ensureVisible(child);
        curTree->ensureVisible(caret);
    }
}

void Pane::stepOutOfCaret() {
    auto* caret = curTree ? curTree->caret() : nullptr;
    if (!caret) return;
    if (curTree->isExpanded(caret)) {
        curTree->expand(caret, ui::ExpandAction::collapse);
        curTree->ensureVisible(caret);
    } else if (auto* parent = curTree->parent(caret)) {
        curTree->selectCaret(parent);
        curTree->ensureVisible(parent);
    }
}

}  // namespace vellumax
