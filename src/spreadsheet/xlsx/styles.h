#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/xml.h"

// The styles part. A loaded workbook keeps its own; a new one gets the
// smallest style sheet the application accepts: one font, the two required
// fills, one border and the Normal style.
namespace spreadsheet::xlsx {

std::string writeMinimalStyles();

// The colour scheme of the theme part, in the order of ReadContext::themeColors.
std::vector<model::Rgb> readThemeColors(ReadContext& ctx, std::string_view part);
// Reads the cell formats of the styles part into the workbook's cellStyles,
// with the context's theme colours. What it does not understand costs that
// detail, never the workbook.
void readStyles(ReadContext& ctx, std::string_view part);
// Lightens (tint > 0) or darkens (tint < 0) a colour in its luminance.
model::Rgb tinted(model::Rgb color, double tint);
// The colour of a colour element (a font's, a fill's, a run's) with the
// theme's and the palette's colours; none for "automatic" and what cannot be
// resolved.
std::optional<model::Rgb> colorOf(const pugi::xml_node& node, const std::vector<model::Rgb>& theme,
                                  const std::vector<model::Rgb>& palette);

// The style indexes of another package as the package being written numbers
// them. An index the other package does not have stays as it is.
struct StyleIndexMap {
    std::vector<int> cellXfs;  // by the other package's cellXfs index
    std::vector<int> dxfs;     // differential formats of conditional formats
    int cellXf(int index) const { return at(cellXfs, index); }
    int dxf(int index) const { return at(dxfs, index); }

private:
    static int at(const std::vector<int>& map, int index) {
        return index >= 0 && std::size_t(index) < map.size() ? map[std::size_t(index)] : index;
    }
};

// The style sheet of the package being written, taking in the styles of sheets
// carried over from other packages: every font, fill, border, number format,
// cell format, cell style and differential format they have that it lacks is
// appended; equal ones are shared.
class StyleMerger {
public:
    StyleMerger(std::string styles, std::string_view file, std::string_view part);

    // Takes in another package's style sheet (once per package: `key` names
    // it) and returns how its indexes map.
    const StyleIndexMap& merge(const std::string& key, std::string otherStyles,
                               std::string_view otherPart);
    // A cell format that looks as cell format `base` does with the explicit
    // formatting on top; equal requests give the same index.
    int withFormat(int base, const model::CellFormat& format);
    bool changed() const { return !maps_.empty() || !formats_.empty(); }
    std::string write() const;

private:
    std::string text_;
    pugi::xml_document doc_;
    std::string file_, part_;
    std::map<std::string, StyleIndexMap> maps_;
    std::map<std::string, int> formats_;  // withFormat's results by request
};

}  // namespace spreadsheet::xlsx
