#pragma once

#include <optional>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {
class Canvas;
class TreeView;
class TreeItem;
}  // namespace ui

namespace vellumax {

class Addin;
class Pane;

// Dragging the selected items of the Sheets and Favorites trees: a press on
// an item becomes a drag once the mouse moves far enough from it; the pane
// then shows where the items would go, scrolls near the tree's edges and, at
// the release, moves or copies sheets between workbooks or favorites between
// groups.
class DragDrop {
public:
    // The cursors a drag shows.
    static constexpr int moveCursor = 24329;
    static constexpr int copyCursor = 24328;
    static constexpr int noDropCursor = 24378;
    // The insertion marker between two items: a 25 × 11 bitmap with white transparent.
    static constexpr int markerBitmap = 24376;

    DragDrop(Pane& pane, Addin& addin) : pane_(pane), addin_(addin) {}

    // Forgets the press and ends any drag without a drop.
    void clear();
    // A mouse move, in the current tree's coordinates: starts the drag past the threshold.
    void follow(ui::Point inTree);
    // A mouse move while dragging: shows where the items would go and with which cursor.
    void feedback(ui::Point inTree);
    // Timer duty: scrolls the tree while the cursor is near its top or bottom edge.
    void autoScroll();
    // The button came up while dragging.
    void drop();
    // The tree draws the insertion marker after its items while one is shown.
    bool showsMarkerIn(const ui::TreeView& tree) const;
    void drawMarker(ui::Canvas& canvas) const;

    bool isDragging = false;
    // Where the button went down on a draggable item; (0, 0) when there is no press.
    ui::Point dragStartPoint;
    ui::TreeItem* itemDragOver = nullptr;
    // 0 no drop possible, 1 insert after the item (marker), 2 drop onto the item (highlight).
    int dropMode = 0;
    int curCursor = 0;
    // The Favorites band is highlighted while favorites are dragged over it.
    bool favoritesBandHighlighted = false;

private:
    // Takes the selected state from the items that cannot be dragged.
    void start();
    // The drop mode, marker and highlights for the item under the cursor.
    void showTarget(ui::TreeView& tree, ui::TreeItem* item);
    void eraseMarker();
    void setBandHighlight(bool on);
    void setCursorByControlKey();
    // The selected items of the current tree in display order.
    std::vector<ui::TreeItem*> selectedItems() const;
    void favoritesDrop(const std::vector<ui::TreeItem*>& dragged, bool copy);
    void sheetsDrop(const std::vector<ui::TreeItem*>& dragged, bool copy);
    void moveSheets(const std::vector<ui::TreeItem*>& dragged, bool copy);
    // After every drop and refusal: the trees show the workbooks as they now are.
    void dragEnd();

    Pane& pane_;
    Addin& addin_;
    // The text rectangle of the item the marker was last drawn below, to erase it.
    std::optional<ui::Rect> markerRect_;
    std::optional<ui::Point> marker_;
    // Auto-scroll works on every second tick.
    bool scrollTick_ = false;
};

}  // namespace vellumax
