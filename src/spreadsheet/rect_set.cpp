/*
 * Does set arithmetic on cells held as rectangles with inclusive edges. Cutting one rectangle by
 * another is the base step: subtractFrom applies it to a list, and disjointUnion applies that to
 * keep its result free of overlaps. AreaBuilder works the other way, growing rectangles from cells
 * or runs that arrive row by row. Its areas pass from current_ to open_ to done_ as rows close,
 * and finish() must be called to collect the last ones.
 */
#include "spreadsheet/rect_set.h"

#include <algorithm>

namespace spreadsheet {

std::vector<Rect> subtract(const Rect& a, const Rect& b) {
    auto common = intersect(a, b);
    if (!common) return {a};
    // The strips above and below keep a's full width, while the side pieces span just the common
    // rows, so no two pieces overlap. Taking rows 2-3, columns 2-3 out of a 5 by 5 block leaves 5
    // + 2 + 4 + 10 = 21 cells.
    std::vector<Rect> pieces;
    if (a.top < common->top) pieces.push_back({a.top, a.left, common->top - 1, a.right});
    if (a.left < common->left)
        pieces.push_back({common->top, a.left, common->bottom, common->left - 1});
    if (common->right < a.right)
        pieces.push_back({common->top, common->right + 1, common->bottom, a.right});
    if (common->bottom < a.bottom)
        pieces.push_back({common->bottom + 1, a.left, a.bottom, a.right});
    return pieces;
}

void subtractFrom(std::vector<Rect>& rects, const Rect& b) {
    std::vector<Rect> result;
    result.reserve(rects.size());
    for (const Rect& r : rects) {
        if (!r.intersects(b)) {
            result.push_back(r);
            continue;
        }
        for (const Rect& piece : subtract(r, b)) result.push_back(piece);
    }
    rects = std::move(result);
}

std::vector<Rect> disjointUnion(const std::vector<Rect>& rects) {
    std::vector<Rect> result;
    for (const Rect& r : rects) {
        std::vector<Rect> pieces{r};
        for (const Rect& taken : result) {
            // Nothing is left of a rectangle that earlier ones cover, such as a duplicate.
            if (pieces.empty()) break;
            subtractFrom(pieces, taken);
        }
        result.insert(result.end(), pieces.begin(), pieces.end());
    }
    std::sort(result.begin(), result.end(), [](const Rect& x, const Rect& y) {
        return x.top != y.top ? x.top < y.top : x.left < y.left;
    });
    return result;
}

std::vector<Rect> mergeVertically(std::vector<Rect> rects) {
    // This order puts rectangles of the same column span next to each other from top to bottom, so
    // comparing with merged.back() is enough. Rows 1 and 2 of one span merge; row 4 starts a new
    // rectangle.
    std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
        if (a.left != b.left) return a.left < b.left;
        if (a.right != b.right) return a.right < b.right;
        return a.top < b.top;
    });
    std::vector<Rect> merged;
    for (const Rect& r : rects) {
        if (!merged.empty() && merged.back().left == r.left && merged.back().right == r.right &&
            merged.back().bottom + 1 == r.top)
            merged.back().bottom = r.bottom;
        else
            merged.push_back(r);
    }
    std::sort(merged.begin(), merged.end(), [](const Rect& a, const Rect& b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    return merged;
}

std::vector<Rect> clip(const std::vector<Rect>& rects, const Rect& scope) {
    std::vector<Rect> result;
    for (const Rect& r : rects)
        if (auto common = intersect(r, scope)) result.push_back(*common);
    return result;
}

std::int64_t cellCount(const std::vector<Rect>& rects) {
    std::int64_t total = 0;
    for (const Rect& r : rects) total += r.cellCount();
    return total;
}

bool containsCell(const std::vector<Rect>& rects, int row, int column) {
    for (const Rect& r : rects)
        if (r.contains(row, column)) return true;
    return false;
}

Rect bounds(const std::vector<Rect>& rects) {
    // Starting from a real rectangle matters: a zero one would pull top and left down to 0.
    Rect b = rects.front();
    for (const Rect& r : rects) {
        b.top = std::min(b.top, r.top);
        b.left = std::min(b.left, r.left);
        b.bottom = std::max(b.bottom, r.bottom);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

// Gathers adjacent cells into a pending run. Columns 2, 3 and 5 of a row become runs 2-3 and 5-5,
// the first handed on when 5 arrives.
void AreaBuilder::addCell(int row, int column) {
    if (row == pendingRow_ && column == pendingRight_ + 1) {
        pendingRight_ = column;
        return;
    }
    flushPending();
    pendingRow_ = row;
    pendingLeft_ = column;
    pendingRight_ = column;
}

void AreaBuilder::flushPending() {
    if (pendingRight_ >= pendingLeft_ && pendingRow_ > 0) {
        int row = pendingRow_, left = pendingLeft_, right = pendingRight_;
        // Row 0 marks that no run is pending, so flushing again does nothing.
        pendingRow_ = 0;
        pendingRight_ = -1;
        addRun(row, left, right);
    }
}

void AreaBuilder::closeRow() {
    // Areas not extended by the current row are finished.
    for (const Rect& r : open_) done_.push_back(r);
    open_ = std::move(current_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before the next
    // row fills it.
    current_.clear();
}

void AreaBuilder::addRun(int row, int left, int right) {
    if (row != currentRow_) {
        closeRow();
        // After a skipped row, the areas just moved into open_ can no longer be extended.
        if (row != currentRow_ + 1) {
            for (const Rect& r : open_) done_.push_back(r);
            open_.clear();
        }
        currentRow_ = row;
    }
    // open_ is ordered by left column; runs of a row arrive left to right.
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Rect& r) {
        return r.left == left && r.right == right && r.bottom == row - 1;
    });
    if (it != open_.end()) {
        Rect extended = *it;
        extended.bottom = row;
        // Erasing the matched area keeps closeRow from also filing its shorter form as finished.
        // The copy is taken first because erase invalidates the iterator.
        open_.erase(it);
        current_.push_back(extended);
    } else {
        current_.push_back({row, left, row, right});
    }
}

std::vector<Rect> AreaBuilder::finish() {
    flushPending();
    closeRow();
    // closeRow has only moved the last row's areas into open_, so they still need filing.
    for (const Rect& r : open_) done_.push_back(r);
    open_.clear();
    // Areas are filed as they end, not as they start, hence the sort.
    std::sort(done_.begin(), done_.end(), [](const Rect& x, const Rect& y) {
        return x.top != y.top ? x.top < y.top : x.left < y.left;
    });
    return std::move(done_);
}

}  // namespace spreadsheet
