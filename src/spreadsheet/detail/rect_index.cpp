/*
 * Holds covered cells as disjoint rectangles and lets a snapshot be listed later as of the moment
 * it was taken. add and subtract raise version_ and send their edits through insertRect and
 * eraseRect, which log them while an unlisted snapshot is alive. listAt starts from the present
 * rectangles and undoes the logged changes that are newer than the wanted version.
 */
#include "spreadsheet/detail/rect_index.h"

#include "spreadsheet/rect_set.h"

namespace spreadsheet::detail {

Coverage::~Coverage() {
    for (const auto& weak : open_) {
        auto snapshot = weak.lock();
        // owner_ is a bare pointer, so a snapshot that outlives the coverage must have its list by
        // now.
        if (!snapshot || snapshot->listed()) continue;
        snapshot->list_ = listAt(snapshot->version_);
        snapshot->owner_ = nullptr;
    }
}

void Coverage::add(const Rect& rect) {
    ++version_;
    std::vector<Rect> pieces{rect};
    // Cutting away what is already covered keeps the rectangles disjoint. The pieces go in after
    // the search because the callback must not change the map.
    rects_.forEachMeeting(rect, [&](const Rect& taken, bool) { subtractFrom(pieces, taken); });
    for (const Rect& piece : pieces) insertRect(piece);
}

void Coverage::subtract(const Rect& rect) {
    ++version_;
    std::vector<Rect> meeting;
    rects_.forEachMeeting(rect, [&](const Rect& r, bool) { meeting.push_back(r); });
    for (const Rect& r : meeting) {
        eraseRect(r);
        for (const Rect& piece : spreadsheet::subtract(r, rect)) insertRect(piece);
    }
}

std::vector<Rect> Coverage::within(const Rect& area) const {
    std::vector<Rect> found;
    rects_.forEachMeeting(area, [&](const Rect& r, bool) { found.push_back(*intersect(r, area)); });
    return found;
}

std::shared_ptr<const CoverageSnapshot> Coverage::snapshot() {
    if (rects_.empty()) return nullptr;
    auto snapshot = std::make_shared<CoverageSnapshot>();
    snapshot->first_ = rects_.first();
    snapshot->version_ = version_;
    snapshot->owner_ = this;
    open_.push_back(snapshot);
    return snapshot;
}

void Coverage::insertRect(const Rect& rect) {
    rects_.insert(rect, true);
    record(rect, true);
}

void Coverage::eraseRect(const Rect& rect) {
    rects_.erase(rect, true);
    record(rect, false);
}

void Coverage::record(const Rect& rect, bool added) {
    std::erase_if(open_, [](const auto& weak) {
        auto snapshot = weak.lock();
        return !snapshot || snapshot->listed();
    });
    if (open_.empty()) {
        log_.clear();
        return;
    }
    // Changes that every open snapshot already saw are of no more use.
    std::uint64_t oldest = version_;
    // With open snapshots at versions 3 and 5, entries up to 3 can go, since listing at 3 undoes
    // changes from 4 on.
    for (const auto& weak : open_) oldest = std::min(oldest, weak.lock()->version_);
    while (!log_.empty() && log_.front().version <= oldest) log_.pop_front();
    log_.push_back({version_, rect, added});
}

std::vector<Rect> Coverage::listAt(std::uint64_t version) const {
    std::map<std::uint64_t, Rect> rects;
    rects_.forEach([&](const Rect& r, bool) { rects.emplace(CellStore::key(r.top, r.left), r); });
    // Newest first, because a top-left cell can be reused. Taking B1:B2 from A1:B2 logs A1:B2
    // erased, then A1:A2 added; undone in the other order, A1:B2 would find its key taken and be
    // lost.
    for (auto it = log_.rbegin(); it != log_.rend() && it->version > version; ++it) {
        auto key = CellStore::key(it->rect.top, it->rect.left);
        if (it->added)
            rects.erase(key);
        else
            rects.emplace(key, it->rect);
    }
    std::vector<Rect> list;
    list.reserve(rects.size());
    for (const auto& [key, r] : rects) list.push_back(r);
    return list;
}

const std::vector<Rect>& CoverageSnapshot::list() const {
    if (!list_) {
        list_ = owner_->listAt(version_);
        owner_ = nullptr;
    }
    return *list_;
}

}  // namespace spreadsheet::detail
