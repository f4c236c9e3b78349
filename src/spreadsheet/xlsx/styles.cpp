/*
 * Reads, merges and creates style sheets. Reading resolves each cellXfs entry, with its font,
 * fill, border and number format indexes and its theme or palette colours, into one flat model
 * style. Merging works on the XML tree instead: it appends what another package's sheet has and
 * this one lacks, and returns index maps so that carried-over cells can be renumbered. Both go
 * from the referenced lists to the formats that refer to them, because a format's indexes mean
 * nothing until those lists are known.
 */
#include "spreadsheet/xlsx/styles.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "spreadsheet/calc/number_format.h"
#include "spreadsheet/xlsx/cell_formats.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

// The lists refer to each other by position: the single cellXfs entry uses font, fill, border and
// cellStyleXfs entry 0, and the Normal style uses cellStyleXfs entry 0 too. The counts are literal
// text, so an item added here needs its count raised as well.
std::string writeMinimalStyles() {
    return std::string(xmlDeclaration) + "<styleSheet xmlns=\"" + std::string(ns::spreadsheet) +
           "\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders "
           "count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
           "borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
           "xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
}

namespace {

// Removing the attribute first leaves exactly one count whether or not the list had one. It has to
// run after the last append, as it counts the items present at that moment.
void setCount(pugi::xml_node list, std::string_view local) {
    list.remove_attribute("count");
    list.append_attribute("count") = unsigned(styleItems(list, local).size());
}

// A missing attribute, or an index the map does not cover, is left as it is.
void remapAttribute(pugi::xml_node node, const char* name, const std::vector<int>& map) {
    auto a = node.attribute(name);
    if (!a) return;
    int index = integer(a.value(), 0);
    if (index >= 0 && std::size_t(index) < map.size()) a.set_value(map[std::size_t(index)]);
}

// Each item of the other list as an index of this one: an equal item (as
// printed, after `prepare` has renumbered its references) is shared, any
// other appended.
template <class Prepare>
std::vector<int> mergeList(pugi::xml_node root, const pugi::xml_node& otherRoot,
                           std::string_view listName, std::string_view itemName,
                           const Prepare& prepare) {
    auto list = styleCollection(root, listName);
    std::map<std::string, int> known;
    int count = 0;
    // The first of several equal items keeps its index, yet count advances for each of them, so it
    // stays equal to the list's length. Items A, A, B give A = 0 and B = 2, and the next one
    // appended becomes 3.
    for (const auto& item : styleItems(list, itemName)) known.emplace(printed(item), count++);
    std::vector<int> map;
    // Copies are renumbered in a scratch document, so the other package's tree stays unchanged and
    // an item that turns out to be known never enters this list.
    pugi::xml_document scratch;
    for (const auto& item : styleItems(child(otherRoot, listName), itemName)) {
        auto copy = scratch.append_copy(item);
        prepare(copy);
        // The comparison has to come after prepare: the same font may be number 3 there and 1
        // here, and only renumbered formats print alike.
        auto [it, added] = known.emplace(printed(copy), count);
        if (added) {
            list.append_copy(copy);
            ++count;
        }
        // One entry per item of the other list, shared or appended, so a position in the map is
        // the other package's index.
        map.push_back(it->second);
        scratch.remove_child(copy);
    }
    setCount(list, itemName);
    return map;
}

}  // namespace

StyleMerger::StyleMerger(std::string styles, std::string_view file, std::string_view part)
    : text_(std::move(styles)), file_(file), part_(part) {
    // This one tree is edited by merge, handed to addCellFormat by withFormat and printed by
    // write, so the changes of all calls add up.
    parseXml(doc_, text_, file_, part_);
}

const StyleIndexMap& StyleMerger::merge(const std::string& key, std::string otherStyles,
                                        std::string_view otherPart) {
    // A known key returns before otherStyles is even parsed, so the key alone decides which
    // package is meant. The returned reference stays valid through later merges, because std::map
    // does not move its elements.
    if (auto found = maps_.find(key); found != maps_.end()) return found->second;
    pugi::xml_document other;
    parseXml(other, otherStyles, file_, otherPart);
    auto root = doc_.document_element();
    auto otherRoot = other.document_element();
    auto none = [](pugi::xml_node) {};

    // Custom number formats are matched by their code and numbered on from
    // the highest id in use; built-in ones (below 164) mean the same everywhere.
    auto numFmts = styleCollection(root, "numFmts");
    // Maps a format code to its id here. When two ids share a code, emplace keeps the first.
    std::map<std::string, int> codes;
    int nextId = 164;
    for (const auto& f : styleItems(numFmts, "numFmt")) {
        int id = integer(attrText(f, "numFmtId"), 0);
        codes.emplace(std::string(attrText(f, "formatCode")), id);
        // With ids 164 and 170 in use, the next new format gets 171; with none in use it gets 164.
        nextId = std::max(nextId, id + 1);
    }
    std::map<int, int> numFmtMap;
    // If the other package has "0.000" as 164 and this one has it as 170, nothing is appended and
    // numFmtMap[164] is 170. A code not known here is copied under nextId.
    for (const auto& f : styleItems(child(otherRoot, "numFmts"), "numFmt")) {
        auto [it, added] = codes.emplace(std::string(attrText(f, "formatCode")), nextId);
        if (added) {
            auto copy = numFmts.append_copy(f);
            copy.attribute("numFmtId").set_value(nextId++);
        }
        numFmtMap[integer(attrText(f, "numFmtId"), 0)] = it->second;
    }
    setCount(numFmts, "numFmt");
    // A list that is still empty after the merge is taken out again instead of being written with
    // a count of 0.
    if (styleItems(numFmts, "numFmt").empty()) root.remove_child(numFmts);

    // Fonts, fills and borders come first because renumber reads their maps. Their own items hold
    // no indexes into other lists, hence the empty prepare step.
    auto fonts = mergeList(root, otherRoot, "fonts", "font", none);
    auto fills = mergeList(root, otherRoot, "fills", "fill", none);
    auto borders = mergeList(root, otherRoot, "borders", "border", none);
    auto renumber = [&](pugi::xml_node xf) {
        if (auto a = xf.attribute("numFmtId")) {
            // Ids the other package does not define itself, such as the built-in ones, are not in
            // the map and stay unchanged.
            auto it = numFmtMap.find(integer(a.value(), 0));
            if (it != numFmtMap.end()) a.set_value(it->second);
        }
        remapAttribute(xf, "fontId", fonts);
        remapAttribute(xf, "fillId", fills);
        remapAttribute(xf, "borderId", borders);
    };
    // Has to precede cellXfs, whose xfId attributes point into this list.
    auto styleXfs = mergeList(root, otherRoot, "cellStyleXfs", "xf", renumber);
    StyleIndexMap map;
    map.cellXfs = mergeList(root, otherRoot, "cellXfs", "xf", [&](pugi::xml_node xf) {
        renumber(xf);
        remapAttribute(xf, "xfId", styleXfs);
    });
    // Named styles the other package has and this one lacks come along.
    auto cellStyles = styleCollection(root, "cellStyles");
    // Names decide here, not contents: where both packages have a style called "Normal", this
    // one's definition stays. Names taken over join the set, so a duplicate within the other
    // package is skipped too.
    std::set<std::string> names;
    for (const auto& s : styleItems(cellStyles, "cellStyle")) names.emplace(attrText(s, "name"));
    for (const auto& s : styleItems(child(otherRoot, "cellStyles"), "cellStyle")) {
        if (!names.emplace(attrText(s, "name")).second) continue;
        remapAttribute(cellStyles.append_copy(s), "xfId", styleXfs);
    }
    setCount(cellStyles, "cellStyle");
    // A differential format carries its font, fill and border inline instead of by index, so there
    // is nothing to renumber.
    map.dxfs = mergeList(root, otherRoot, "dxfs", "dxf", none);
    return maps_.emplace(key, std::move(map)).first->second;
}

int StyleMerger::withFormat(int base, const model::CellFormat& format) {
    // The key has to cover whatever can change the resulting format, since equal keys share one
    // index. The separator keeps neighbouring numbers apart: base 1 with colour 23 would otherwise
    // read the same as base 12 with colour 3.
    std::string key = std::to_string(base) + '\x1f' + std::to_string(format.colorIndex) + '\x1f' +
                      std::to_string(format.horizontalAlignment) + '\x1f' +
                      (format.wrapText ? "1" : "0") + '\x1f' + format.numberFormat;
    // The font fields are added only when a font is explicitly set, so a request without one
    // differs from a request that names the base's own font.
    if (const auto& f = format.font)
        key += '\x1f' + f->name + '\x1f' + std::to_string(f->size) + (f->bold ? "b" : "") +
               (f->italic ? "i" : "") + '\x1f' + std::to_string(f->color);
    // The 0 is a placeholder, replaced at once when the request is new; a repeated request returns
    // the stored index and adds no format.
    auto [it, added] = formats_.try_emplace(std::move(key), 0);
    if (added) it->second = addCellFormat(doc_.document_element(), base, format);
    return it->second;
}

std::string StyleMerger::write() const {
    return std::string(xmlDeclaration) + printed(doc_.document_element());
}

}  // namespace spreadsheet::xlsx

namespace spreadsheet::xlsx {

using model::Rgb;

// Returns one colour for each of the twelve slots. A slot that is missing, or holds neither kind
// of colour handled here, yields 0 instead of being skipped, so the later ones keep their
// positions.
std::vector<Rgb> readThemeColors(ReadContext& ctx, std::string_view part) {
    std::vector<Rgb> colors;
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto scheme = child(child(doc.document_element(), "themeElements"), "clrScheme");
    auto colorOf = [&](std::string_view name) -> Rgb {
        auto slot = child(scheme, name);
        if (auto srgb = child(slot, "srgbClr")) return hexadecimal(attrText(srgb, "val"));
        // A system colour is named, not given as a value; lastClr holds the RGB it last resolved
        // to.
        if (auto sys = child(slot, "sysClr")) return hexadecimal(attrText(sys, "lastClr"));
        return 0;
    };
    // Light comes before dark, unlike in the theme part, because the theme attribute of a colour
    // counts that way: theme 0 is lt1 and theme 1 is dk1.
    for (std::string_view name : {"lt1", "dk1", "lt2", "dk2", "accent1", "accent2", "accent3",
                                  "accent4", "accent5", "accent6", "hlink", "folHlink"})
        colors.push_back(colorOf(name));
    return colors;
}

// Converts to hue, saturation and luminance, moves the luminance and converts back. Pure red
// FF0000 with tint 0.5 goes from luminance 0.5 to 0.75, which gives FF8080.
Rgb tinted(Rgb color, double tint) {
    if (tint == 0) return color;
    double r = ((color >> 16) & 0xFF) / 255.0, g = ((color >> 8) & 0xFF) / 255.0,
           b = (color & 0xFF) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    double l = (high + low) / 2, h = 0, s = 0;
    // Greys skip this block: they have no hue, and d would be a zero divisor.
    if (high != low) {
        const double d = high - low;
        s = l > 0.5 ? d / (2 - high - low) : d / (high + low);
        // The hue is counted in sixths of the circle from the strongest channel. The 6 added for a
        // red with more blue than green keeps it from going negative; the division below brings it
        // into 0 to 1.
        if (high == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (high == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // A negative tint scales the luminance towards 0, a positive one moves it towards 1. White
    // with -0.25 becomes 0.75, or BFBFBF; black with 0.5 becomes 0.5, or 808080.
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    // The value of one channel at hue t, between the lowest value p and the highest q. The callers
    // pass the hue shifted by a third either way, so t is first wrapped back into 0 to 1.
    auto channel = [](double p, double q, double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 0.5) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    if (s == 0) {
        r = g = b = l;
    } else {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
        r = channel(p, q, h + 1.0 / 3);
        g = channel(p, q, h);
        b = channel(p, q, h - 1.0 / 3);
    }
    // Adding 0.5 before the cast rounds to the nearest integer instead of cutting off; the clamp
    // keeps small floating-point overshoots from spilling into the next channel's bits.
    auto byte = [](double v) { return Rgb(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

namespace {

// The files' "AARRGGBB" (or "RRGGBB").
Rgb argbOf(std::string_view text) { return hexadecimal(text) & 0xFFFFFF; }

}  // namespace

std::optional<Rgb> colorOf(const pugi::xml_node& node, const std::vector<Rgb>& theme,
                           const std::vector<Rgb>& palette) {
    // An absent element and an automatic colour both give no colour, so callers can pass the
    // result of a child lookup without testing it.
    if (!node || attrBool(node, "auto", false)) return std::nullopt;
    Rgb rgb = 0;
    // The first attribute present decides, in the order rgb, theme, indexed. If its index is out
    // of range the result is no colour; the next attribute is not tried.
    if (auto a = attr(node, "rgb")) {
        rgb = argbOf(a.value());
    } else if (auto t = attr(node, "theme")) {
        const int index = integer(t.value(), -1);
        if (index < 0 || std::size_t(index) >= theme.size()) return std::nullopt;
        rgb = theme[std::size_t(index)];
    } else if (auto i = attr(node, "indexed")) {
        const int index = integer(i.value(), -1);
        // 64 and 65 are the system's own colours: what "automatic" means here.
        if (index < 0 || index >= 64) return std::nullopt;
        rgb = model::indexedColor(index, palette);
    } else {
        return std::nullopt;
    }
    // The tint applies however the base colour was found, to rgb and indexed colours as well as
    // theme ones.
    return tinted(rgb, number(attrText(node, "tint")));
}

namespace {

// Holds the style sheet's lists while its cell formats are resolved. The vectors are indexed by
// position in the file, so each item read must add exactly one entry, even when it holds nothing
// usable.
class StylesReader {
public:
    StylesReader(ReadContext& ctx, std::vector<Rgb> theme) : ctx_(ctx), theme_(std::move(theme)) {}

    void read(std::string_view part) {
        std::string text = readPart(ctx_, part);
        pugi::xml_document doc;
        parseXml(doc, text, ctx_.file(), part);
        auto root = doc.document_element();
        // The palette goes first because fonts, fills and borders may name colours by index into
        // it. The cell formats go last, as they copy from the lists filled before them.
        forEach(child(child(root, "colors"), "indexedColors"), "rgbColor",
                [&](const pugi::xml_node& c) { palette_.push_back(argbOf(attrText(c, "rgb"))); });
        forEach(child(root, "numFmts"), "numFmt",
                [&](const pugi::xml_node& f) { readNumberFormat(f); });
        forEach(child(root, "fonts"), "font", [&](const pugi::xml_node& f) { readFont(f); });
        forEach(child(root, "fills"), "fill", [&](const pugi::xml_node& f) { readFill(f); });
        forEach(child(root, "borders"), "border", [&](const pugi::xml_node& b) { readBorder(b); });
        forEach(child(root, "cellXfs"), "xf", [&](const pugi::xml_node& xf) { readFormat(xf); });
        // Leaves the palette in the context, so indexed colours can be resolved after this reader
        // is gone.
        ctx_.palette = palette_;
    }

private:
    std::optional<Rgb> color(const pugi::xml_node& node) const {
        return colorOf(node, theme_, palette_);
    }

    void readNumberFormat(const pugi::xml_node& f) {
        numberFormats_[integer(attrText(f, "numFmtId"), -1)] = attrText(f, "formatCode");
    }

    // A format's own code, else the built-in one of its id.
    std::string numberFormatCode(int id) const {
        // The file's own definition is looked up first and so overrides a built-in format of the
        // same id. "General" becomes an empty string, the form the model's styles get for it.
        auto own = numberFormats_.find(id);
        std::string code(own != numberFormats_.end() ? std::string_view(own->second)
                                                     : calc::builtinNumberFormat(id));
        return code == "General" ? std::string() : code;
    }

    void readFont(const pugi::xml_node& f) {
        // A whole CellStyle holds just the font's fields here; readFormat later starts from a copy
        // of it.
        model::CellStyle font;
        if (auto name = child(f, "name")) font.fontName = attrText(name, "val");
        if (auto size = child(f, "sz")) font.fontSize = number(attrText(size, "val"), 11);
        // The element's presence alone switches the property on: a bare b element means bold,
        // while one with val 0 does not.
        auto flag = [&](std::string_view element) {
            auto node = child(f, element);
            return node && attrBool(node, "val", true);
        };
        font.bold = flag("b");
        font.italic = flag("i");
        font.strikeout = flag("strike");
        // Any underline kind counts, double ones included, as does a u element without a val; only
        // "none" turns it off.
        if (auto u = child(f, "u")) font.underline = attrText(u, "val") != "none";
        font.fontColor = color(child(f, "color")).value_or(0);
        fonts_.push_back(std::move(font));
    }

    void readFill(const pugi::xml_node& f) {
        std::optional<Rgb> fill;
        if (auto pattern = child(f, "patternFill")) {
            std::string_view type = attrText(pattern, "patternType");
            // A solid fill shows its foreground; other patterns are drawn as their mix.
            if (type == "solid")
                fill = color(child(pattern, "fgColor"));
            else if (!type.empty() && type != "none")
                fill = color(child(pattern, "bgColor"));
            // A pattern whose background gives no colour falls back to its foreground.
            if (!fill && !type.empty() && type != "none") fill = color(child(pattern, "fgColor"));
        } else if (auto gradient = child(f, "gradientFill")) {
            // A gradient is reduced to a single colour, that of the first stop whose colour
            // resolves.
            forEach(gradient, "stop", [&](const pugi::xml_node& stop) {
                if (!fill) fill = color(child(stop, "color"));
            });
        }
        // Added even when no colour was found, so that later fillId values still hit their
        // entries.
        fills_.push_back(fill);
    }

    model::BorderEdge edge(const pugi::xml_node& node) const {
        // The dash variants are folded into one dashed line. A style name not in this table, or
        // none at all, leaves the edge's default line.
        static const std::pair<std::string_view, model::BorderLine> lines[] = {
            {"thin", model::BorderLine::thin},
            {"medium", model::BorderLine::medium},
            {"thick", model::BorderLine::thick},
            {"dashed", model::BorderLine::dashed},
            {"mediumDashed", model::BorderLine::dashed},
            {"dashDot", model::BorderLine::dashed},
            {"mediumDashDot", model::BorderLine::dashed},
            {"dashDotDot", model::BorderLine::dashed},
            {"mediumDashDotDot", model::BorderLine::dashed},
            {"slantDashDot", model::BorderLine::dashed},
            {"dotted", model::BorderLine::dotted},
            {"double", model::BorderLine::doubled},
            {"hair", model::BorderLine::hair}};
        model::BorderEdge result;
        std::string_view style = attrText(node, "style");
        for (const auto& [name, line] : lines)
            if (style == name) result.line = line;
        result.color = color(child(node, "color")).value_or(0);
        return result;
    }

    void readBorder(const pugi::xml_node& b) {
        Border border;
        // Newer files say start and end for left and right.
        border.left = edge(child(b, "left") ? child(b, "left") : child(b, "start"));
        border.right = edge(child(b, "right") ? child(b, "right") : child(b, "end"));
        border.top = edge(child(b, "top"));
        border.bottom = edge(child(b, "bottom"));
        borders_.push_back(border);
    }

    void readFormat(const pugi::xml_node& xf) {
        model::CellStyle style;
        // A missing index gives -1, which the cast turns into a huge number, so the single size
        // check below rejects negative and too large indexes alike. The fill and border indexes
        // work the same way.
        const auto font = std::size_t(integer(attrText(xf, "fontId"), -1));
        // Replaces the whole style, so it has to stay ahead of the assignments for fill, borders
        // and alignment, which it would otherwise wipe out.
        if (font < fonts_.size()) style = fonts_[font];
        const auto fill = std::size_t(integer(attrText(xf, "fillId"), -1));
        if (fill < fills_.size()) style.fill = fills_[fill];
        const auto border = std::size_t(integer(attrText(xf, "borderId"), -1));
        if (border < borders_.size()) {
            style.left = borders_[border].left;
            style.right = borders_[border].right;
            style.top = borders_[border].top;
            style.bottom = borders_[border].bottom;
        }
        style.numberFormat = numberFormatCode(integer(attrText(xf, "numFmtId"), 0));
        if (auto alignment = child(xf, "alignment")) {
            std::string_view h = attrText(alignment, "horizontal");
            using H = model::HorizontalAlign;
            // Values not listed, "general" among them, leave the model's default alignment.
            if (h == "left")
                style.horizontal = H::left;
            else if (h == "center" || h == "centerContinuous" || h == "distributed")
                style.horizontal = H::center;
            else if (h == "right")
                style.horizontal = H::right;
            else if (h == "fill")
                style.horizontal = H::fill;
            else if (h == "justify")
                style.horizontal = H::justify;
            std::string_view v = attrText(alignment, "vertical");
            if (v == "top")
                style.vertical = model::VerticalAlign::top;
            else if (v == "center" || v == "justify" || v == "distributed")
                style.vertical = model::VerticalAlign::center;
            style.wrapText = attrBool(alignment, "wrapText", false);
            // Limits the indent to 0 to 250: a value of 300 is read as 250, and -1 as 0.
            style.indent = std::clamp(integer(attrText(alignment, "indent")), 0, 250);
        }
        // One style is appended per xf in file order, unresolved references included, so the order
        // of cellStyles follows cellXfs.
        ctx_.book.cellStyles.push_back(std::move(style));
    }

    struct Border {
        model::BorderEdge left, right, top, bottom;
    };

    ReadContext& ctx_;
    std::vector<Rgb> theme_;
    std::vector<Rgb> palette_;
    std::vector<model::CellStyle> fonts_;
    std::vector<std::optional<Rgb>> fills_;
    std::vector<Border> borders_;
    std::map<int, std::string> numberFormats_;  // the file's own, by id
};

}  // namespace

// The theme colours are taken from the context as they are now, so the theme must be read before
// the styles; with an empty list, colours given by theme index resolve to none.
void readStyles(ReadContext& ctx, std::string_view part) {
    StylesReader reader(ctx, ctx.themeColors);
    reader.read(part);
}

}  // namespace spreadsheet::xlsx
