#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/excel/variant.h"
#include "spreadsheet/address.h"
#include "spreadsheet/string_pool.h"

namespace spreadsheet {

// The cells of one sheet: rows sorted by number, each a vector of cells
// sorted by column, 16 bytes a cell, texts interned in the workbook's pool.
// Filling in row-major or column-major order appends; other orders insert.
// Formula cells are indexed so that they can be found without a scan.
class CellStore {
public:
    enum class Kind : std::uint8_t { Empty, Number, Text, Boolean, Error };

    struct Cell {
        std::uint16_t column;  // 1..16384
        Kind kind;             // of the value (a formula's stored result)
        std::uint8_t hasFormula;
        std::uint32_t formula;  // pool id of the formula text, with its "="
        union {
            double number;
            std::uint32_t text;  // pool id
            std::int32_t error;  // excel::CellError
            bool boolean;
        };
    };

    struct Row {
        std::uint32_t row;
        std::vector<Cell> cells;
    };

    explicit CellStore(std::shared_ptr<StringPool> pool);
    CellStore(const CellStore&) = delete;
    CellStore& operator=(const CellStore&) = delete;

    // Puts a value, or a formula with its stored result, into a cell. An empty
    // value without formula clears the cell.
    void set(int row, int column, const excel::Variant& value, std::string_view formula = {});
    // The same for a cell whose texts are ids of this store's pool already:
    // file readers intern each text once.
    void put(int row, const Cell& cell);
    // Appends a whole row of cells in column order, below every row so far.
    void appendRow(int row, const std::vector<Cell>& cells);
    // Re-interns the store's texts into `pool`, in the order they were first
    // interned, and keeps them there from now on. Sheets read on separate
    // threads each fill a pool of their own and move into the workbook's.
    void moveToPool(std::shared_ptr<StringPool> pool);
    // Replaces the result of an existing formula cell, keeping its formula.
    void setResult(int row, int column, const excel::Variant& value);
    void clear(int row, int column);
    void clear(const Rect& rect);
    // Copies every cell of `source` (another store, possibly of another pool).
    void copyFrom(const CellStore& source);

    const Cell* find(int row, int column) const;
    excel::Variant value(const Cell& cell) const;
    std::string_view formula(const Cell& cell) const;
    std::string_view text(std::uint32_t id) const { return pool_->text(id); }

    std::size_t cellCount() const { return cellCount_; }
    std::size_t formulaCount() const { return formulaKeys_.size(); }
    // The rectangle around every cell; nullopt when there is none.
    std::optional<Rect> bounds() const;
    const std::vector<Row>& rows() const { return rows_; }
    // Formula cells as packed keys (row << 16 | column), in row-major order.
    const std::set<std::uint64_t>& formulaKeys() const { return formulaKeys_; }
    // The formula cells as areas (runs of a row merged down the rows), and the
    // rectangle around them; computed once after each change of the formulas.
    const std::vector<Rect>& formulaAreas() const;
    std::optional<Rect> formulaBounds() const;
    static std::uint64_t key(int row, int column) {
        return (std::uint64_t(row) << 16) | std::uint64_t(column);
    }
    static int keyRow(std::uint64_t key) { return int(key >> 16); }
    static int keyColumn(std::uint64_t key) { return int(key & 0xffff); }

    // Calls f(row, cell) for the cells within rect in row-major order.
    template <class F>
    void forEachIn(const Rect& rect, F&& f) const;

    StringPool& pool() { return *pool_; }
    const std::shared_ptr<StringPool>& sharedPool() const { return pool_; }

private:
    Row* findRow(int row);
    const Row* findRow(int row) const;
    Row& rowFor(int row);
    void erase(Row& row, std::vector<Cell>::iterator cell);
    void storeValue(Cell& cell, const excel::Variant& value);

    std::shared_ptr<StringPool> pool_;
    std::vector<Row> rows_;
    std::set<std::uint64_t> formulaKeys_;
    std::size_t cellCount_ = 0;
    // Column bounds, kept on insertion and recomputed after deletions.
    mutable int minColumn_ = maxColumns + 1;
    mutable int maxColumn_ = 0;
    mutable bool columnBoundsStale_ = false;
    mutable std::optional<std::vector<Rect>> formulaAreas_;
    mutable std::optional<Rect> formulaBounds_;
};

template <class F>
void CellStore::forEachIn(const Rect& rect, F&& f) const {
    auto rowIt = std::lower_bound(rows_.begin(), rows_.end(), rect.top,
                                  [](const Row& r, int value) { return int(r.row) < value; });
    for (; rowIt != rows_.end() && int(rowIt->row) <= rect.bottom; ++rowIt) {
        const auto& cells = rowIt->cells;
        auto it = std::lower_bound(cells.begin(), cells.end(), rect.left,
                                   [](const Cell& c, int value) { return int(c.column) < value; });
        for (; it != cells.end() && int(it->column) <= rect.right; ++it) f(int(rowIt->row), *it);
    }
}

}  // namespace spreadsheet
