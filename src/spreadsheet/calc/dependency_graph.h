#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "spreadsheet/calc/value.h"

namespace spreadsheet::calc {

// Which formulas refer to which cells: formulas are numbered by their
// owner; each registers the areas it refers to. Single cells are looked up
// by hash; areas are deduplicated and bucketed by blocks of cells.
class DependencyGraph {
public:
    void add(int formula, const std::vector<Area>& precedents);
    void remove(int formula);
    // Calls f(formula) for every formula that refers to a cell of the area
    // (a formula may be reported more than once).
    template <class F>
    void forEachDependent(const Area& area, F&& f) const;
    void clear();

private:
    struct CellKey {
        const model::Sheet* sheet;
        std::uint64_t cell;
        friend bool operator==(const CellKey&, const CellKey&) = default;
    };
    struct CellKeyHash {
        std::size_t operator()(const CellKey& k) const {
            return std::hash<const void*>()(k.sheet) ^ (k.cell * 0x9E3779B97F4A7C15ull);
        }
    };
    struct AreaEntry {
        Area area;
        std::vector<int> formulas;
    };
    static constexpr int bucketRows = 64, bucketColumns = 16;
    // Areas over more buckets than this are scanned instead of bucketed.
    static constexpr std::int64_t maxBuckets = 64;
    static std::uint64_t bucketKey(const model::Sheet* sheet, int rowBucket, int columnBucket);
    static bool bucketed(const Rect& r);
    static std::uint64_t rectKey(const Rect& r);

    std::unordered_map<CellKey, std::vector<int>, CellKeyHash> cells_;
    std::vector<AreaEntry> areas_;
    std::map<std::pair<const model::Sheet*, std::uint64_t>, std::vector<int>> areaIndex_;
    std::unordered_map<std::uint64_t, std::vector<int>> buckets_;  // area entries by bucket
    std::vector<int> wideAreas_;                                   // area entries too big to bucket
    std::unordered_map<int, std::vector<Area>> registered_;        // by formula
};

template <class F>
void DependencyGraph::forEachDependent(const Area& area, F&& f) const {
    const Rect& r = area.rect;
    if (r.cellCount() <= std::int64_t(cells_.size()) || r.cellCount() <= 64) {
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column) {
                auto it = cells_.find({area.sheet, (std::uint64_t(row) << 16) | unsigned(column)});
                if (it != cells_.end())
                    for (int formula : it->second) f(formula);
            }
    } else {
        for (const auto& [key, formulas] : cells_) {
            if (key.sheet != area.sheet) continue;
            if (r.contains(int(key.cell >> 16), int(key.cell & 0xffff)))
                for (int formula : formulas) f(formula);
        }
    }
    auto visit = [&](int entry) {
        const AreaEntry& e = areas_[std::size_t(entry)];
        if (e.area.sheet == area.sheet && e.area.rect.intersects(r))
            for (int formula : e.formulas) f(formula);
    };
    for (int entry : wideAreas_) visit(entry);
    if (bucketed(r)) {
        for (int rb = (r.top - 1) / bucketRows; rb <= (r.bottom - 1) / bucketRows; ++rb)
            for (int cb = (r.left - 1) / bucketColumns; cb <= (r.right - 1) / bucketColumns; ++cb) {
                auto it = buckets_.find(bucketKey(area.sheet, rb, cb));
                if (it != buckets_.end())
                    for (int entry : it->second) visit(entry);
            }
    } else {
        for (std::size_t entry = 0; entry < areas_.size(); ++entry)
            if (bucketed(areas_[entry].area.rect)) visit(int(entry));
    }
}

}  // namespace spreadsheet::calc
