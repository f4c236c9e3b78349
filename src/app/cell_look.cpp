/*
 * Works out the fonts and colours for drawing a cell by layering two sources. lookOf() starts from
 * the cell style that the sheet's style index selects, then lets the explicit format stored for
 * the same cell replace single parts. Font values are gathered in locals first and become a QFont
 * only at the end, once both layers have spoken. Colours reach Qt by two routes, since explicit
 * fonts hold theirs in the reverse byte order of the model's Rgb.
 */
#include "app/cell_look.h"

#include <cmath>
#include <string_view>

#include "platform/excel/constants.h"

namespace app {
namespace {

namespace model = spreadsheet::model;

// Fonts of workbooks and the free families that stand in for them here.
QString familyFor(const std::string& name) {
    // Names match exactly, case included; a name not listed here is passed on unchanged.
    static const std::pair<std::string_view, const char*> substitutes[] = {
        {"Calibri", "Carlito"},
        {"Cambria", "Caladea"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Verdana", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"}};
    for (const auto& [face, family] : substitutes)
        if (name == face) return family;
    return QString::fromStdString(name);
}

// The object model's colours are 0xBBGGRR.
model::Rgb fromObjectModel(int color) {
    // Swaps the outer bytes and keeps the middle one: 0x112233 becomes 0x332211.
    const auto c = std::uint32_t(color);
    return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Alignments other than these three are drawn as general.
model::HorizontalAlign fromObjectModelAlignment(int alignment) {
    switch (alignment) {
        case excel::alignment::left:
            return model::HorizontalAlign::left;
        case excel::alignment::center:
            return model::HorizontalAlign::center;
        case excel::alignment::right:
            return model::HorizontalAlign::right;
        default:
            return model::HorizontalAlign::general;
    }
}

}  // namespace

QColor qtColor(model::Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

QFont qtCellFont(const std::string& name, double points, bool bold, bool italic, bool underline,
                 bool strikeout) {
    QFont font;
    // The second family serves when the first is not installed.
    font.setFamilies({familyFor(name), QStringLiteral("Liberation Sans")});
    // 96 dots per inch over 72 points per inch is 4/3, so 11 points give 14.67 and round to 15
    // pixels. Qt refuses a pixel size of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(points * 4 / 3))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeout);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

CellLook lookOf(const model::Workbook& book, const model::Sheet& sheet, int row, int column) {
    static const model::CellStyle standard;
    // An index beyond the workbook's style table falls back to a default style instead of reading
    // past its end.
    const std::uint32_t index = sheet.styles.at(row, column);
    const model::CellStyle& style =
        index < book.cellStyles.size() ? book.cellStyles[index] : standard;
    std::string fontName = style.fontName;
    double size = style.fontSize;
    bool bold = style.bold;
    bool italic = style.italic;
    model::Rgb color = style.fontColor;
    CellLook look;
    if (style.fill) look.fill = qtColor(*style.fill);
    look.left = style.left;
    look.right = style.right;
    look.top = style.top;
    look.bottom = style.bottom;
    look.horizontal = style.horizontal;
    look.vertical = style.vertical;
    look.wrapText = style.wrapText;
    look.indent = style.indent;

    auto explicitFormat = sheet.formats.find(spreadsheet::CellStore::key(row, column));
    if (explicitFormat != sheet.formats.end()) {
        const model::CellFormat& format = explicitFormat->second;
        // An explicit font replaces name, size, weight, slant and colour together; underline and
        // strike-through still come from the style.
        if (format.font) {
            fontName = format.font->name;
            size = format.font->size;
            bold = format.font->bold;
            italic = format.font->italic;
            color = fromObjectModel(format.font->color);
        }
        // Index 1 asks for palette entry 8. Zero or a negative index leaves the style's fill in
        // place.
        if (format.colorIndex > 0) look.fill = qtColor(model::indexedColor(format.colorIndex + 7));
        if (format.horizontalAlignment != excel::alignment::general)
            look.horizontal = fromObjectModelAlignment(format.horizontalAlignment);
        // The explicit format can only add wrapping: false leaves what the style says.
        if (format.wrapText) look.wrapText = true;
        for (const model::CharacterRun& run : format.runs) {
            // A run read from a file says its own underline and strike-through.
            const bool read = !run.properties.empty();
            // Run starts count from 1 in the model and from 0 in the look, so a start of 1 becomes
            // 0.
            look.runs.push_back({run.start - 1, run.length,
                                 qtCellFont(run.font.name, run.font.size, run.font.bold,
                                            run.font.italic, read ? run.underline : style.underline,
                                            read ? run.strikeout : style.strikeout),
                                 qtColor(fromObjectModel(run.font.color))});
        }
    }
    look.font = qtCellFont(fontName, size, bold, italic, style.underline, style.strikeout);
    look.text = qtColor(color);
    return look;
}

}  // namespace app
