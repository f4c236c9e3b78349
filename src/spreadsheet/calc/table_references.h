#pragma once

#include <optional>
#include <string_view>

#include "spreadsheet/address.h"

namespace spreadsheet::model {
struct Workbook;
struct Sheet;
}  // namespace spreadsheet::model

namespace spreadsheet::calc {

// The cells a structured reference names: `table` (empty for the table that
// holds `at`) and its part in brackets ("[Amount]", "[[#This Row],[Amount]]",
// "[@Amount]", "[#All]", "[[#Headers],[A]:[C]]"), for a formula at `at` on
// `sheet`; nullopt when there is no such table, column or row.
struct TableCells {
    const model::Sheet* sheet = nullptr;
    Rect rect;
};
std::optional<TableCells> resolveTableReference(const model::Workbook& book,
                                                const model::Sheet& sheet, CellRef at,
                                                std::string_view table, std::string_view brackets);

}  // namespace spreadsheet::calc
