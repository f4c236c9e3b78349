// Mouse input of the pane: clicks with the multi-selection of the Sheets and
// Favorites trees, dragging, and resizing the pane's inner edge.
#include "host/addin.h"
#include "pane/pane.h"
#include "platform/sys/desktop.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/options_store.h"

namespace vellumax {
namespace {

// The pane's inner edge can be grabbed this near to it.
constexpr int kResizeEdgePixels = 7;

ui::Point convert(const ui::Window& from, const ui::Window& to, ui::Point pt) {
    return to.screenToClient(from.clientToScreen(pt));
}

// Moves the caret to the item, keeping the previous item's selected state,
// which the move would take away. The pane selects the item itself, so the
// move does not navigate: only the tree's own click and the posted
// selections do.
void moveCaretKeeping(ui::TreeView& tree, ui::TreeItem* item, ui::TreeItem* previous) {
    bool previousSelected = previous && tree.isSelected(previous);
    tree.selectCaret(item);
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
    if (olderVersion && layout.paneResizing) {
        paneLayout();
        windows.hwndToolbar->redraw();
    }
    if (olderVersion) showResizeCursor(pt);
    if (!windows.curTree) return;

    ui::Point inTree = convert(*windows.paneMainWindow, *windows.curTree, pt);
    drag.follow(inTree);
    if (!windows.paneMainWindow->clientRect().contains(pt)) {
        drag.clear();
        if (!layout.paneResizing) {
            addin_.windows().releaseCapture();
            windows.curTree->invalidate();
            paneLayout();
        }
    }
    int tab = options.option(OptionKey::currentTab);
    if (tab == tabHome || tab == tabHistory) drag.clear();
    if (drag.isDragging) drag.feedback(inTree);
}

void Pane::showResizeCursor(ui::Point pt) {
    // The pane's inner edge faces the workbooks: its left edge when docked on the right.
    const bool onRight = addin_.options().option(OptionKey::paneSide) == 1;
    const bool nearEdge =
        pt.y > layout.tabHeight &&
        (onRight ? pt.x < kResizeEdgePixels : pt.x > layout.paneWidth - kResizeEdgePixels);
    auto& windowSystem = addin_.windows();
    if (layout.paneResizing || nearEdge)
        windowSystem.setCursor(ui::WindowSystem::sizeLeftRightCursor);
    else if (windowSystem.cursor() == ui::WindowSystem::sizeLeftRightCursor)
        windowSystem.setCursor(0);  // away from the edge the children's arrow shows again
}

void Pane::onLButtonDown(ui::Point pt) {
    if (addin_.host().excelVersion == 12 || pt.y <= layout.tabHeight) return;
    layout.paneResizing = true;
    addin_.windows().setCapture(windows.paneMainWindow);
}

void Pane::onLButtonUp() {
    auto& windowSystem = addin_.windows();
    if (layout.paneResizing) {
        windows.paneMainWindow->invalidate();
        windows.hwndToolbar->redraw();
        layout.paneResizing = false;
        windowSystem.releaseCapture();
        return;
    }
    if (drag.isDragging) {
        drag.drop();
        return;
    }
    drag.clear();
    if (windows.curTree) {
        if (selection.pendingSelectionReset) resetSelectionToCaret(*windows.curTree);
        if (selection.pendingDeselectItem &&
            windows.curTree->contains(selection.pendingDeselectItem))
            windows.curTree->setSelected(selection.pendingDeselectItem, false);
    }
    selection.pendingSelectionReset = false;
    selection.pendingDeselectItem = nullptr;
    windowSystem.releaseCapture();
}

void Pane::onCaptureLost() {
    if (!drag.isDragging) return;
    drag.clear();
    layout.paneResizing = false;
    paneLayout();
}

void Pane::onClick(const ui::Notify& notify) {
    auto* tree = treeOf(notify.from);
    if (!tree) return;
    auto& options = addin_.options();
    auto& desktop = addin_.desktop();
    selection.pendingDeselectItem = nullptr;
    selection.pendingSelectionReset = false;
    bool multiSelect = options.option(OptionKey::multiSelect) == 1;
    bool ctrlDown = multiSelect && desktop.keyDown(sys::Key::control);
    bool shiftDown = multiSelect && desktop.keyDown(sys::Key::shift);

    auto hit = tree->hitTest(notify.pt);
    drag.dragStartPoint = hit.item ? notify.pt : ui::Point{};
    bool onItem = hit.item && (hit.where == ui::TreeView::HitTest::onIcon ||
                               hit.where == ui::TreeView::HitTest::onLabel ||
                               hit.where == ui::TreeView::HitTest::onStateIcon);
    if (!onItem) {
        drag.dragStartPoint = {};
        return;
    }

    auto* item = hit.item;
    ui::TreeItem* previous = selection.selectionAnchor && tree->contains(selection.selectionAnchor)
                                 ? selection.selectionAnchor
                                 : nullptr;
    selection.selectionAnchor = item;
    if (tree == windows.curTree && isMultiSelectTree(tree)) {
        if (!ctrlDown) {
            if (tree->isSelected(item)) {
                // Kept until the button comes up, so that the selected group can be dragged.
                selection.pendingSelectionReset = true;
                moveCaretKeeping(*tree, item, previous);
            } else {
                resetSelectionToCaret(*tree);
            }
        } else {
            selection.pendingSelectionReset = false;
            bool wasSelected = tree->isSelected(item);
            moveCaretKeeping(*tree, item, previous);
            if (wasSelected)
                selection.pendingDeselectItem = item;
            else
                tree->setSelected(item, true);
        }
        if (shiftDown) {
            moveCaretKeeping(*tree, item, previous);
            selectRange(*tree, previous, item);
            selection.pendingSelectionReset = false;
        }
        auto* parent = tree->parent(item);
        if (!parent || parent == items.itemGroups) drag.dragStartPoint = {};
        addin_.windows().setCapture(windows.paneMainWindow);
    } else {
        drag.dragStartPoint = {};
    }
    // A second click on the current item navigates to it again.
    if (item == previous) postSelectionChanged(*tree, item);
}

}  // namespace vellumax
