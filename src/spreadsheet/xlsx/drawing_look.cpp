/*
 * Reduces a drawing object's formatting to the few colours and the line width the model keeps.
 * readShapeLook tries the object's own properties, then its style, then a default, and has
 * drawingColor turn each colour element into RGB. drawingColor looks scheme names up in the theme
 * and applies any luminance change. An empty result means the colour could not be determined.
 */
#include "spreadsheet/xlsx/drawing_look.h"

#include <algorithm>
#include <string_view>

#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/styles.h"

namespace spreadsheet::xlsx {
namespace {

using model::Rgb;

constexpr Rgb kDefaultAccent = 0x4472C4;
constexpr double kEmuPerPoint = 12700;

// Scheme colour names and their places in the theme's list.
std::optional<Rgb> schemeColor(std::string_view name, const std::vector<Rgb>& theme) {
    // Several names share a slot, and the theme list must follow these positions, with light
    // before dark in both pairs.
    static const std::pair<std::string_view, std::size_t> slots[] = {
        {"lt1", 0},     {"bg1", 0},     {"dk1", 1},     {"tx1", 1},
        {"lt2", 2},     {"bg2", 2},     {"dk2", 3},     {"tx2", 3},
        {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7},
        {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};
    for (const auto& [slot, index] : slots) {
        if (slot != name) continue;
        // A list too short for the slot falls to the line below: tx1 becomes black, and accent3 or
        // hlink becomes the default accent.
        if (index < theme.size()) return theme[index];
        // Without a theme: the standard dark and light, and one accent.
        return index == 0 || index == 2 ? 0xFFFFFF : index == 1 || index == 3 ? 0 : kDefaultAccent;
    }
    return std::nullopt;
}

// lumMod and lumOff (in thousandths of a percent) as one tint-like step.
Rgb withLuminance(Rgb color, const pugi::xml_node& node) {
    const double mod = number(attrText(child(node, "lumMod"), "val"), 100000) / 100000;
    const double off = number(attrText(child(node, "lumOff"), "val"), 0) / 100000;
    // An offset takes precedence and the factor is then ignored: lumMod 40000 with lumOff 60000 is
    // a tint of 0.6. Alone, lumMod 75000 is a tint of -0.25. With neither, the defaults leave the
    // colour unchanged.
    if (off > 0) return tinted(color, off);
    if (mod < 1) return tinted(color, mod - 1);
    return color;
}

}  // namespace

std::optional<Rgb> drawingColor(const pugi::xml_node& parent, const std::vector<Rgb>& theme) {
    // The mask keeps the low 24 bits, dropping whatever a longer value puts above them.
    if (auto srgb = child(parent, "srgbClr"))
        return withLuminance(hexadecimal(attrText(srgb, "val")) & 0xFFFFFF, srgb);
    // lastClr is the RGB value the writer stored for the system colour, so the reader's own system
    // settings play no part.
    if (auto sys = child(parent, "sysClr"))
        return withLuminance(hexadecimal(attrText(sys, "lastClr")) & 0xFFFFFF, sys);
    if (auto scheme = child(parent, "schemeClr")) {
        auto color = schemeColor(attrText(scheme, "val"), theme);
        // A scheme name outside the table falls through and normally ends as no colour.
        if (color) return withLuminance(*color, scheme);
    }
    if (auto preset = child(parent, "prstClr")) {
        std::string_view name = attrText(preset, "val");
        if (name == "black") return 0x000000;
        if (name == "white") return 0xFFFFFF;
        if (name == "red") return 0xFF0000;
    }
    return std::nullopt;
}

void readShapeLook(model::Shape& shape, const pugi::xml_node& object,
                   const std::vector<Rgb>& theme) {
    // The type decides the defaults below, so it must be set before this call.
    const bool textBox = shape.type == excel::shapeType::textBox;
    auto properties = child(object, "spPr");
    if (auto preset = child(properties, "prstGeom")) shape.geometry = attrText(preset, "prst");
    auto style = child(object, "style");

    // The fill: the shape's own, else its style's, else the default of its kind.
    if (auto solid = child(properties, "solidFill"))
        shape.fillColor = drawingColor(solid, theme);
    else if (auto gradient = child(properties, "gradFill"))
        shape.fillColor = drawingColor(child(child(gradient, "gsLst"), "gs"), theme);
    else if (!child(properties, "noFill"))
        shape.fillColor = style ? drawingColor(child(style, "fillRef"), theme)
                                : std::optional<Rgb>(textBox ? 0xFFFFFF : kDefaultAccent);

    // Without a width attribute the shape keeps the one it has; 25400 reads as 2 points. A noFill
    // leaves lineColor as it was, as it does fillColor above.
    auto line = child(properties, "ln");
    if (auto width = attr(line, "w")) shape.lineWidth = number(width.value()) / kEmuPerPoint;
    if (auto solid = child(line, "solidFill"))
        shape.lineColor = drawingColor(solid, theme);
    else if (!child(line, "noFill"))
        shape.lineColor = style ? drawingColor(child(style, "lnRef"), theme)
                                : std::optional<Rgb>(textBox ? 0x000000 : 0x2F528F);

    // The text: the first run's colour, else the style's font colour.
    std::optional<Rgb> text;
    // The search goes on past runs whose colour is absent or cannot be resolved, and stops at the
    // first that gives one.
    for (pugi::xml_node p = child(child(object, "txBody"), "p"); p && !text; p = p.next_sibling())
        for (pugi::xml_node r = p.first_child(); r && !text; r = r.next_sibling())
            if (auto solid = child(child(r, "rPr"), "solidFill")) text = drawingColor(solid, theme);
    if (!text && style) text = drawingColor(child(style, "fontRef"), theme);
    shape.textColor = text.value_or(0x000000);
    // Done last so that it also bounds a width the file did not set: 317500 EMUs are 25 points and
    // become 20.
    shape.lineWidth = std::clamp(shape.lineWidth, 0.0, 20.0);
}

}  // namespace spreadsheet::xlsx
