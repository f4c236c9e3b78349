/*
 * Stores a sheet's cells sparsely, as rows sorted by number that each hold cells sorted by column,
 * so lookups are binary searches. Text and formulas live in a string pool and cells carry their
 * ids, which mean nothing in another pool. Alongside the cells, the store keeps a sorted set of
 * formula positions, a cell count and column bounds, and each change must keep them in step.
 * Formula rectangles and shrunken bounds are worked out only when asked for. A row that loses its
 * last cell is dropped.
 */
#include "spreadsheet/cell_store.h"

#include <algorithm>

#include "spreadsheet/rect_set.h"

namespace spreadsheet {

// Cells are held by value in the row vectors, so a larger cell costs memory for each one stored.
static_assert(sizeof(CellStore::Cell) == 16, "a cell takes 16 bytes");

CellStore::CellStore(std::shared_ptr<StringPool> pool) : pool_(std::move(pool)) {}

// The pointer lasts only until rows_ gains or loses a row.
CellStore::Row* CellStore::findRow(int row) {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                               [](const Row& r, int value) { return int(r.row) < value; });
    return it != rows_.end() && int(it->row) == row ? &*it : nullptr;
}

const CellStore::Row* CellStore::findRow(int row) const {
    return const_cast<CellStore*>(this)->findRow(row);
}

CellStore::Row& CellStore::rowFor(int row) {
    // Rows that arrive in ascending order are appended without a search.
    if (rows_.empty() || int(rows_.back().row) < row) {
        rows_.push_back({std::uint32_t(row), {}});
        return rows_.back();
    }
    auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                               [](const Row& r, int value) { return int(r.row) < value; });
    if (it != rows_.end() && int(it->row) == row) return *it;
    return *rows_.insert(it, Row{std::uint32_t(row), {}});
}

// Writes only the kind and the value; the column and the formula fields stay, which lets setResult
// reuse it on a cell in place.
void CellStore::storeValue(Cell& cell, const excel::Variant& value) {
    switch (value.kind()) {
        case excel::Variant::Kind::Empty:
            cell.kind = Kind::Empty;
            cell.number = 0;
            break;
        case excel::Variant::Kind::Number:
            cell.kind = Kind::Number;
            cell.number = value.number();
            break;
        case excel::Variant::Kind::Text:
            cell.kind = Kind::Text;
            cell.text = pool_->intern(value.text());
            break;
        case excel::Variant::Kind::Boolean:
            cell.kind = Kind::Boolean;
            cell.boolean = value.boolean();
            break;
        case excel::Variant::Kind::Error:
            cell.kind = Kind::Error;
            cell.error = static_cast<std::int32_t>(value.error());
            break;
    }
}

void CellStore::set(int row, int column, const excel::Variant& value, std::string_view formula) {
    // A formula with an empty value is still stored; only a cell with neither is removed.
    if (value.isEmpty() && formula.empty()) {
        clear(row, column);
        return;
    }
    Cell cell{};
    cell.column = static_cast<std::uint16_t>(column);
    cell.hasFormula = formula.empty() ? 0 : 1;
    cell.formula = formula.empty() ? 0 : pool_->intern(formula);
    storeValue(cell, value);

    put(row, cell);
}

// Replaces the cell at that column or inserts it in order. Its text and formula ids must already
// belong to this store's pool.
void CellStore::put(int row, const Cell& cell) {
    const int column = cell.column;
    Row& r = rowFor(row);
    auto& cells = r.cells;
    bool hadFormula = false;
    if (cells.empty() || cells.back().column < column) {
        cells.push_back(cell);
        ++cellCount_;
    } else {
        auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                   [](const Cell& c, int v) { return int(c.column) < v; });
        if (it != cells.end() && it->column == column) {
            // Read before the overwrite, since the old flag decides below whether the formula keys
            // change.
            hadFormula = it->hasFormula;
            *it = cell;
        } else {
            cells.insert(it, cell);
            ++cellCount_;
        }
    }
    // The cached rectangles depend on where formulas are, not on what they say, so swapping one
    // formula for another keeps them.
    if (cell.hasFormula != hadFormula) formulaAreas_.reset();
    if (cell.hasFormula && !hadFormula) {
        auto k = key(row, column);
        if (!formulaKeys_.empty() && *formulaKeys_.rbegin() < k)
            formulaKeys_.emplace_hint(formulaKeys_.end(), k);
        else
            formulaKeys_.insert(k);
    } else if (!cell.hasFormula && hadFormula) {
        formulaKeys_.erase(key(row, column));
    }
    // Only widening is needed here; a stale range is rebuilt in bounds() anyway.
    minColumn_ = std::min(minColumn_, column);
    maxColumn_ = std::max(maxColumn_, column);
}

// Does no searching or checking: the row must lie below all stored rows, the cells must be sorted
// by column without duplicates, and their ids must come from this pool. Otherwise the binary
// searches elsewhere miss cells.
void CellStore::appendRow(int row, const std::vector<Cell>& cells) {
    if (cells.empty()) return;
    rows_.push_back({std::uint32_t(row), cells});
    for (const Cell& cell : cells) {
        if (!cell.hasFormula) continue;
        formulaKeys_.emplace_hint(formulaKeys_.end(), key(row, cell.column));
        formulaAreas_.reset();
    }
    cellCount_ += cells.size();
    minColumn_ = std::min(minColumn_, int(cells.front().column));
    maxColumn_ = std::max(maxColumn_, int(cells.back().column));
}

void CellStore::moveToPool(std::shared_ptr<StringPool> pool) {
    if (pool == pool_) return;
    // Maps old ids to new ones by index: if string 3 becomes 7 in the new pool, ids[3] is 7. Each
    // string is interned once however many cells share it, and strings no cell uses move too.
    std::vector<std::uint32_t> ids(pool_->size());
    for (std::uint32_t id = 0; id < ids.size(); ++id) ids[id] = pool->intern(pool_->text(id));
    for (Row& row : rows_) {
        for (Cell& cell : row.cells) {
            if (cell.hasFormula) cell.formula = ids[cell.formula];
            // Other kinds hold no string id here, so they must not be mapped.
            if (cell.kind == Kind::Text) cell.text = ids[cell.text];
        }
    }
    pool_ = std::move(pool);
}

// Stores a computed value without touching the formula or the formula keys. A missing cell, or one
// without a formula, is left as it is.
void CellStore::setResult(int row, int column, const excel::Variant& value) {
    Row* r = findRow(row);
    if (!r) return;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const Cell& c, int v) { return int(c.column) < v; });
    if (it == r->cells.end() || it->column != column || !it->hasFormula) return;
    storeValue(*it, value);
}

// The key is removed first because the iterator is invalid once the cell is gone. The row may be
// left empty; the caller drops it.
void CellStore::erase(Row& row, std::vector<Cell>::iterator cell) {
    if (cell->hasFormula) {
        formulaKeys_.erase(key(int(row.row), cell->column));
        formulaAreas_.reset();
    }
    row.cells.erase(cell);
    --cellCount_;
    // The cell may have been the outermost one, and finding the new edge means a look at each row,
    // so that waits for bounds().
    columnBoundsStale_ = true;
}

void CellStore::clear(int row, int column) {
    Row* r = findRow(row);
    if (!r) return;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const Cell& c, int v) { return int(c.column) < v; });
    if (it == r->cells.end() || it->column != column) return;
    erase(*r, it);
    // bounds() reads the first and last cell of each row, so no empty row may stay.
    if (r->cells.empty()) rows_.erase(rows_.begin() + (r - rows_.data()));
}

void CellStore::clear(const Rect& rect) {
    auto rowIt = std::lower_bound(rows_.begin(), rows_.end(), rect.top,
                                  [](const Row& r, int value) { return int(r.row) < value; });
    for (; rowIt != rows_.end() && int(rowIt->row) <= rect.bottom; ++rowIt) {
        auto& cells = rowIt->cells;
        // The cells from first up to last are those within the rectangle's columns; the loop below
        // also drops their formula keys before they are erased together.
        auto first = std::lower_bound(cells.begin(), cells.end(), rect.left,
                                      [](const Cell& c, int v) { return int(c.column) < v; });
        auto last = first;
        while (last != cells.end() && int(last->column) <= rect.right) {
            if (last->hasFormula) {
                formulaKeys_.erase(key(int(rowIt->row), last->column));
                formulaAreas_.reset();
            }
            ++last;
        }
        cellCount_ -= std::size_t(last - first);
        if (first != last) columnBoundsStale_ = true;
        cells.erase(first, last);
    }
    // Emptied rows go in one pass after the loop, which keeps rowIt valid and avoids shifting the
    // rows once for each.
    rows_.erase(
        std::remove_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.cells.empty(); }),
        rows_.end());
}

// Goes through values and formula text because the source's ids belong to its own pool. Cells
// already here stay unless the source has one at the same place.
void CellStore::copyFrom(const CellStore& source) {
    for (const Row& row : source.rows_) {
        for (const Cell& cell : row.cells) {
            set(int(row.row), cell.column, source.value(cell),
                cell.hasFormula ? source.formula(cell) : std::string_view{});
        }
    }
}

// The pointer is good only until the store is next changed.
const CellStore::Cell* CellStore::find(int row, int column) const {
    const Row* r = findRow(row);
    if (!r) return nullptr;
    auto it = std::lower_bound(r->cells.begin(), r->cells.end(), column,
                               [](const Cell& c, int v) { return int(c.column) < v; });
    return it != r->cells.end() && it->column == column ? &*it : nullptr;
}

excel::Variant CellStore::value(const Cell& cell) const {
    switch (cell.kind) {
        case Kind::Empty:
            return {};
        case Kind::Number:
            return cell.number;
        case Kind::Text:
            return std::string(pool_->text(cell.text));
        case Kind::Boolean:
            return cell.boolean;
        case Kind::Error:
            return static_cast<excel::CellError>(cell.error);
    }
    return {};
}

std::string_view CellStore::formula(const Cell& cell) const {
    return cell.hasFormula ? pool_->text(cell.formula) : std::string_view{};
}

// Built from the formula keys on first use and kept until a formula appears or disappears; the
// returned reference should not be held across such a change.
const std::vector<Rect>& CellStore::formulaAreas() const {
    if (!formulaAreas_) {
        AreaBuilder builder;
        for (std::uint64_t k : formulaKeys_) builder.addCell(keyRow(k), keyColumn(k));
        formulaAreas_ = builder.finish();
        formulaBounds_ = formulaAreas_->empty()
                             ? std::nullopt
                             : std::optional<Rect>(spreadsheet::bounds(*formulaAreas_));
    }
    return *formulaAreas_;
}

std::optional<Rect> CellStore::formulaBounds() const {
    // Called for its effect: it refreshes formulaBounds_ together with the rectangles.
    formulaAreas();
    return formulaBounds_;
}

std::optional<Rect> CellStore::bounds() const {
    if (rows_.empty()) return std::nullopt;
    if (columnBoundsStale_) {
        // Starts beyond both ends so that the first row sets both. With cells at B2 and D5,
        // clearing D5 shrinks the columns from 2 to 4 down to 2 alone.
        minColumn_ = maxColumns + 1;
        maxColumn_ = 0;
        for (const Row& r : rows_) {
            minColumn_ = std::min(minColumn_, int(r.cells.front().column));
            maxColumn_ = std::max(maxColumn_, int(r.cells.back().column));
        }
        columnBoundsStale_ = false;
    }
    // Rows are sorted, so the first and last give the top and bottom without a scan.
    return Rect{int(rows_.front().row), minColumn_, int(rows_.back().row), maxColumn_};
}

}  // namespace spreadsheet
