/*
 * Checks that a cell store keeps its rows and cells in ascending order, and that its formula
 * index, cell count and bounds agree with the cells after sets, overwrites and clears. Each test
 * fills its own store on a new string pool. The formula index is flattened to text, so one
 * comparison covers both its content and its order.
 */
#include "spreadsheet/cell_store.h"

#include <gtest/gtest.h>

namespace {

using spreadsheet::CellStore;
using spreadsheet::Rect;

std::string keys(const CellStore& store) {
    std::string out;
    for (auto key : store.formulaKeys())
        out += std::to_string(CellStore::keyRow(key)) + ":" +
               std::to_string(CellStore::keyColumn(key)) + " ";
    return out;
}

TEST(CellStore, KeepsCellsSortedWhateverTheFillOrder) {
    CellStore store(std::make_shared<spreadsheet::StringPool>());
    // Column-major, then a few out of order.
    for (int column = 1; column <= 3; ++column)
        for (int row = 1; row <= 4; ++row) store.set(row, column, double(row * 10 + column));
    store.set(9, 9, "late");
    store.set(2, 5, {}, "=A2");
    store.set(1, 7, excel::Variant(1.0), "=1");
    // Twelve cells come from the loops and three from the calls after them; 2:5 counts although
    // its value is empty, because it holds a formula.
    EXPECT_EQ(store.cellCount(), 15u);
    int lastRow = 0, lastColumn = 0;
    for (const auto& row : store.rows()) {
        EXPECT_GT(int(row.row), lastRow);
        lastRow = int(row.row);
        lastColumn = 0;
        for (const auto& cell : row.cells) {
            EXPECT_GT(int(cell.column), lastColumn);
            lastColumn = cell.column;
        }
    }
    EXPECT_EQ(store.value(*store.find(3, 2)), excel::Variant(32.0));
    EXPECT_EQ(store.value(*store.find(9, 9)), excel::Variant("late"));
    // 1:7 was set after 2:5 but lies in the lower row, so it comes first.
    EXPECT_EQ(keys(store), "1:7 2:5 ");
    EXPECT_EQ(*store.bounds(), (Rect{1, 1, 9, 9}));
}

TEST(CellStore, TheFormulaIndexFollowsOverwritesAndClears) {
    CellStore store(std::make_shared<spreadsheet::StringPool>());
    store.set(1, 1, {}, "=1");
    store.set(1, 2, {}, "=2");
    store.set(5, 5, {}, "=3");
    store.set(1, 1, excel::Variant(4.0));  // a value replaces the formula
    EXPECT_EQ(keys(store), "1:2 5:5 ");
    store.clear(Rect{1, 1, 4, 9});
    EXPECT_EQ(keys(store), "5:5 ");
    EXPECT_EQ(store.cellCount(), 1u);
    EXPECT_EQ(*store.bounds(), (Rect{5, 5, 5, 5}));
    store.set(5, 5, {});  // empty clears
    // With no cell left there is no rectangle to give, so the optional is empty.
    EXPECT_FALSE(store.bounds().has_value());
    EXPECT_EQ(store.formulaCount(), 0u);
}

}  // namespace
