#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

class Canvas;
class ImageList;
class TreeItem;  // opaque; defined in detail/tree_item.h

// Tree view styles (our own values).
inline constexpr std::uint32_t tvsHasButtons = 1u << 0;
inline constexpr std::uint32_t tvsHasLines = 1u << 1;
inline constexpr std::uint32_t tvsLinesAtRoot = 1u << 2;
inline constexpr std::uint32_t tvsDisableDragDrop = 1u << 3;
inline constexpr std::uint32_t tvsShowSelAlways = 1u << 4;
inline constexpr std::uint32_t tvsNoTooltips = 1u << 5;
inline constexpr std::uint32_t tvsTrackSelect = 1u << 6;
inline constexpr std::uint32_t tvsNoScroll = 1u << 7;

// Keys a tree handles itself (arrow navigation and expansion).
enum class TreeKey { up, down, left, right, home, end, pageUp, pageDown, add, subtract };

// The tree view control. Items are handles (TreeItem*) owned by the tree and
// valid until deleted; a null item means "none" everywhere (as an argument
// of a getter it gives the neutral answer). Notifications go synchronously to
// the parent window, in the platform's order.
class TreeView : public Window {
public:
    struct InsertPos {
        enum class Kind { first, last, sorted, after };
        Kind kind = Kind::last;
        TreeItem* item = nullptr;

        static InsertPos first() { return {Kind::first, nullptr}; }
        static InsertPos last() { return {Kind::last, nullptr}; }
        // Binary search among the siblings with compareNoCase; after equal texts.
        static InsertPos sorted() { return {Kind::sorted, nullptr}; }
        // After a sibling; an item that is not a child of the parent inserts last.
        static InsertPos after(TreeItem* sibling) { return {Kind::after, sibling}; }
    };

    struct HitTest {
        enum Where { nowhere, onButton, onIcon, onLabel, onStateIcon, onIndent, onRight };
        TreeItem* item = nullptr;
        Where where = nowhere;
    };

    // Forward walk over visible items in display order.
    class VisibleRange {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = TreeItem*;
            using difference_type = std::ptrdiff_t;
            using pointer = TreeItem* const*;
            using reference = TreeItem* const&;

            iterator() = default;
            reference operator*() const { return item_; }
            iterator& operator++();
            iterator operator++(int) {
                iterator old = *this;
                ++*this;
                return old;
            }
            friend bool operator==(const iterator& a, const iterator& b) {
                return a.item_ == b.item_;
            }

        private:
            friend class VisibleRange;
            iterator(const TreeView* tree, TreeItem* item, std::size_t left)
                : tree_(tree), item_(item), left_(left) {}
            const TreeView* tree_ = nullptr;
            TreeItem* item_ = nullptr;
            std::size_t left_ = 0;
        };
        iterator begin() const { return {tree_, first_, rows_}; }
        iterator end() const { return {}; }

    private:
        friend class TreeView;
        VisibleRange(const TreeView* tree, TreeItem* first, std::size_t rows)
            : tree_(tree), first_(first), rows_(rows) {}
        const TreeView* tree_;
        TreeItem* first_;
        std::size_t rows_;
    };

    TreeView(CreateKey key, WindowSystem& system, int id, Window* parent, Rect r,
             std::uint32_t style);
    ~TreeView() override;

    // Items.
    // A null parent inserts at the root level; returns null when `parent` is
    // not an item of this tree.
    TreeItem* insertItem(TreeItem* parent, InsertPos where, std::string text,
                         std::int32_t value = 0, int image = 0, int selectedImage = 0);
    // Deletes the item with its subtree, without notifications for the subtree.
    // When the caret is in it, the caret moves to the item's next sibling, else
    // its parent, else its previous sibling (selection changing and changed,
    // action unknown, old item null: the old caret is already gone).
    void deleteItem(TreeItem* item);
    void deleteAllItems();

    // Navigation.
    TreeItem* root() const;                      // the first root item
    TreeItem* firstChild(TreeItem* item) const;  // item null = the root level
    TreeItem* lastChild(TreeItem* item) const;
    TreeItem* nextSibling(TreeItem* item) const;
    TreeItem* prevSibling(TreeItem* item) const;
    TreeItem* parent(TreeItem* item) const;  // null for a root item
    using Window::parent;
    // The child at a position among its siblings, O(log n); null beyond the end.
    TreeItem* childAt(TreeItem* parent, std::size_t index) const;
    // The position of an item among its siblings, O(log n).
    std::size_t indexOf(TreeItem* item) const;
    // Depth, 0 for a root item.
    int level(TreeItem* item) const;
    // Visible walk: an item is visible when every ancestor is expanded.
    TreeItem* nextVisible(TreeItem* item) const;
    TreeItem* prevVisible(TreeItem* item) const;
    TreeItem* firstVisible() const;              // the top row of the scrolled view
    TreeItem* lastVisible() const;               // the last item of the whole visible walk
    bool isVisibleInWalk(TreeItem* item) const;  // every ancestor expanded
    // The whole walk, or rowCount rows from row firstRow: O(rows walked).
    VisibleRange visibleItems() const;
    VisibleRange visibleItems(std::size_t firstRow, std::size_t rowCount) const;
    // Rows in the whole visible walk, O(1).
    std::size_t visibleCount() const;
    // The item at a row of the visible walk, O(depth × log n); null beyond the end.
    TreeItem* visibleAt(std::size_t row) const;
    // The row of an item in the visible walk; nullopt when an ancestor is collapsed.
    std::optional<std::size_t> rowOf(TreeItem* item) const;

    TreeItem* caret() const { return caret_; }
    TreeItem* dropHighlight() const { return dropHighlight_; }
    void setDropHighlight(TreeItem* item);
    // The item under the mouse (track select), set by mouseMove.
    TreeItem* hotItem() const { return hot_; }

    int childCount(TreeItem* item) const;  // item null = the root level
    bool hasChildren(TreeItem* item) const;
    std::size_t count() const { return count_; }
    // True when the handle is a live item of this tree: a hash lookup, cheap enough for every
    // handler that holds an item across a call.
    bool contains(const TreeItem* item) const;

    // Item data (the window's own text stays reachable as text() and setText(std::string)).
    using Window::setText;
    using Window::text;
    const std::string& text(TreeItem* item) const;
    void setText(TreeItem* item, std::string text);
    std::int32_t value(TreeItem* item) const;
    void setValue(TreeItem* item, std::int32_t value);
    int image(TreeItem* item) const;
    void setImage(TreeItem* item, int image);
    int selectedImage(TreeItem* item) const;
    void setSelectedImage(TreeItem* item, int image);
    bool isExpanded(TreeItem* item) const;
    // The state bit only, no notification.
    bool isSelected(TreeItem* item) const;
    void setSelected(TreeItem* item, bool selected);
    bool isDropHighlighted(TreeItem* item) const;

    // Caret selection: treeSelChanging (a nonzero answer vetoes: returns
    // false) → the old caret loses the selected state → the new caret gets it →
    // its collapsed ancestors are expanded, nearest first (with notifications)
    // and it is scrolled into view → treeSelChanged. Selecting the caret
    // again only scrolls it into view; null clears the caret.
    bool selectCaret(TreeItem* item, SelAction action = SelAction::unknown);
    // treeItemExpanding (action resolved from toggle; a nonzero answer cancels)
    // → the state changes → treeItemExpanded. No effect and no notification
    // when the item has no children or already is in the asked state. A nested
    // expansion of the same item while its expanding notification is handled
    // changes the state without notifying. Collapsing an ancestor of the caret
    // then makes the collapsed item the caret (action unknown). Returns true
    // when the state changed.
    bool expand(TreeItem* item, ExpandAction action);
    // Expands the collapsed ancestors (with notifications) and scrolls the item into view.
    void ensureVisible(TreeItem* item);
    // Stable sort of the children by compareNoCase; null = the root level. No notification.
    void sortChildren(TreeItem* parent);

    // Geometry (client coordinates; rows from the scroll position down).
    void setItemHeight(int height);
    int itemHeight() const { return itemHeight_; }
    void setIndent(int indent);
    int indent() const { return indent_; }
    // Index of the row at the top of the view; clamped to 0 … visibleCount() - pageRows().
    std::size_t scrollPos() const { return scrollPos_; }
    void setScrollPos(std::size_t row);
    std::size_t maxScrollPos() const;
    // Whole rows that fit in the client height (at least 1).
    int pageRows() const;
    // Horizontal scroll in pixels (0 = fully left).
    int hScrollPos() const { return hScroll_; }
    void setHScrollPos(int pixels);
    // nullopt when the item is not in the visible walk. The whole row (0 to
    // client width), or with textOnly the label: left = indent × (level + 1
    // with tvsLinesAtRoot) + image width + 3 with an image list; width = text
    // width (the host's text measure, in the font the label was last drawn in) + 4;
    // top = (row - scrollPos) × itemHeight.
    std::optional<Rect> itemRect(TreeItem* item, bool textOnly) const;
    // The expand button's square (the indent slot left of the icon) for hosts
    // that draw buttons; nullopt without tvsHasButtons, children or a visible row.
    std::optional<Rect> buttonRect(TreeItem* item) const;
    HitTest hitTest(Point pt) const;

    void setImageList(ImageList* images);  // not owned
    ImageList* imageList() const { return images_; }

    // User input fed by hosts, producing the platform's notifications.
    // A click on the expand button: toggles, notifying.
    void clickButton(TreeItem* item);
    // Left button: click to the owner first (it may capture the mouse), then a
    // hit on label, icon or state icon makes the item the caret by mouse (no
    // notification when it already is); a hit on the button toggles.
    void mouseDown(Point pt, unsigned keys = 0);
    // doubleClick to the owner first (a nonzero answer skips the rest); then a
    // hit on label or icon toggles the item's expansion.
    void doubleClick(Point pt);
    // The hit item is drop-highlighted during the rightClick notification;
    // the previous drop highlight is restored afterwards.
    void rightClick(Point pt);
    // Tracks the hot item (with tvsTrackSelect); invalidates when it changes.
    void mouseMove(Point pt);
    void mouseLeave();
    // Arrow keys move the caret by keyboard; left/right collapse, expand or step.
    void keyDown(TreeKey key);

    // A paint pass through the custom-draw notifications: prePaint; then, when
    // the answer asks for item drawing, per row in view itemPrePaint, the
    // tree's own drawing unless skipped, and itemPostPaint when asked;
    // postPaint when the prePaint answer asked for it. Cost: rows in view.
    void paint(Canvas& canvas);
    // The colours of a drawn-selected item in the tree's own drawing.
    static constexpr Color selectionBackground = rgb(51, 153, 255);
    static constexpr Color selectionText = rgb(255, 255, 255);

protected:
    void focusChanged(bool gained) override;
    // A taller view may need less scrolling: the position stays in range.
    void sizeChanged() override { clampScroll(); }

private:
    struct Impl;

    Result notify(Notify n);
    bool expandInternal(TreeItem* item, ExpandAction action, bool notifyOwner);
    // Takes a watched handle: it is null afterwards when a handler deleted the item.
    void expandAncestors(TreeItem*& item);
    void scrollIntoView(TreeItem* item);
    void clampScroll();
    TreeItem* checked(TreeItem* item) const;
    bool isAncestorOrSelf(const TreeItem* ancestor, const TreeItem* item) const;
    void drawItemDefault(Canvas& canvas, TreeItem* item, const Rect& textRect, bool selected,
                         bool newFont);
    bool drawnSelected(const TreeItem* item) const;
    // Left edge of the icon (or of the label without an image list) for an item at a level.
    int contentLeft(int level) const;
    Rect labelRect(TreeItem* item, int level, std::size_t row) const;

    std::unique_ptr<Impl> impl_;
    TreeItem* caret_ = nullptr;
    TreeItem* dropHighlight_ = nullptr;
    TreeItem* hot_ = nullptr;
    std::size_t count_ = 0;
    int itemHeight_ = 16;
    int indent_ = 19;
    // The fonts custom drawing selected for labels; labelFont indexes them.
    const FontDesc& labelFontOf(const TreeItem* item) const;
    std::uint8_t labelFontIndex(const FontDesc& font);
    std::vector<FontDesc> labelFonts_;

    std::size_t scrollPos_ = 0;
    int hScroll_ = 0;
    ImageList* images_ = nullptr;
};

}  // namespace ui
