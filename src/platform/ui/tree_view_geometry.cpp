// Geometry, scrolling, hit tests and the user input a host feeds into a tree.
#include <algorithm>

#include "platform/ui/detail/tree_view_impl.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace ui {
namespace {

// Space left and right of the label text inside its rectangle.
constexpr int labelPadding = 2;
// Gap between the icon and the label.
constexpr int iconGap = 3;

}  // namespace

// The height is kept at 1 or more because pageRows and hitTest divide by it. Lower rows make the
// page larger and the highest scroll position smaller, so the position is clamped again.
void TreeView::setItemHeight(int height) {
    itemHeight_ = std::max(1, height);
    clampScroll();
    invalidate();
}

void TreeView::setIndent(int indent) {
    indent_ = std::max(0, indent);
    invalidate();
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6, though paint also draws
// the partly shown seventh. The minimum of 1 keeps paging and scrolling moving in a very low
// window.
int TreeView::pageRows() const { return std::max(1, clientRect().height() / itemHeight_); }

// The highest position that still fills the page: 20 visible rows and a page of 6 give 14. The
// comparison comes first because the unsigned subtraction would wrap when everything fits.
std::size_t TreeView::maxScrollPos() const {
    const std::size_t total = visibleCount();
    const auto page = static_cast<std::size_t>(pageRows());
    return total > page ? total - page : 0;
}

void TreeView::setScrollPos(std::size_t row) {
    const std::size_t pos = (style() & tvsNoScroll) ? 0 : std::min(row, maxScrollPos());
    if (pos == scrollPos_) return;
    scrollPos_ = pos;
    invalidate();
}

// Passing the current position back in is enough, since setScrollPos does the limiting and
// repaints only on a change.
void TreeView::clampScroll() {
    if (scrollPos_ > maxScrollPos() || (style() & tvsNoScroll)) setScrollPos(scrollPos_);
}

void TreeView::setHScrollPos(int pixels) {
    pixels = (style() & tvsNoScroll) ? 0 : std::max(0, pixels);
    if (pixels == hScroll_) return;
    hScroll_ = pixels;
    invalidate();
}

// Scrolls by the least amount that shows the whole row. With a page of 6 at position 0, row 8
// gives 8 - 6 + 1 = 3, so rows 3 to 8 show and the item is the last of them. An item without a
// visible row changes nothing.
void TreeView::scrollIntoView(TreeItem* item) {
    const std::optional<std::size_t> row = rowOf(item);
    if (!row) return;
    const auto page = static_cast<std::size_t>(pageRows());
    if (*row < scrollPos_)
        setScrollPos(*row);
    else if (*row >= scrollPos_ + page)
        setScrollPos(*row - page + 1);
}

void TreeView::setImageList(ImageList* images) {
    images_ = images;
    invalidate();
}

// Where the icon starts, or the label when there are no images. With an indent of 19, level 2
// starts at 38, or at 57 when tvsLinesAtRoot adds a slot; horizontal scrolling can make it
// negative.
int TreeView::contentLeft(int level) const {
    const int slots = level + ((style() & tvsLinesAtRoot) ? 1 : 0);
    return indent_ * slots - hScroll_;
}

// Index 0 stands for the tree's current font, so such labels follow setFont; index n refers to
// entry n - 1 of labelFonts_.
const FontDesc& TreeView::labelFontOf(const TreeItem* item) const {
    return item->labelFont == 0 ? font() : labelFonts_[item->labelFont - 1u];
}

std::uint8_t TreeView::labelFontIndex(const FontDesc& labelFont) {
    if (labelFont == font()) return 0;
    for (std::size_t i = 0; i < labelFonts_.size(); ++i)
        if (labelFonts_[i] == labelFont) return static_cast<std::uint8_t>(i + 1);
    // A handful of fonts in practice; beyond the index's range labels keep the tree's font.
    if (labelFonts_.size() >= 255) return 0;
    // New fonts go at the end, so the indexes already stored in items keep their meaning.
    labelFonts_.push_back(labelFont);
    return static_cast<std::uint8_t>(labelFonts_.size());
}

// The caller supplies level and row, which paint and hitTest already know, so neither is looked up
// again. The measured width grows by the padding on both sides: a text 40 wide gets a rectangle of
// 44.
Rect TreeView::labelRect(TreeItem* item, int level, std::size_t row) const {
    int left = contentLeft(level);
    if (images_) left += images_->width() + iconGap;
    const int top = static_cast<int>(row - scrollPos_) * itemHeight_;
    const int width = system().measureText(labelFontOf(item), item->text).cx + 2 * labelPadding;
    return {left, top, left + width, top + itemHeight_};
}

std::optional<Rect> TreeView::itemRect(TreeItem* item, bool textOnly) const {
    const std::optional<std::size_t> row = rowOf(checked(item));
    if (!row) return std::nullopt;
    if (textOnly) return labelRect(item, level(item), *row);
    // Both values are cast before subtracting, so that a row above the view gets a negative top:
    // row 2 at scroll position 5 with rows of 16 gives -48.
    const int top = (static_cast<int>(*row) - static_cast<int>(scrollPos_)) * itemHeight_;
    return Rect{0, top, clientRect().width(), top + itemHeight_};
}

// The button fills the indent slot directly left of the content. A level 0 item has that slot only
// with tvsLinesAtRoot, hence the second early return.
std::optional<Rect> TreeView::buttonRect(TreeItem* item) const {
    if (!(style() & tvsHasButtons) || !hasChildren(item)) return std::nullopt;
    const int lvl = level(item);
    if (lvl == 0 && !(style() & tvsLinesAtRoot)) return std::nullopt;
    const std::optional<std::size_t> row = rowOf(item);
    if (!row) return std::nullopt;
    const int right = contentLeft(lvl);
    const int top = (static_cast<int>(*row) - static_cast<int>(scrollPos_)) * itemHeight_;
    return Rect{right - indent_, top, right, top + itemHeight_};
}

TreeView::HitTest TreeView::hitTest(Point pt) const {
    if (!clientRect().contains(pt)) return {};
    // The point lies inside the client area here, so y is not negative and the cast holds. With
    // position 5 and rows of 16, y = 40 gives row 7.
    const std::size_t row = scrollPos_ + static_cast<std::size_t>(pt.y / itemHeight_);
    TreeItem* item = visibleAt(row);
    if (!item) return {};
    const int lvl = level(item);
    const Rect label = labelRect(item, lvl, row);
    const int iconLeft = contentLeft(lvl);
    // The tests run from the label outwards and their order matters: once the label and the space
    // right of it are ruled out, a point at or beyond iconLeft must be on the icon or in the gap
    // after it.
    if (pt.x >= label.left && pt.x < label.right) return {item, HitTest::onLabel};
    if (pt.x >= label.right) return {item, HitTest::onRight};
    if (images_ && pt.x >= iconLeft) return {item, HitTest::onIcon};
    if (std::optional<Rect> button = buttonRect(item); button && button->contains(pt))
        return {item, HitTest::onButton};
    return {item, HitTest::onIndent};
}

// Input.

void TreeView::clickButton(TreeItem* item) {
    // Going through mouseDown gives the owner its click notification first, and with it the chance
    // to cancel the toggle. An item without a button is toggled directly.
    if (std::optional<Rect> button = buttonRect(item)) {
        mouseDown({(button->left + button->right) / 2, (button->top + button->bottom) / 2});
        return;
    }
    expand(item, ExpandAction::toggle);
}

void TreeView::mouseDown(Point pt, unsigned keys) {
    HitTest hit = hitTest(pt);
    // The owner's handler may delete the item during notify. The watch covers that, which is why
    // hit.item is tested after the notification and not before.
    Impl::Watch watchItem(*impl_, hit.item);
    Notify n;
    n.code = NotifyCode::click;
    n.newItem = hit.item;
    n.newItemValue = hit.item ? hit.item->value : 0;
    n.pt = pt;
    n.keys = keys;
    if (notify(n) != 0 || !hit.item) return;
    switch (hit.where) {
        case HitTest::onButton:
            expand(hit.item, ExpandAction::toggle);
            break;
        case HitTest::onLabel:
        case HitTest::onIcon:
        case HitTest::onStateIcon:
            // A click on the item that is already the caret selects nothing again.
            if (hit.item != caret_) selectCaret(hit.item, SelAction::byMouse);
            break;
        default:
            break;
    }
}

void TreeView::doubleClick(Point pt) {
    HitTest hit = hitTest(pt);
    Impl::Watch watchItem(*impl_, hit.item);
    Notify n;
    n.code = NotifyCode::doubleClick;
    n.newItem = hit.item;
    n.newItemValue = hit.item ? hit.item->value : 0;
    n.pt = pt;
    if (notify(n) != 0 || !hit.item) return;
    if (hit.where == HitTest::onLabel || hit.where == HitTest::onIcon)
        expand(hit.item, ExpandAction::toggle);
}

void TreeView::rightClick(Point pt) {
    HitTest hit = hitTest(pt);
    TreeItem* previous = dropHighlight_;
    // The handler may also delete the item highlighted before, so that one is watched until it is
    // restored.
    Impl::Watch watchPrevious(*impl_, previous);
    if (hit.item) setDropHighlight(hit.item);
    Notify n;
    n.code = NotifyCode::rightClick;
    n.newItem = hit.item;
    n.newItemValue = hit.item ? hit.item->value : 0;
    n.pt = pt;
    notify(n);
    // hit.item only tells whether the highlight was changed; it is not dereferenced after notify
    // and so needs no watch.
    if (hit.item) setDropHighlight(previous);
}

void TreeView::mouseMove(Point pt) {
    TreeItem* hot = nullptr;
    // Without tvsTrackSelect the hot item stays null, so the first move after the style is removed
    // also clears an old one.
    if (style() & tvsTrackSelect) {
        HitTest hit = hitTest(pt);
        if (hit.where == HitTest::onLabel || hit.where == HitTest::onIcon) hot = hit.item;
    }
    if (hot == hot_) return;
    hot_ = hot;
    invalidate();
}

void TreeView::mouseLeave() {
    if (!hot_) return;
    hot_ = nullptr;
    invalidate();
}

void TreeView::keyDown(TreeKey key) {
    TreeItem* caret = caret_;
    const auto select = [&](TreeItem* target) {
        if (target) selectCaret(target, SelAction::byKeyboard);
    };
    // Without a caret, a navigation key only picks a starting item and does not move further.
    if (!caret) {
        if (key != TreeKey::add && key != TreeKey::subtract)
            select(firstVisible() ? firstVisible() : root());
        return;
    }
    // One row less than a page, so that a row stays in common: a page of 6 moves from row 10 to 5
    // or 15.
    const std::size_t page = static_cast<std::size_t>(std::max(1, pageRows() - 1));
    switch (key) {
        case TreeKey::up:
            select(prevVisible(caret));
            break;
        case TreeKey::down:
            select(nextVisible(caret));
            break;
        case TreeKey::home:
            select(root());
            break;
        case TreeKey::end:
            select(lastVisible());
            break;
        case TreeKey::pageUp: {
            const std::size_t row = rowOf(caret).value_or(0);
            select(visibleAt(row > page ? row - page : 0));
            break;
        }
        case TreeKey::pageDown: {
            const std::size_t row = rowOf(caret).value_or(0);
            // Paging stops at the last visible row: of 12 rows, a step of 5 from row 9 ends at 11.
            const std::size_t last = visibleCount() - 1;
            select(visibleAt(std::min(row + page, last)));
            break;
        }
        // The first press collapses an open item, the next goes to its parent; at the top level
        // select ignores the null parent.
        case TreeKey::left:
            if (caret->expanded && caret->first)
                expand(caret, ExpandAction::collapse);
            else
                select(parent(caret));
            break;
        case TreeKey::right:
            if (!caret->first) break;
            if (!caret->expanded)
                expand(caret, ExpandAction::expand);
            else
                select(caret->first);
            break;
        case TreeKey::add:
            expand(caret, ExpandAction::expand);
            break;
        case TreeKey::subtract:
            expand(caret, ExpandAction::collapse);
            break;
    }
}

void TreeView::focusChanged(bool gained) {
    // Repaints on loss as well as gain, since drawnSelected depends on the focus unless
    // tvsShowSelAlways is set.
    invalidate();
    if (!gained) return;
    Notify n;
    n.code = NotifyCode::setFocus;
    notify(n);
}

}  // namespace ui
