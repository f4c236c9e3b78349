#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How cells look, as a workbook file's styles give them: the resolved cell
// formats of the styles part, and which cell has which. The engine keeps
// them so that a window can show a sheet as its author saw it.
namespace spreadsheet::model {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

enum class BorderLine : std::uint8_t { none, thin, medium, thick, dashed, dotted, doubled, hair };

struct BorderEdge {
    BorderLine line = BorderLine::none;
    Rgb color = 0;
    friend bool operator==(const BorderEdge&, const BorderEdge&) = default;
};

enum class HorizontalAlign : std::uint8_t { general, left, center, right, fill, justify };
enum class VerticalAlign : std::uint8_t { top, center, bottom };

// One cell format (an entry of the styles part's cell formats) with its
// font, fill and border looked up and its colours resolved.
struct CellStyle {
    std::string fontName = "Calibri";
    double fontSize = 11;
    bool bold = false, italic = false, underline = false, strikeout = false;
    Rgb fontColor = 0;
    std::optional<Rgb> fill;
    BorderEdge left, right, top, bottom;
    HorizontalAlign horizontal = HorizontalAlign::general;
    VerticalAlign vertical = VerticalAlign::bottom;
    bool wrapText = false;
    int indent = 0;
    std::string numberFormat;  // the format code; empty for General
};

// Which cell format each cell uses, by index into Workbook::cellStyles; 0,
// the default, where nothing says otherwise. A cell's own index wins over
// its row's, which wins over its column's, as in the file.
class StyleMap {
public:
    // Cells are given row by row, left to right, as a file holds them;
    // neighbours with one style share a run.
    void setCell(int row, int column, std::uint32_t style);
    void setRow(int row, std::uint32_t style) { rowStyles_[row] = style; }
    void setColumns(int first, int last, std::uint32_t style);
    std::uint32_t at(int row, int column) const;
    bool empty() const { return cells_.empty() && rowStyles_.empty() && columns_.empty(); }
    // Gives every cell, row and column style the index `to` maps it to (a
    // sheet copied into a workbook with other cell formats).
    void renumber(const std::function<std::uint32_t(std::uint32_t)>& to);

private:
    struct Run {
        int first, last;
        std::uint32_t style;
    };
    static const Run* find(const std::vector<Run>& runs, int column);

    std::map<int, std::vector<Run>> cells_;
    std::map<int, std::uint32_t> rowStyles_;
    std::vector<Run> columns_;  // sorted, disjoint
};

// An object-model horizontal alignment (excel::alignment) by the name files
// give it: "general", "left", "center", "right", "fill" or "justify".
std::string_view horizontalAlignmentName(int alignment);

// The standard palette of indexed colours (0-63, then the system's window
// text and window colours); a file may replace it. Index 8 is ColorIndex 1.
Rgb indexedColor(int index, const std::vector<Rgb>& replaced = {});

}  // namespace spreadsheet::model
