/*
 * Carries a drag in the favorites or sheets tree from the first mouse move to the drop. follow
 * turns a press into a drag, feedback and showTarget keep itemDragOver, dropMode, the marker and
 * the cursor in step with the mouse, and drop hands the selected items to favoritesDrop or
 * sheetsDrop. curCursor is more than display: drop reads from it whether to copy or move. dragEnd,
 * after a drop, and clear, which abandons a drag, reset the shared state. Feedback is erased
 * through curTree, so that must still be the dragged tree then.
 */
#include "pane/drag_drop.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "explorer/explorer.h"
#include "favorites/favorites.h"
#include "host/addin.h"
#include "host/handler_edge.h"
#include "pane/pane.h"
#include "platform/excel/application.h"
#include "platform/excel/collection.h"
#include "platform/excel/constants.h"
#include "platform/excel/range.h"
#include "platform/excel/sheet.h"
#include "platform/excel/workbook.h"
#include "platform/sys/desktop.h"
#include "platform/sys/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"
#include "store/entry_labels.h"

namespace vellumax {
namespace {

// A move this far from where the button went down starts a drag.
constexpr int kDragThreshold = 8;
// Auto-scroll starts this near the tree's top and bottom edges.
constexpr int kScrollZoneTop = 21;
constexpr int kScrollZoneBottom = 35;

// The origin, which is also the default Point, stands for "no press recorded".
bool isNone(ui::Point pt) { return pt.x == 0 && pt.y == 0; }

std::string_view pathOf(std::string_view label) { return parseFavorite(label).path; }

// A sheet item's label starts with the sheet's name, up to the first ":".
std::string sheetItemName(std::string_view label) {
    // "Budget:10" gives "Budget". Without a colon find returns npos and the whole label is kept.
    // Excel allows no colon in a sheet name, so the first one ends the name.
    return std::string(label.substr(0, label.find(':')));
}

// Expects a top-level node of the sheets tree, whose value counts from 0 while the collection
// counts from 1. Gives null for a null node, a missing collection or a failed lookup, so callers
// must test the result.
excel::WorkbookPtr workbookOf(Addin& addin, const ui::TreeView& tree, ui::TreeItem* workbookItem) {
    auto& workbooks = addin.host().workbooks;
    if (!workbooks || !workbookItem) return nullptr;
    return absentOnError([&] { return workbooks->item(tree.value(workbookItem) + 1); });
}

// Refusals and failures stop the drop; each is one message box.
struct DropRefused {
    // moveSheets throws this from any depth of its checks and sheetsDrop shows it; most refusals
    // give the text alone and keep the defaults below.
    std::string text;
    std::string caption = "Vellumax";
    sys::Icon icon = sys::Icon::warning;
};

}  // namespace

void DragDrop::clear() {
    // Marker, highlights and cursor are only set during a drag, so only then are they undone. The
    // fields below are reset in any case, which also forgets a press that never became a drag.
    if (isDragging) {
        eraseMarker();
        setBandHighlight(false);
        if (auto* tree = pane_.windows.curTree) tree->setDropHighlight(nullptr);
        addin_.windows().setCursor(0);
    }
    isDragging = false;
    dragStartPoint = {};
    itemDragOver = nullptr;
    dropMode = 0;
    curCursor = 0;
}

void DragDrop::follow(ui::Point inTree) {
    // Either axis is enough, and the distance must exceed the threshold: a move of 8 by 8 starts
    // nothing, 9 by 0 does. Once isDragging is set, start isn't called again for the same drag.
    if (!isDragging && !isNone(dragStartPoint) &&
        (std::abs(inTree.x - dragStartPoint.x) > kDragThreshold ||
         std::abs(inTree.y - dragStartPoint.y) > kDragThreshold)) {
        isDragging = true;
        start();
    }
}

// Takes workbooks, groups, headers and spacers out of the selection, because drop later treats
// what is still selected as the dragged items and only sheets or favorites can be moved.
void DragDrop::start() {
    auto& windows = pane_.windows;
    auto& items = pane_.items;
    auto* tree = windows.curTree;
    if (tree == windows.hwndTreeSheets) {
        for (auto* book = tree->firstChild(nullptr); book; book = tree->nextSibling(book))
            tree->setSelected(book, false);
    } else if (tree == windows.hwndTreeFavs) {
        for (auto* group = tree->firstChild(items.itemGroups); group;
             group = tree->nextSibling(group))
            tree->setSelected(group, false);
        for (auto* fixed :
             {items.favoritesSpacer, items.itemFavs, items.groupsSpacer, items.itemGroups})
            tree->setSelected(fixed, false);
    }
    // With no item remembered, the first item under the mouse counts as a change and gets its
    // feedback.
    itemDragOver = nullptr;
    dropMode = 0;
}

void DragDrop::feedback(ui::Point inTree) {
    auto* tree = pane_.windows.curTree;
    if (!tree) return;
    auto* item = tree->hitTest(inTree).item;
    // The target display is rebuilt only when the item changes, which avoids needless repainting;
    // the cursor is set on every call so that pressing or releasing Ctrl shows at once.
    if (item != itemDragOver) {
        itemDragOver = item;
        showTarget(*tree, item);
    }
    if (dropMode == 0) {
        curCursor = noDropCursor;
        addin_.windows().setCursor(curCursor);
    } else {
        setCursorByControlKey();
    }
}

void DragDrop::showTarget(ui::TreeView& tree, ui::TreeItem* item) {
    auto& items = pane_.items;
    // dropMode is 0 for no drop, 1 for a place between items, shown by the marker, and 2 for a
    // drop into a highlighted container. It starts at 1, and the branches below pick out the other
    // two: in the sheets tree a workbook gives 2 and a sheet keeps 1.
    dropMode = 1;
    setBandHighlight(false);
    eraseMarker();
    tree.setDropHighlight(nullptr);
    auto* parent = item ? tree.parent(item) : nullptr;
    const bool inFavorites = &tree == pane_.windows.hwndTreeFavs;
    if (!item || (inFavorites && (item == items.itemGroups || item == items.groupsSpacer))) {
        dropMode = 0;
    } else if (inFavorites && (item == items.itemFavs || item == items.favoritesSpacer)) {
        setBandHighlight(true);
        dropMode = 2;
    } else if ((inFavorites && parent == items.itemGroups) ||
               (&tree == pane_.windows.hwndTreeSheets && !parent)) {
        dropMode = 2;
        tree.setDropHighlight(item);
    }
    if (dropMode != 1) return;
    // The marker sits between this item and the next one.
    tree.setHScrollPos(0);
    // An item without a rectangle gets no marker, though dropMode stays 1 and the drop is still
    // allowed.
    markerRect_ = tree.itemRect(item, true);
    if (!markerRect_) return;
    // Favorites directly under the favorites header get the marker at x 13, deeper ones and sheets
    // at x 31. An item whose top is at 40 has its marker at y 50.
    marker_ = ui::Point{parent == items.itemFavs ? 13 : 31, markerRect_->top + 10};
    tree.invalidate();
}

void DragDrop::setCursorByControlKey() {
    curCursor = addin_.desktop().keyDown(sys::Key::control) ? copyCursor : moveCursor;
    addin_.windows().setCursor(curCursor);
}

void DragDrop::eraseMarker() {
    auto* tree = pane_.windows.curTree;
    if (markerRect_ && tree) {
        // The marker starts 10 below the item's top and may lie left of its rectangle, so the area
        // is moved down by 10 and widened to the left edge. An item from 40 to 56 repaints 50 to
        // 66, which covers the marker's 11 rows from 50.
        ui::Rect shifted = *markerRect_;
        shifted.left = 0;
        shifted.top += 10;
        shifted.bottom += 10;
        tree->invalidate(shifted);
    }
    markerRect_.reset();
    marker_.reset();
}

void DragDrop::setBandHighlight(bool on) {
    // showTarget calls this for each new target, so an unchanged state returns before it costs a
    // repaint.
    if (favoritesBandHighlighted == on) return;
    favoritesBandHighlighted = on;
    if (auto* tree = pane_.windows.hwndTreeFavs) tree->invalidate();
}

bool DragDrop::showsMarkerIn(const ui::TreeView& tree) const {
    return marker_ && &tree == pane_.windows.curTree;
}

void DragDrop::drawMarker(ui::Canvas& canvas) const {
    if (marker_)
        canvas.drawBitmap(markerBitmap, marker_->x, marker_->y, 25, 11, ui::rgb(255, 255, 255));
}

void DragDrop::autoScroll() {
    auto& windows = pane_.windows;
    auto* tree = windows.curTree;
    if (!isDragging || !tree || (tree != windows.hwndTreeSheets && tree != windows.hwndTreeFavs))
        return;
    // The flag flips on each call and only every second call goes on, which halves the scrolling
    // speed.
    scrollTick_ = !scrollTick_;
    if (!scrollTick_) return;
    auto cursor = addin_.desktop().cursorPos();
    ui::Rect area = tree->screenRect();
    if (!area.contains({cursor.x, cursor.y})) return;
    std::size_t position = tree->scrollPos();
    // Both zones are measured in screen coordinates. With the tree's top at 100, a cursor at 120
    // scrolls up one step and one at 121 doesn't; the position never goes below 0 or past the
    // maximum.
    if (cursor.y < area.top + kScrollZoneTop && position > 0) {
        tree->setScrollPos(position - 1);
        tree->invalidate();
    } else if (cursor.y > area.bottom - kScrollZoneBottom && position < tree->maxScrollPos()) {
        tree->setScrollPos(position + 1);
        tree->invalidate();
    }
    // Reads Ctrl again here, since the key can change while the mouse rests. A no-drop cursor is
    // kept, because the target still refuses.
    if (curCursor != noDropCursor) setCursorByControlKey();
}

// The result follows the order of visibleItems, and both drop handlers rely on that order to place
// several items.
std::vector<ui::TreeItem*> DragDrop::selectedItems() const {
    auto& tree = *pane_.windows.curTree;
    std::vector<ui::TreeItem*> selected;
    for (auto* item : tree.visibleItems())
        if (tree.isSelected(item)) selected.push_back(item);
    return selected;
}

void DragDrop::drop() {
    auto& windows = pane_.windows;
    auto* tree = windows.curTree;
    if (!tree) return;
    // Must be read before the next line clears curCursor.
    bool copy = curCursor == copyCursor;
    curCursor = 0;
    addin_.windows().setCursor(0);
    setBandHighlight(false);
    eraseMarker();
    tree->invalidate();
    // Collected before dragEnd, which resets the selection. dropMode isn't consulted: the handlers
    // turn away refused targets themselves, by testing itemDragOver.
    auto dragged = selectedItems();
    if (tree == windows.hwndTreeFavs)
        favoritesDrop(dragged, copy);
    else if (tree == windows.hwndTreeSheets && itemDragOver)
        sheetsDrop(dragged, copy);
    dragEnd();
}

void DragDrop::favoritesDrop(const std::vector<ui::TreeItem*>& dragged, bool copy) {
    auto& tree = *pane_.windows.hwndTreeFavs;
    auto& items = pane_.items;
    auto& desktop = addin_.desktop();
    ui::TreeItem* onto = itemDragOver;
    if (!onto || onto == items.itemGroups || onto == items.groupsSpacer) return;

    // Onto a header or a group: the first places in it; onto a favorite: right after it.
    ui::TreeItem* destination = onto;
    // Null means the first place in the destination. After each insertion it moves on to the new
    // item, so A and B dropped on X end up as X, A, B.
    ui::TreeItem* after = nullptr;
    if (onto == items.itemFavs || onto == items.favoritesSpacer) {
        destination = items.itemFavs;
    } else if (tree.parent(onto) != items.itemGroups) {
        destination = tree.parent(onto);
        after = onto;
    }

    for (auto* item : dragged) {
        auto* parent = tree.parent(item);
        // Only favorites can be dropped; top-level rows and groups are passed over.
        if (!parent || parent == items.itemGroups) continue;
        std::string label = tree.text(item);
        // A label without a dot is taken for a workbook that was never saved and so has no file
        // extension, such as "Book1". Only this item is skipped; the rest of the drop goes on.
        if (sys::truncateChars(label, 273).find('.') == std::string::npos) {
            desktop.messageBox(nullptr, "Please save the workbook: " + label, "Vellumax",
                               sys::Buttons::ok, sys::Icon::warning);
            continue;
        }
        std::string_view path = pathOf(label);
        bool duplicate = false;
        // Paths are compared, not whole labels. A move ignores the item itself, so it can be
        // reordered within its own group, while a copy into the same group counts as a duplicate.
        for (auto* child = tree.firstChild(destination); child; child = tree.nextSibling(child))
            if (pathOf(tree.text(child)) == path && (copy || child != item)) duplicate = true;
        if (duplicate) {
            desktop.messageBox(pane_.windows.paneMainWindow,
                               "There is already an item named " + std::string(path), "Vellumax",
                               sys::Buttons::ok, sys::Icon::warning);
            continue;
        }
        auto where =
            after ? ui::TreeView::InsertPos::after(after) : ui::TreeView::InsertPos::first();
        after = tree.insertItem(destination, where, label);
        // Deleted only after the insertion: when an item is dropped on itself, after still points
        // to it until the new one is in place.
        if (!copy) tree.deleteItem(item);
    }
}

void DragDrop::sheetsDrop(const std::vector<ui::TreeItem*>& dragged, bool copy) {
    auto& desktop = addin_.desktop();
    auto& explorer = addin_.explorer();
    // Failures end the remaining moves but not the drop: they become a message here, and drop
    // still reaches dragEnd. Sheets moved before the failure stay where they are.
    try {
        moveSheets(dragged, copy);
    } catch (const DropRefused& refused) {
        desktop.messageBox(pane_.windows.paneMainWindow, refused.text, refused.caption,
                           sys::Buttons::ok, refused.icon);
    } catch (const excel::Error&) {
        desktop.messageBox(desktop.foreground().window, "There was an error: # 1000", "Vellumax",
                           sys::Buttons::ok, sys::Icon::none);
    }
    explorer.sheetOpInProgress = false;
}

void DragDrop::moveSheets(const std::vector<ui::TreeItem*>& dragged, bool copy) {
    auto& tree = *pane_.windows.hwndTreeSheets;
    if (pane_.excelIsEditing()) throw DropRefused{"Please finish renaming sheet and try again."};

    // Onto a workbook: before its first sheet; onto a sheet: after it.
    ui::TreeItem* target = itemDragOver;
    // A node without a parent is a workbook. One with no sheet nodes leaves target null, and
    // nothing is moved.
    bool before = !tree.parent(target);
    if (before) target = tree.firstChild(target);
    if (!target) return;
    ui::TreeItem* targetBook = tree.parent(target);

    std::vector<ui::TreeItem*> sheets;
    for (auto* item : dragged)
        if (tree.parent(item)) sheets.push_back(item);

    if (!copy) {
        // Moving every visible sheet out of a workbook would leave it with none.
        for (auto* book = tree.firstChild(nullptr); book; book = tree.nextSibling(book)) {
            // Sheets reordered inside the destination don't change how many visible sheets it has.
            if (book == targetBook) continue;
            std::vector<ui::TreeItem*> mine;
            for (auto* item : sheets)
                if (tree.parent(item) == book) mine.push_back(item);
            if (mine.empty()) continue;
            auto wb = workbookOf(addin_, tree, book);
            if (!wb) continue;
            auto all = wb->sheets();
            // Excel needs one visible sheet in each workbook. With two visible and one hidden
            // sheet, dragging both visible ones gives 2 - 2 = 0 and is refused; dragging one
            // visible and the hidden one gives 2 - 1 = 1 and passes.
            int visible = 0;
            for (int i = 1; i <= all->count(); ++i)
                if (all->item(i)->visible() == excel::visibility::visible) ++visible;
            int leaving = 0;
            for (auto* item : mine)
                if (all->item(sheetItemName(tree.text(item)))->visible() ==
                    excel::visibility::visible)
                    ++leaving;
            if (visible - leaving <= 0)
                throw DropRefused{
                    "You are trying to move all visible worksheets out of the workbook. At least "
                    "one sheet must be visible in a workbook.",
                    "Brimwork", sys::Icon::none};
        }
    }

    auto dest = workbookOf(addin_, tree, targetBook);
    if (!dest) return;
    if (dest->protectStructure())
        throw DropRefused{
            "The destination workbook structure is protected. Please unprotect and try again."};
    // A sheet node's value is passed as it is, without the 1 added for workbooks. The sheet is
    // fetched once, before any move, so later shifts in position don't change the target.
    auto targetSheet = absentOnError([&] { return dest->sheets()->item(tree.value(target)); });
    if (!targetSheet) return;
    // Stays empty when the target isn't a worksheet, for instance a chart sheet, which has no
    // cells; the row check below is then skipped.
    std::optional<std::int64_t> targetRows;
    if (auto worksheet = std::dynamic_pointer_cast<excel::Worksheet>(targetSheet))
        targetRows = worksheet->cells()->rows()->count();

    // Set only once the drop is accepted; sheetsDrop clears it, also after a throw from the loop
    // below.
    addin_.explorer().sheetOpInProgress = true;
    // After a sheet, the last goes first, so that they arrive in their tree order.
    if (!before) std::reverse(sheets.begin(), sheets.end());
    // Every sheet goes next to the same target. After T, B is placed first and then A, giving T,
    // A, B; before T, A and then B gives A, B, T.
    for (auto* item : sheets) {
        auto source = workbookOf(addin_, tree, tree.parent(item));
        if (!source) continue;
        if (source->protectStructure())
            throw DropRefused{
                "The source workbook structure is protected. Please unprotect and try again."};
        // Looked up by name, because earlier moves shift the positions while the tree isn't
        // refreshed until dragEnd.
        auto sheet = source->sheets()->item(sheetItemName(tree.text(item)));
        auto worksheet = std::dynamic_pointer_cast<excel::Worksheet>(sheet);
        if (worksheet && targetRows && worksheet->cells()->rows()->count() != *targetRows)
            throw DropRefused{
                "You cannot move between workbooks made with Excel 2007 and previous versions of "
                "Excel (because the row count differs)."};
        // Exactly one of the two is set: Excel takes a place before or after a sheet, not both,
        // and with neither it would put the sheet in a new workbook.
        std::optional<excel::SheetPtr> beforeSheet, afterSheet;
        (before ? beforeSheet : afterSheet) = targetSheet;
        if (copy)
            sheet->copy(beforeSheet, afterSheet);
        else
            sheet->move(beforeSheet, afterSheet);
    }
}

// Runs after refused drops too, so the trees are brought back in line with the workbooks whatever
// was done. Favorites are written out here because favoritesDrop changes only the tree.
void DragDrop::dragEnd() {
    auto& windows = pane_.windows;
    auto* tree = windows.curTree;
    addin_.windows().releaseCapture();
    if (tree) pane_.resetSelectionToCaret(*tree);
    if (tree == windows.hwndTreeFavs) addin_.favorites().writeSessionFiles();
    isDragging = false;
    dragStartPoint = {};
    itemDragOver = nullptr;
    dropMode = 0;
    auto& explorer = addin_.explorer();
    explorer.updateSheets();
    explorer.updateSheetLabels(false);
    windows.hwndTreeSheets->invalidate();
    pane_.paneLayout();
    if (tree) tree->setDropHighlight(nullptr);
}

}  // namespace vellumax
