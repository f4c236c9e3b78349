/*
 * Keeps a tree of linked items under a hidden sentinel, and holds the caret, highlights and scroll
 * position consistent as items come and go. Links are edited through the detail helpers, whose row
 * counts let visibleAt and rowOf work without walking the whole tree. selectCaret and
 * expandInternal notify the parent in the middle of their work, and a handler may delete or select
 * items there. They therefore hold their handles in Impl::Watch, which deleteItem sets to null,
 * and test them again after each notification.
 */
#include "platform/ui/tree_view.h"

#include <algorithm>

#include "platform/ui/detail/tree_view_impl.h"
#include "platform/ui/text_compare.h"
#include "platform/ui/window_system.h"

namespace ui {
namespace {

const std::string emptyText;

}  // namespace

// The count is used up first, so a range of n rows ends after n items even when more follow; the
// null item equals end(). The current item must still be live when the iterator advances, because
// nextVisible reads it.
TreeView::VisibleRange::iterator& TreeView::VisibleRange::iterator::operator++() {
    item_ = --left_ > 0 ? tree_->nextVisible(item_) : nullptr;
    return *this;
}

TreeView::TreeView(CreateKey key, WindowSystem& system, int id, Window* parent, Rect r,
                   std::uint32_t style)
    : Window(key, system, id, "TreeView", "", parent, r, style, 0),
      impl_(std::make_unique<Impl>()) {
    // The sentinel is the parent of the root items, so linking and searching need no special case
    // for the root level. It stays expanded so that root items count as visible, and walks up the
    // parents stop at it.
    impl_->sentinel.owner = this;
    impl_->sentinel.expanded = true;
    impl_->sentinel.rows = 1;
}

TreeView::~TreeView() {
    impl_->watches.clear();
    impl_->watchedLists.clear();
    // An explicit stack keeps a deep tree from using call stack for each level. Children are
    // pushed before their parent is deleted, since the links are read from it.
    std::vector<TreeItem*> stack;
    for (TreeItem* c = impl_->sentinel.first; c; c = c->next) stack.push_back(c);
    while (!stack.empty()) {
        TreeItem* item = stack.back();
        stack.pop_back();
        for (TreeItem* c = item->first; c; c = c->next) stack.push_back(c);
        delete item;
    }
}

// Filters out null and the items of another tree. It reads the item's owner, so the handle must
// still be live; contains() only looks the pointer up and suits a handle that may be gone.
TreeItem* TreeView::checked(TreeItem* item) const {
    return item && item->owner == this ? item : nullptr;
}

bool TreeView::isAncestorOrSelf(const TreeItem* ancestor, const TreeItem* item) const {
    for (const TreeItem* x = item; x; x = x->parent)
        if (x == ancestor) return true;
    return false;
}

Result TreeView::notify(Notify n) {
    n.from = this;
    return notifyParent(n);
}

// Items.

TreeItem* TreeView::insertItem(TreeItem* parent, InsertPos where, std::string text,
                               std::int32_t value, int image, int selectedImage) {
    TreeItem* p = parent ? checked(parent) : &impl_->sentinel;
    if (!p) return nullptr;
    auto* item = new TreeItem;
    impl_->live.insert(item);
    item->text = std::move(text);
    item->value = value;
    item->image = image;
    item->selectedImage = selectedImage;
    item->owner = this;
    item->priority = impl_->nextPriority();

    TreeItem* pred = nullptr;
    switch (where.kind) {
        case InsertPos::Kind::first:
            break;
        case InsertPos::Kind::last:
            pred = p->last;
            break;
        case InsertPos::Kind::sorted:
            // The binary search relies on the siblings already being in compareNoCase order.
            pred = detail::sortedPredecessor(p, item->text);
            break;
        case InsertPos::Kind::after:
            pred = where.item && where.item->owner == this && where.item->parent == p ? where.item
                                                                                      : p->last;
            break;
    }
    detail::linkChild(p, item, pred);
    ++count_;
    invalidate();
    return item;
}

void TreeView::deleteItem(TreeItem* item) {
    item = checked(item);
    if (!item || item == &impl_->sentinel) return;

    TreeItem* newCaret = nullptr;
    const bool caretInside = caret_ && isAncestorOrSelf(item, caret_);
    // The successor is chosen while the item is still linked. With roots A, B and C, deleting B
    // picks C and deleting C picks B; a last child picks its parent even when it has a previous
    // sibling.
    if (caretInside) {
        newCaret = item->next                         ? item->next
                   : item->parent != &impl_->sentinel ? item->parent
                                                      : item->prev;
        caret_ = nullptr;
    }
    if (dropHighlight_ && isAncestorOrSelf(item, dropHighlight_)) dropHighlight_ = nullptr;
    if (hot_ && isAncestorOrSelf(item, hot_)) hot_ = nullptr;
    // The watches point at handle variables of calls still in progress, such as a selectCaret
    // whose handler is deleting items. Null is how those calls learn that their item is gone.
    for (TreeItem** w : impl_->watches)
        if (*w && isAncestorOrSelf(item, *w)) *w = nullptr;
    for (std::vector<TreeItem*>* list : impl_->watchedLists)
        for (TreeItem*& w : *list)
            if (w && isAncestorOrSelf(item, w)) w = nullptr;
    // Entries are nulled rather than removed because expandInternal pops exactly one entry for its
    // own push.
    for (TreeItem*& e : impl_->expanding)
        if (e && isAncestorOrSelf(item, e)) e = nullptr;

    detail::unlinkChild(item);
    std::vector<TreeItem*> stack{item};
    while (!stack.empty()) {
        TreeItem* doomed = stack.back();
        stack.pop_back();
        for (TreeItem* c = doomed->first; c; c = c->next) stack.push_back(c);
        impl_->live.erase(doomed);
        delete doomed;
        --count_;
    }
    clampScroll();
    invalidate();
    // This comes last because it runs handlers: the links, count_ and the scroll position are
    // settled by now, and the deleted item is not touched again.
    if (caretInside && newCaret) selectCaret(newCaret, SelAction::unknown);
}

void TreeView::deleteAllItems() {
    while (TreeItem* item = impl_->sentinel.last) {
        // Clearing the caret first makes deleteItem find none in the subtree, so emptying the tree
        // sends no selection notifications.
        if (caret_ && isAncestorOrSelf(item, caret_)) caret_ = nullptr;
        deleteItem(item);
    }
    caret_ = dropHighlight_ = hot_ = nullptr;
    scrollPos_ = 0;
    invalidate();
}

// Navigation.

TreeItem* TreeView::root() const { return impl_->sentinel.first; }

TreeItem* TreeView::firstChild(TreeItem* item) const {
    if (!item) return impl_->sentinel.first;
    item = checked(item);
    return item ? item->first : nullptr;
}

TreeItem* TreeView::lastChild(TreeItem* item) const {
    if (!item) return impl_->sentinel.last;
    item = checked(item);
    return item ? item->last : nullptr;
}

TreeItem* TreeView::nextSibling(TreeItem* item) const {
    return checked(item) ? item->next : nullptr;
}

TreeItem* TreeView::prevSibling(TreeItem* item) const {
    return checked(item) ? item->prev : nullptr;
}

TreeItem* TreeView::parent(TreeItem* item) const {
    return checked(item) && item->parent != &impl_->sentinel ? item->parent : nullptr;
}

TreeItem* TreeView::childAt(TreeItem* parent, std::size_t index) const {
    const TreeItem* p = parent ? checked(parent) : &impl_->sentinel;
    return p ? detail::childAt(p, index) : nullptr;
}

// An item that is null or of another tree gives 0, the same answer as a first child.
std::size_t TreeView::indexOf(TreeItem* item) const {
    return checked(item) ? detail::indexOf(item) : 0;
}

int TreeView::level(TreeItem* item) const {
    if (!checked(item)) return 0;
    int depth = 0;
    for (const TreeItem* x = item->parent; x != &impl_->sentinel; x = x->parent) ++depth;
    return depth;
}

// With root A expanded over a single child A1 and followed by root B, A gives A1, and A1 climbs to
// A and gives B. The item's own ancestors are not tested, so the walk has to start from a visible
// item.
TreeItem* TreeView::nextVisible(TreeItem* item) const {
    if (!checked(item)) return nullptr;
    if (item->expanded && item->first) return item->first;
    for (const TreeItem* x = item; x && x != &impl_->sentinel; x = x->parent)
        if (x->next) return x->next;
    return nullptr;
}

TreeItem* TreeView::prevVisible(TreeItem* item) const {
    if (!checked(item)) return nullptr;
    // The row above is the deepest last open descendant of the previous sibling, and the sibling
    // itself only when it is collapsed or has no children.
    if (TreeItem* x = item->prev) {
        while (x->expanded && x->last) x = x->last;
        return x;
    }
    return item->parent != &impl_->sentinel ? item->parent : nullptr;
}

TreeItem* TreeView::firstVisible() const { return visibleAt(scrollPos_); }

TreeItem* TreeView::lastVisible() const {
    TreeItem* x = impl_->sentinel.last;
    while (x && x->expanded && x->last) x = x->last;
    return x;
}

bool TreeView::isVisibleInWalk(TreeItem* item) const {
    if (!checked(item)) return false;
    for (const TreeItem* x = item->parent; x != &impl_->sentinel; x = x->parent)
        if (!x->expanded) return false;
    return true;
}

TreeView::VisibleRange TreeView::visibleItems() const { return visibleItems(0, visibleCount()); }

// rowCount may exceed the rows left: the walk then ends when nextVisible returns null.
TreeView::VisibleRange TreeView::visibleItems(std::size_t firstRow, std::size_t rowCount) const {
    TreeItem* first = rowCount > 0 ? visibleAt(firstRow) : nullptr;
    return VisibleRange(this, first, first ? rowCount : 0);
}

std::size_t TreeView::visibleCount() const { return impl_->sentinel.childRows(); }

TreeItem* TreeView::visibleAt(std::size_t row) const {
    return detail::rowBelow(&impl_->sentinel, row);
}

std::optional<std::size_t> TreeView::rowOf(TreeItem* item) const {
    if (!isVisibleInWalk(item)) return std::nullopt;
    std::size_t row = 0;
    // Each level adds the rows of the earlier siblings, plus one for the parent's own row. With
    // root A at row 0 and children B and C, C gets 1 for B and 1 for A, which is row 2.
    for (const TreeItem* x = item; x != &impl_->sentinel; x = x->parent) {
        row += detail::rowsBefore(x);
        if (x->parent != &impl_->sentinel) row += 1;
    }
    return row;
}

void TreeView::setDropHighlight(TreeItem* item) {
    item = checked(item);
    if (item == dropHighlight_) return;
    // The pointer and the item's flag change together, so at most one item carries the highlight
    // flag.
    if (dropHighlight_) dropHighlight_->dropHighlighted = false;
    dropHighlight_ = item;
    if (item) item->dropHighlighted = true;
    invalidate();
}

int TreeView::childCount(TreeItem* item) const {
    const TreeItem* p = item ? checked(item) : &impl_->sentinel;
    return p ? static_cast<int>(p->childCount()) : 0;
}

bool TreeView::hasChildren(TreeItem* item) const { return checked(item) && item->first; }

bool TreeView::contains(const TreeItem* item) const { return item && impl_->live.count(item) != 0; }

// Item data.

const std::string& TreeView::text(TreeItem* item) const {
    return checked(item) ? item->text : emptyText;
}

// The item keeps its place among its siblings. Where InsertPos::sorted is used, sortChildren has
// to restore the order after a rename.
void TreeView::setText(TreeItem* item, std::string text) {
    if (!checked(item)) return;
    item->text = std::move(text);
    invalidate();
}

std::int32_t TreeView::value(TreeItem* item) const { return checked(item) ? item->value : 0; }

void TreeView::setValue(TreeItem* item, std::int32_t value) {
    if (checked(item)) item->value = value;
}

int TreeView::image(TreeItem* item) const { return checked(item) ? item->image : 0; }

void TreeView::setImage(TreeItem* item, int image) {
    if (!checked(item)) return;
    item->image = image;
    invalidate();
}

int TreeView::selectedImage(TreeItem* item) const {
    return checked(item) ? item->selectedImage : 0;
}

void TreeView::setSelectedImage(TreeItem* item, int image) {
    if (!checked(item)) return;
    item->selectedImage = image;
    invalidate();
}

bool TreeView::isExpanded(TreeItem* item) const { return checked(item) && item->expanded; }

bool TreeView::isSelected(TreeItem* item) const { return checked(item) && item->selected; }

void TreeView::setSelected(TreeItem* item, bool selected) {
    if (!checked(item) || item->selected == selected) return;
    item->selected = selected;
    invalidate();
}

bool TreeView::isDropHighlighted(TreeItem* item) const {
    return checked(item) && item->dropHighlighted;
}

// Caret and expansion.

bool TreeView::selectCaret(TreeItem* item, SelAction action) {
    if (item && !checked(item)) return false;
    if (item == caret_) {
        if (item) ensureVisible(item);
        return true;
    }
    // Remembers that an item was asked for. The watch can null item during the notification, and a
    // deleted item would otherwise look like a request to clear the caret.
    const bool wanted = item != nullptr;
    TreeItem* old = caret_;
    Impl::Watch watchItem(*impl_, item);
    Impl::Watch watchOld(*impl_, old);
    Notify changing;
    changing.code = NotifyCode::treeSelChanging;
    changing.oldItem = old;
    changing.newItem = item;
    changing.newItemValue = item ? item->value : 0;
    changing.action = action;
    if (notify(changing) != 0) return false;
    if (wanted && !item) return false;  // the handler deleted it
    if (caret_ == item) return true;    // the handler selected it itself

    old = caret_;  // a handler may have moved the caret meanwhile
    if (old) old->selected = false;
    // The caret moves before the ancestors are expanded. If an expansion handler deletes the item,
    // deleteItem then finds the caret inside and moves it on.
    caret_ = item;
    if (item) {
        item->selected = true;
        expandAncestors(item);
        if (!item) return false;  // deleted by an expansion handler, which moved the caret itself
        scrollIntoView(item);
    }
    invalidate();

    // The copy keeps the new item's value as it was before the handlers ran, while the old item is
    // the caret actually replaced, or null if it was deleted since.
    Notify changed = changing;
    changed.code = NotifyCode::treeSelChanged;
    changed.oldItem = old;
    notify(changed);
    return true;
}

bool TreeView::expand(TreeItem* item, ExpandAction action) {
    return expandInternal(checked(item), action, true);
}

bool TreeView::expandInternal(TreeItem* item, ExpandAction action, bool notifyOwner) {
    if (!item || !item->first) return false;
    const bool open =
        action == ExpandAction::expand || (action == ExpandAction::toggle && !item->expanded);
    if (open == item->expanded) return false;
    const ExpandAction resolved = open ? ExpandAction::expand : ExpandAction::collapse;
    // Read before the item is pushed onto the expanding list, where isExpanding would find it.
    const bool notifying = notifyOwner && !impl_->isExpanding(item);

    Impl::Watch watchItem(*impl_, item);
    Notify n;
    n.newItem = item;
    n.newItemValue = item->value;
    n.expandAction = resolved;
    if (notifying) {
        n.code = NotifyCode::treeItemExpanding;
        impl_->expanding.push_back(item);
        const Result veto = notify(n);
        impl_->expanding.pop_back();
        if (!item || veto != 0) return false;
    }
    // The handler may already have made this change through a nested expand. Then only the
    // treeItemExpanded notification is left to send.
    if (item->expanded != open) {
        item->expanded = open;
        // The row counts depend on the expanded flag, so they are refreshed after it changes and
        // before clampScroll needs the new number of rows.
        detail::refreshRows(item);
        clampScroll();
        invalidate();
    }
    if (notifying) {
        n.code = NotifyCode::treeItemExpanded;
        // Read again because the expanding handler may have called setValue.
        n.newItemValue = item->value;
        notify(n);
        if (!item) return true;
    }
    // A caret hidden by the collapse moves to the collapsed item.
    if (!open && !item->expanded && caret_ && caret_ != item && isAncestorOrSelf(item, caret_))
        selectCaret(item, SelAction::unknown);
    return true;
}

// The caller must be watching the handle it passes: the reference lets the loop see it become null
// when a handler deletes the item.
void TreeView::expandAncestors(TreeItem*& item) {
    // Nearest ancestor first, as the platform does; a handler that deletes an
    // ancestor deletes the item too, which ends the walk.
    TreeItem* p = item ? item->parent : nullptr;
    Impl::Watch watchParent(*impl_, p);
    while (item && p && p != &impl_->sentinel) {
        if (!p->expanded) expandInternal(p, ExpandAction::expand, true);
        if (!p) break;
        p = p->parent;
    }
}

void TreeView::ensureVisible(TreeItem* item) {
    if (!checked(item)) return;
    // Expanding the ancestors runs handlers that may delete the item, so it is tested again before
    // scrolling.
    Impl::Watch watchItem(*impl_, item);
    expandAncestors(item);
    if (item) scrollIntoView(item);
}

void TreeView::sortChildren(TreeItem* parent) {
    TreeItem* p = parent ? checked(parent) : &impl_->sentinel;
    if (!p || !p->first) return;
    std::vector<TreeItem*> order;
    order.reserve(p->childCount());
    for (TreeItem* c = p->first; c; c = c->next) order.push_back(c);
    std::stable_sort(order.begin(), order.end(), [](const TreeItem* a, const TreeItem* b) {
        return compareNoCase(a->text, b->text) < 0;
    });
    // Only the links are rewritten. The items stay where they are in memory, so handles, the caret
    // and the highlights remain valid.
    detail::relinkChildren(p, order);
    invalidate();
}

}  // namespace ui
