/*
 * Keeps the style of cells as runs of neighbouring columns and answers which style applies at a
 * position. A lookup in `at` falls from a row's cell runs to the row's own style, then to the
 * column ranges, and ends at 0. Both run lists are searched by binary search, so they must stay
 * sorted and free of overlaps. Apart from that, alignment numbers are turned into names and colour
 * indices into RGB values.
 */
#include "spreadsheet/cell_style.h"

#include <algorithm>
#include <array>

#include "platform/excel/constants.h"

namespace spreadsheet::model {
namespace {

// The second row of eight repeats the first, so index 8 gives the same colour as index 0.
constexpr std::array<Rgb, 64> standardPalette{
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

}  // namespace

// The row's runs stay sorted and disjoint whatever order the columns come in. Cells given left to
// right touch only the last run, and the search below is left for a column at or before its end.
void StyleMap::setCell(int row, int column, std::uint32_t style) {
    auto& runs = cells_[row];
    if (!runs.empty() && runs.back().last + 1 == column && runs.back().style == style) {
        runs.back().last = column;
        return;
    }
    if (runs.empty() || runs.back().last < column) {
        runs.push_back({column, column, style});
        return;
    }
    // Out of order: split the run that holds the column, or insert a new one.
    auto it = std::lower_bound(runs.begin(), runs.end(), column,
                               [](const Run& r, int c) { return r.last < c; });
    if (it != runs.end() && it->first <= column) {
        if (it->style == style) return;
        // With a run 1..5 of style 7, setting column 3 to style 9 leaves 1..2 and 4..5 in style 7
        // around the new 3..3. At an edge of the run, one of the two pieces has first > last and
        // is dropped below.
        Run before{it->first, column - 1, it->style}, after{column + 1, it->last, it->style};
        *it = {column, column, style};
        // Inserting may reallocate the vector, so `it` is taken anew from the result and stepped
        // back to the middle run, where `before` then goes in.
        if (after.first <= after.last) it = runs.insert(it + 1, after) - 1;
        if (before.first <= before.last) runs.insert(it, before);
        return;
    }
    runs.insert(it, {column, column, style});
}

// Ranges are ordered by first column but not compared for overlap; callers must pass disjoint
// ones, because `find` relies on that.
void StyleMap::setColumns(int first, int last, std::uint32_t style) {
    auto it = std::lower_bound(columns_.begin(), columns_.end(), first,
                               [](const Run& r, int c) { return r.first < c; });
    columns_.insert(it, {first, last, style});
}

// Finds the first run that ends at or after the column, which holds it only if it also starts
// there or earlier; a gap gives null.
const StyleMap::Run* StyleMap::find(const std::vector<Run>& runs, int column) {
    auto it = std::lower_bound(runs.begin(), runs.end(), column,
                               [](const Run& r, int c) { return r.last < c; });
    return it != runs.end() && it->first <= column ? &*it : nullptr;
}

void StyleMap::renumber(const std::function<std::uint32_t(std::uint32_t)>& to) {
    for (auto& [row, runs] : cells_)
        for (auto& run : runs) run.style = to(run.style);
    for (auto& [row, style] : rowStyles_) style = to(style);
    for (auto& run : columns_) run.style = to(run.style);
}

// A style of 0 stored for a cell or row counts as its own and stops the search.
std::uint32_t StyleMap::at(int row, int column) const {
    if (auto runs = cells_.find(row); runs != cells_.end())
        if (const Run* run = find(runs->second, column)) return run->style;
    if (auto own = rowStyles_.find(row); own != rowStyles_.end()) return own->second;
    if (const Run* run = find(columns_, column)) return run->style;
    return 0;
}

std::string_view horizontalAlignmentName(int alignment) {
    switch (alignment) {
        case excel::alignment::left:
            return "left";
        case excel::alignment::center:
            return "center";
        case excel::alignment::right:
            return "right";
        case excel::alignment::fill:
            return "fill";
        case excel::alignment::justify:
            return "justify";
        default:
            return "general";
    }
}

// A replacement palette may be shorter than the standard one: with 10 entries, index 3 comes from
// it and index 12 from the standard table. Beyond both, 65 is white and anything else, negative
// numbers included, is black.
Rgb indexedColor(int index, const std::vector<Rgb>& replaced) {
    if (index >= 0 && std::size_t(index) < replaced.size()) return replaced[std::size_t(index)];
    if (index >= 0 && std::size_t(index) < standardPalette.size())
        return standardPalette[std::size_t(index)];
    return index == 65 ? 0xFFFFFF : 0x000000;
}

}  // namespace spreadsheet::model
