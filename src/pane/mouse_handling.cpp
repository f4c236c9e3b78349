// Mouse input of the pane: clicks with the multi-selection of the Sheets and
// Favorites trees, drag detection, and resizing the pane's inner edge.
#include <cstdlib>

#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// A move this far from where the button went down starts a drag.
constexpr int kDragThreshold = 8;

ui::Point convert(const ui::Window& from, const ui::Window& to, ui::Point pt) {
    return to.screenToClient(from.clientToScreen(pt));
}

bool isNone(ui::Point pt) { return pt.x == 0 && pt.y == 0; }

// Moves the caret to the item as a click does, keeping the previous item's
// selected state, which the move would take away.
void moveCaretKeeping(ui::TreeView& tree, ui::TreeItem* item, ui::TreeItem* previous) {
    bool previousSelected = previous && tree.isSelected(previous);
    tree.selectCaret(item, ui::SelAction::byMouse);
    if (previousSelected && tree.contains(previous)) tree.setSelected(previous, true);
}

void selectRange(ui::TreeView& tree, ui::TreeItem* from, ui::TreeItem* to) {
    auto fromRow = from ? tree.rowOf(from) : std::nullopt;
    auto toRow = tree.rowOf(to);
    if (!fromRow || !toRow) {
        tree.setSelected(to, true);
        return;
    }
    std::size_t first = std::min(*fromRow, *toRow);
    std::size_t count = std::max(*fromRow, *toRow) - first + 1;
    for (auto* item : tree.visibleItems(first, count)) tree.setSelected(item, true);
}

}  // namespace

void Pane::onMouseMove(ui::Point pt) {
    auto& options = addin_.options();
    bool olderVersion = addin_.host().excelVersion != 12;
    if (olderVersion && paneResizing) {
        paneLayout();
        hwndToolbar->redraw();
    }
    if (!curTree) return;

    ui::Point inTree = convert(*paneMainWindow, *curTree, pt);
    if (!isNone(dragStartPoint) && (std::abs(inTree.x - dragStartPoint.x) > kDragThreshold ||
                                    std::abs(inTree.y - dragStartPoint.y) > kDragThreshold))
        isDragging = true;
    if (!paneMainWindow->clientRect().contains(pt)) {
        clearDragState();
        if (!paneResizing) {
            addin_.windows().releaseCapture();
            curTree->invalidate();
            paneLayout();
        }
    }
    int tab = options.option(OptionKey::currentTab);
    if (tab == tabHome || tab == tabHistory) clearDragState();
}

void Pane::onLButtonDown(ui::Point pt) {
    if (addin_.host().excelVersion == 12 || pt.y <= tabHeight) return;
    paneResizing = true;
    addin_.windows().setCapture(paneMainWindow);
}

void Pane::onLButtonUp() {
    auto& windows = addin_.windows();
    if (paneResizing) {
        paneMainWindow->invalidate();
        hwndToolbar->redraw();
        paneResizing = false;
        windows.releaseCapture();
        return;
    }
    dragStartPoint = {};
    isDragging = false;
    if (curTree) {
        if (pendingSelectionReset) resetSelectionToCaret(*curTree);
        if (pendingDeselectItem && curTree->contains(pendingDeselectItem))
            curTree->setSelected(pendingDeselectItem, false);
    }
    pendingSelectionReset = false;
    pendingDeselectItem = nullptr;
    windows.releaseCapture();
}

void Pane::onCaptureLost() {
    if (!isDragging) return;
    dragStartPoint = {};
    paneResizing = false;
    isDragging = false;
    paneLayout();
}

void Pane::onClick(const ui::Notify& notify) {
    auto* tree = treeOf(notify.from);
    if (!tree) return;
    auto& options = addin_.options();
    auto& desktop = addin_.desktop();
    pendingDeselectItem = nullptr;
    pendingSelectionReset = false;
    bool multiSelect = options.option(OptionKey::multiSelect) == 1;
    bool ctrlDown = multiSelect && desktop.keyDown(sys::Key::control);
    bool shiftDown = multiSelect && desktop.keyDown(sys::Key::shift);

    auto hit = tree->hitTest(notify.pt);
    dragStartPoint = hit.item ? notify.pt : ui::Point{};
    bool onItem = hit.item && (hit.where == ui::TreeView::HitTest::onIcon ||
                               hit.where == ui::TreeView::HitTest::onLabel ||
                               hit.where == ui::TreeView::HitTest::onStateIcon);
    if (!onItem) {
        dragStartPoint = {};
        return;
    }

    auto* item = hit.item;
    ui::TreeItem* previous =
        selectionAnchor && tree->contains(selectionAnchor) ? selectionAnchor : nullptr;
    selectionAnchor = item;
    if (tree == curTree && isMultiSelectTree(tree)) {
        if (!ctrlDown) {
            if (tree->isSelected(item)) {
                // Kept until the button comes up, so that the selected group can be dragged.
                pendingSelectionReset = true;
                moveCaretKeeping(*tree, item, previous);
            } else {
                resetSelectionToCaret(*tree);
            }
        } else {
            pendingSelectionReset = false;
            bool wasSelected = tree->isSelected(item);
            moveCaretKeeping(*tree, item, previous);
            if (wasSelected)
                pendingDeselectItem = item;
            else
                tree->setSelected(item, true);
        }
        if (shiftDown) {
            moveCaretKeeping(*tree, item, previous);
            selectRange(*tree, previous, item);
            pendingSelectionReset = false;
        }
        auto* parent = tree->parent(item);
        if (!parent || parent == itemGroups) dragStartPoint = {};
        addin_.windows().setCapture(paneMainWindow);
    } else {
        dragStartPoint = {};
    }
    // A second click on the current item navigates to it again.
    if (item == previous) postSelectionChanged(*tree, item, 10);
}

}  // namespace vellumax
