/*
 * Records which formulas read which cells, so that forEachDependent can find the formulas touched
 * by a change. Single cells go straight into a hash map; larger areas get one shared entry in
 * areas_, which is reached by index from areaIndex_ and from either the block buckets or the list
 * of wide areas. registered_ keeps each formula's own list so that remove can undo add exactly.
 */
#include "spreadsheet/calc/dependency_graph.h"

#include <algorithm>

namespace spreadsheet::calc {

// Different blocks may share a key. The lookup checks sheet and rectangle again for each entry, so
// a clash costs time, not correctness.
std::uint64_t DependencyGraph::bucketKey(const model::Sheet* sheet, int rowBucket,
                                         int columnBucket) {
    return (std::uint64_t(reinterpret_cast<std::uintptr_t>(sheet)) << 32) ^
           (std::uint64_t(rowBucket) << 12) ^ std::uint64_t(columnBucket);
}

// The shifted fields can overlap, so the key is only a first filter; add and remove compare the
// rectangles themselves.
std::uint64_t DependencyGraph::rectKey(const Rect& r) {
    return (std::uint64_t(r.top) << 44) ^ (std::uint64_t(r.left) << 30) ^
           (std::uint64_t(r.bottom) << 14) ^ std::uint64_t(r.right);
}

bool DependencyGraph::bucketed(const Rect& r) {
    // Rows and columns count from 1, so rows 1 to 64 are block 0. An area of 1000 rows in one
    // column covers 16 blocks and is bucketed; one of 1,048,576 rows covers 16384 and is not.
    std::int64_t rows = (r.bottom - 1) / bucketRows - (r.top - 1) / bucketRows + 1;
    std::int64_t columns = (r.right - 1) / bucketColumns - (r.left - 1) / bucketColumns + 1;
    return rows * columns <= maxBuckets;
}

// Adds to what the formula already has; to replace its areas, call remove first. An area given
// twice is stored twice, and remove takes out one per registration.
void DependencyGraph::add(int formula, const std::vector<Area>& precedents) {
    auto& mine = registered_[formula];
    for (const Area& a : precedents) {
        mine.push_back(a);
        if (a.rect.isSingleCell()) {
            // Row above the low 16 bits, column within them: forEachDependent unpacks the key the
            // same way, so both must change together.
            cells_[{a.sheet, (std::uint64_t(a.rect.top) << 16) | unsigned(a.rect.left)}].push_back(
                formula);
            continue;
        }
        auto& candidates = areaIndex_[{a.sheet, rectKey(a.rect)}];
        int entry = -1;
        for (int c : candidates)
            if (areas_[std::size_t(c)].area.rect == a.rect) entry = c;
        if (entry < 0) {
            entry = int(areas_.size());
            areas_.push_back({a, {}});
            candidates.push_back(entry);
            const Rect& r = a.rect;
            if (bucketed(r)) {
                for (int rb = (r.top - 1) / bucketRows; rb <= (r.bottom - 1) / bucketRows; ++rb)
                    for (int cb = (r.left - 1) / bucketColumns; cb <= (r.right - 1) / bucketColumns;
                         ++cb)
                        buckets_[bucketKey(a.sheet, rb, cb)].push_back(entry);
            } else {
                wideAreas_.push_back(entry);
            }
        }
        areas_[std::size_t(entry)].formulas.push_back(formula);
    }
}

void DependencyGraph::remove(int formula) {
    auto found = registered_.find(formula);
    if (found == registered_.end()) return;
    for (const Area& a : found->second) {
        auto drop = [formula](std::vector<int>& v) {
            auto it = std::find(v.begin(), v.end(), formula);
            if (it != v.end()) v.erase(it);
        };
        if (a.rect.isSingleCell()) {
            auto it =
                cells_.find({a.sheet, (std::uint64_t(a.rect.top) << 16) | unsigned(a.rect.left)});
            if (it != cells_.end()) drop(it->second);
            continue;
        }
        auto candidates = areaIndex_.find({a.sheet, rectKey(a.rect)});
        if (candidates == areaIndex_.end()) continue;
        // Only the formula leaves; the entry stays in areas_, even if empty, because the other
        // tables hold its index. Adding the same area again reuses it.
        for (int c : candidates->second)
            if (areas_[std::size_t(c)].area.rect == a.rect) drop(areas_[std::size_t(c)].formulas);
    }
    registered_.erase(found);
}

// The tables are emptied together, as several of them hold indexes into areas_.
void DependencyGraph::clear() {
    cells_.clear();
    areas_.clear();
    areaIndex_.clear();
    buckets_.clear();
    wideAreas_.clear();
    registered_.clear();
}

}  // namespace spreadsheet::calc
