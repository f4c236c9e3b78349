// The pane's ten system-wide keyboard shortcuts.
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/tree_view.h"

namespace vellumax {
namespace {

namespace keys = sys::keys;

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

    ui::TreeView* targetTree = curTree;
    ui::TreeItem* target = nullptr;
    if ((key.modifiers & sys::modAlt) && (key.modifiers & sys::modShift)) {
        int tabs = hwndTab->count();
        int current = hwndTab->curSel();
        switch (key.virtualKey) {
            case keys::up:
            case keys::down:
                targetTree = hwndTree;
                target =
                    neighbourWorkbook(*hwndTree, hwndTree->caret(), key.virtualKey == keys::down);
                break;
            case keys::right:
                hwndTab->setCurFocus(current + 1 < tabs ? current + 1 : 0);
                break;
            case keys::left:
                hwndTab->setCurFocus(current > 0 ? current - 1 : tabs - 1);
                break;
            default:
                break;
        }
    } else {
        paneMainWindow->setRedraw(false);
        auto* caret = curTree->caret();
        switch (key.virtualKey) {
            case keys::letterS:
                addin_.toggleHideShow();
                break;
            case keys::letterD:
                addActiveWorkbookToFavorites();
                break;
            case keys::up:
                if (!caret) break;
                target = curTree->prevVisible(caret);
                if (target && target == itemGroups) target = curTree->prevVisible(groupsSpacer);
                break;
            case keys::down:
                if (!caret) break;
                target = curTree->nextVisible(caret);
                if (target && target == groupsSpacer) target = curTree->firstChild(itemGroups);
                break;
            case keys::right:
                if (!caret) break;
                if (curTree->isExpanded(caret) && curTree->hasChildren(caret)) {
                    auto* child = curTree->firstChild(caret);
                    curTree->selectCaret(child);
                    curTree->ensureVisible(child);
                } else if (auto* child = curTree->firstChild(caret)) {
                    curTree->ensureVisible(child);
                    curTree->ensureVisible(caret);
                }
                break;
            case keys::left:
                if (!caret) break;
                if (curTree->isExpanded(caret)) {
                    curTree->expand(caret, ui::ExpandAction::collapse);
                    curTree->ensureVisible(caret);
                } else if (auto* parent = curTree->parent(caret)) {
                    curTree->selectCaret(parent);
                    curTree->ensureVisible(parent);
                }
                break;
            default:
                break;
        }
    }

    if (target && targetTree->selectCaret(target)) {
        targetTree->ensureVisible(target);
        postSelectionChanged(*targetTree, target, 0);
    }
    curTree->setHScrollPos(std::max(0, curTree->hScrollPos() - curTree->clientRect().width()));
    paneMainWindow->setRedraw(true);
}

}  // namespace vellumax
