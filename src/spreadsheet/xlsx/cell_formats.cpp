/*
 * Layers a cell format from the model over one the style sheet already has, and writes the font
 * markup of rich text runs. addCellFormat copies the base xf into a scratch document, puts the ids
 * of the font, fill and number format it needs on that copy, and only then looks the finished xf
 * up in cellXfs. Lookups go through shared, which reuses an entry with the same printed text or
 * appends one. Existing entries are neither edited nor moved, so indexes handed out earlier stay
 * valid.
 */
#include "spreadsheet/xlsx/cell_formats.h"

#include <algorithm>
#include <cstdio>

#include "platform/excel/constants.h"
#include "spreadsheet/calc/number_format.h"
#include "spreadsheet/cell_style.h"
#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

namespace {

// The style sheet's collections in the order the file format requires.
constexpr std::string_view collectionOrder[] = {"numFmts",      "fonts",   "fills",      "borders",
                                                "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                                "tableStyles",  "colors",  "extLst"};

// The index of an item of the list that prints as `item` does, appended when
// there is none. The list's count follows.
int shared(pugi::xml_node list, std::string_view itemName, const pugi::xml_node& item) {
    // The comparison is textual, so the order of attributes and children counts. Code that builds
    // items has to emit them in a fixed order for equal formats to be shared.
    const std::string wanted = printed(item);
    int index = 0;
    for (const auto& existing : styleItems(list, itemName)) {
        if (printed(existing) == wanted) return index;
        ++index;
    }
    // After the loop index equals the number of existing items, which is the zero-based position
    // of the copy; with 3 items the new one gets index 3 and the count becomes 4.
    list.append_copy(item);
    list.remove_attribute("count");
    list.append_attribute("count") = index + 1;
    return index;
}

// "FFRRGGBB" of an object-model colour (red in the low byte).
std::string argbOf(int color) {
    // Red is 0x0000FF here, so the low byte is printed first and the result is "FFFF0000".
    const auto c = std::uint32_t(color);
    char text[16];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// Unlike argbOf this keeps the byte order, since red is already the high byte: 0xFF0000 gives
// "FFFF0000".
std::string argbOfRgb(model::Rgb rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "FF%06X", rgb & 0xFFFFFF);
    return text;
}

// Whole sizes come out without a decimal point: 11.0 gives "11", 10.5 gives "10.5".
std::string sizeText(double size) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", size);
    return buf;
}

// A font element: the model's font, keeping the base font's underline and
// strike-through. The theme's scheme goes, since the name is now the font's own.
void fillFont(pugi::xml_node font, const model::Font& f, const pugi::xml_node& base,
              const std::string& p) {
    // A flag is written only when set; an absent element means off.
    if (f.bold) font.append_child((p + "b").c_str());
    if (f.italic) font.append_child((p + "i").c_str());
    if (auto strike = child(base, "strike")) font.append_copy(strike);
    if (auto u = child(base, "u")) font.append_copy(u);
    font.append_child((p + "sz").c_str()).append_attribute("val") = sizeText(f.size).c_str();
    font.append_child((p + "color").c_str()).append_attribute("rgb") = argbOf(f.color).c_str();
    font.append_child((p + "name").c_str()).append_attribute("val") = f.name.c_str();
}

// The namespace prefix of the style sheet's elements with its colon ("x:"), or "".
std::string prefixOf(const pugi::xml_node& root) {
    // "x:styleSheet" gives "x:", ready to be put before a local name.
    std::string_view name = root.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

// The id of a number format code: a built-in one's, else the custom one's,
// added with the next free id when the sheet has none.
int numberFormatId(pugi::xml_node root, const std::string& code) {
    // Ids below 164 are reserved for built-in formats, which need no entry in numFmts.
    for (int id = 0; id < 164; ++id)
        if (calc::builtinNumberFormat(id) == code) return id;
    auto list = styleCollection(root, "numFmts");
    int next = 164;
    for (const auto& f : styleItems(list, "numFmt")) {
        int id = integer(attrText(f, "numFmtId"), 0);
        if (attrText(f, "formatCode") == code) return id;
        // Tracking the highest id rather than counting the entries copes with gaps: ids 164 and
        // 170 give 171.
        next = std::max(next, id + 1);
    }
    auto f = list.append_child((prefixOf(root) + "numFmt").c_str());
    f.append_attribute("numFmtId") = next;
    f.append_attribute("formatCode") = code.c_str();
    list.remove_attribute("count");
    list.append_attribute("count") = unsigned(styleItems(list, "numFmt").size());
    return next;
}

// Removing first avoids a duplicate attribute. The attribute ends up last, which shows in the
// printed text that shared compares.
void setAttribute(pugi::xml_node node, const char* name, int value) {
    node.remove_attribute(name);
    node.append_attribute(name) = value;
}

}  // namespace

pugi::xml_node styleCollection(pugi::xml_node root, std::string_view name) {
    if (auto found = child(root, name)) return found;
    // Names outside the list rank after all known ones, so a new collection goes in front of an
    // unknown element.
    auto rank = [](std::string_view local) {
        return std::find(std::begin(collectionOrder), std::end(collectionOrder), local) -
               std::begin(collectionOrder);
    };
    // The first element of higher rank marks the place: with numFmts and fills present, fonts
    // (rank 1) is inserted before fills (rank 2).
    for (auto n = root.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && rank(localName(n)) > rank(name))
            return root.insert_child_before(std::string(name).c_str(), n);
    return root.append_child(std::string(name).c_str());
}

// The nodes are handles into the document, so edits through them reach it, but the vector does not
// grow when items are appended later.
std::vector<pugi::xml_node> styleItems(const pugi::xml_node& list, std::string_view local) {
    std::vector<pugi::xml_node> found;
    forEach(list, local, [&](const pugi::xml_node& n) { found.push_back(n); });
    return found;
}

int addCellFormat(pugi::xml_node root, int base, const model::CellFormat& format) {
    const std::string p = prefixOf(root);
    auto cellXfs = styleCollection(root, "cellXfs");
    auto xfs = styleItems(cellXfs, "xf");
    pugi::xml_document scratch;
    pugi::xml_node xf;
    // A base outside the list, negative included, starts from an xf whose ids are all 0.
    if (base >= 0 && std::size_t(base) < xfs.size()) {
        xf = scratch.append_copy(xfs[std::size_t(base)]);
    } else {
        xf = scratch.append_child((p + "xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            xf.append_attribute(a) = 0;
    }
    if (format.font) {
        auto fonts = styleCollection(root, "fonts");
        auto all = styleItems(fonts, "font");
        // Read before fontId is replaced below, because the base font supplies underline and
        // strike-through. An id past the list, or a negative one turned huge by the cast, leaves
        // the base font null.
        std::size_t baseFont = std::size_t(integer(attrText(xf, "fontId"), 0));
        pugi::xml_node font = scratch.append_child((p + "font").c_str());
        fillFont(font, *format.font, baseFont < all.size() ? all[baseFont] : pugi::xml_node(), p);
        setAttribute(xf, "fontId", shared(fonts, "font", font));
        setAttribute(xf, "applyFont", 1);
    }
    // Any other colorIndex leaves the base's fill in place. The accepted 1 to 56 map to palette
    // entries 8 to 63.
    if (format.colorIndex >= 1 && format.colorIndex <= 56) {
        auto fill = scratch.append_child((p + "fill").c_str());
        auto pattern = fill.append_child((p + "patternFill").c_str());
        pattern.append_attribute("patternType") = "solid";
        // ColorIndex 1 is the palette's ninth entry.
        pattern.append_child((p + "fgColor").c_str()).append_attribute("rgb") =
            argbOfRgb(model::indexedColor(format.colorIndex + 7)).c_str();
        pattern.append_child((p + "bgColor").c_str()).append_attribute("indexed") = 64;
        setAttribute(xf, "fillId", shared(styleCollection(root, "fills"), "fill", fill));
        setAttribute(xf, "applyFill", 1);
    }
    // General alignment and wrapText false count as not set, so they do not undo what the base
    // has.
    const bool aligned = format.horizontalAlignment != excel::alignment::general;
    if (aligned || format.wrapText) {
        auto alignment = child(xf, "alignment");
        // The schema wants alignment ahead of protection inside an xf, hence prepending.
        if (!alignment) alignment = xf.prepend_child((p + "alignment").c_str());
        if (aligned) {
            alignment.remove_attribute("horizontal");
            alignment.append_attribute("horizontal") =
                std::string(model::horizontalAlignmentName(format.horizontalAlignment)).c_str();
        }
        if (format.wrapText) setAttribute(alignment, "wrapText", 1);
        setAttribute(xf, "applyAlignment", 1);
    }
    if (!format.numberFormat.empty()) {
        setAttribute(xf, "numFmtId", numberFormatId(root, format.numberFormat));
        setAttribute(xf, "applyNumberFormat", 1);
    }
    // This has to come last, when the ids are final. A format that sets nothing returns the first
    // entry that prints like the base.
    return shared(cellXfs, "xf", xf);
}

std::string runProperties(const model::Font& font) {
    std::string out = "<rPr>";
    if (font.bold) out += "<b/>";
    if (font.italic) out += "<i/>";
    out += "<sz val=\"" + sizeText(font.size) + "\"/><color rgb=\"" + argbOf(font.color) +
           "\"/><rFont val=\"" + escaped(font.name, true) + "\"/></rPr>";
    return out;
}

// Three cases: nothing read, so the font is written out; font unchanged, so the text read is
// returned verbatim; font changed, so both are merged.
std::string runProperties(const model::CharacterRun& run) {
    if (run.properties.empty()) return runProperties(run.font);
    if (run.font == run.fontAsRead) return run.properties;
    // The theme's scheme goes, since the name is now the font's own.
    static constexpr std::string_view modelled[] = {"b", "i", "sz", "color", "rFont", "scheme"};
    pugi::xml_document read;
    read.load_string(run.properties.c_str());
    std::string out = runProperties(run.font);
    // Cuts the closing tag off so that the kept elements, such as underline, can be appended
    // inside rPr.
    out.resize(out.size() - std::string_view("</rPr>").size());
    // Local names are compared, so prefixed elements are recognised too. Elements the model covers
    // are skipped, as runProperties has already written their current values.
    for (auto c = read.document_element().first_child(); c; c = c.next_sibling())
        if (std::find(std::begin(modelled), std::end(modelled), localName(c)) == std::end(modelled))
            out += printed(c);
    out += "</rPr>";
    return out;
}

}  // namespace spreadsheet::xlsx
