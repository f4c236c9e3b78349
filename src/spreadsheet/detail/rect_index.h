#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "spreadsheet/address.h"
#include "spreadsheet/cell_store.h"

// Rectangles of a sheet found by cell or by overlap without a scan of all of
// them: entries are ordered by their top-left cell, and a search looks only
// at the rows that a rectangle as tall as the tallest one could start on.
namespace spreadsheet::detail {

template <class T>
class RectMap {
public:
    void insert(const Rect& rect, T value) {
        entries_.emplace(keyOf(rect), Entry{rect, value});
        maxHeight_ = std::max(maxHeight_, rect.rows());
    }
    void erase(const Rect& rect, T value) {
        auto [it, end] = entries_.equal_range(keyOf(rect));
        for (; it != end; ++it) {
            if (it->second.rect == rect && it->second.value == value) {
                entries_.erase(it);
                return;
            }
        }
    }
    // Calls f(rect, value) for the entries that meet area, in row-major order
    // of their top-left cells. f must not change the map.
    template <class F>
    void forEachMeeting(const Rect& area, F&& f) const {
        int fromRow = std::max(1, area.top - maxHeight_ + 1);
        auto it = entries_.lower_bound(CellStore::key(fromRow, 0));
        auto end = entries_.upper_bound(CellStore::key(area.bottom, maxColumns));
        for (; it != end; ++it)
            if (it->second.rect.intersects(area)) f(it->second.rect, it->second.value);
    }
    bool empty() const { return entries_.empty(); }
    // The entry whose top-left cell comes first in row-major order.
    const Rect& first() const { return entries_.begin()->second.rect; }
    template <class F>
    void forEach(F&& f) const {
        for (const auto& [key, entry] : entries_) f(entry.rect, entry.value);
    }

private:
    struct Entry {
        Rect rect;
        T value;
    };
    static std::uint64_t keyOf(const Rect& r) { return CellStore::key(r.top, r.left); }

    std::multimap<std::uint64_t, Entry> entries_;
    // Never shrinks, so a search never misses a tall rectangle.
    int maxHeight_ = 1;
};

class CoverageSnapshot;

// The cells covered by a set of rectangles, held as disjoint rectangles.
// A snapshot lists them as they were when it was taken, however they change
// afterwards; taking one costs O(log n), and changes made while one is open
// are logged so that it can be listed later.
class Coverage {
public:
    Coverage() = default;
    Coverage(const Coverage&) = delete;
    Coverage& operator=(const Coverage&) = delete;
    // Open snapshots are listed before the coverage goes.
    ~Coverage();

    void add(const Rect& rect);
    void subtract(const Rect& rect);
    bool empty() const { return rects_.empty(); }
    // The covered parts of area, in row-major order.
    std::vector<Rect> within(const Rect& area) const;
    // Null when nothing is covered.
    std::shared_ptr<const CoverageSnapshot> snapshot();

private:
    friend class CoverageSnapshot;
    void insertRect(const Rect& rect);
    void eraseRect(const Rect& rect);
    void record(const Rect& rect, bool added);
    std::vector<Rect> listAt(std::uint64_t version) const;

    RectMap<bool> rects_;
    std::uint64_t version_ = 0;
    struct Change {
        std::uint64_t version;
        Rect rect;
        bool added;
    };
    // In the order of their versions, so that what no snapshot needs any more
    // is a prefix.
    std::deque<Change> log_;
    std::vector<std::weak_ptr<CoverageSnapshot>> open_;
};

class CoverageSnapshot {
public:
    // The first rectangle in row-major order; known without listing.
    const Rect& first() const { return first_; }
    // Every rectangle in row-major order of their top-left cells.
    const std::vector<Rect>& list() const;

private:
    friend class Coverage;
    bool listed() const { return list_.has_value(); }

    Rect first_;
    std::uint64_t version_ = 0;
    mutable const Coverage* owner_ = nullptr;
    mutable std::optional<std::vector<Rect>> list_;
};

}  // namespace spreadsheet::detail
