#include "spreadsheet/xlsx/rich_text.h"

#include <algorithm>

#include "spreadsheet/detail/text.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/styles.h"

namespace spreadsheet::xlsx {

namespace {

// One walk over the elements of both kinds of tree: pugixml's for the
// shared strings, the streamed fragment's for the cells.
bool isElementNode(const pugi::xml_node& n) { return n.type() == pugi::node_element; }
bool isElementNode(const XmlNode& n) { return n.isElement(); }
std::string_view nameOf(const pugi::xml_node& n) { return localName(n); }
std::string_view nameOf(const XmlNode& n) { return n.localName(); }
pugi::xml_node firstOf(const pugi::xml_node& n) { return n.first_child(); }
XmlNode firstOf(const XmlNode& n) { return n.firstChild(); }
pugi::xml_node nextOf(const pugi::xml_node& n) { return n.next_sibling(); }
XmlNode nextOf(const XmlNode& n) { return n.nextSibling(); }
std::string_view ownText(const pugi::xml_node& n) { return n.text().get(); }
std::string_view ownText(const XmlNode& n) { return n.text(); }
std::string allText(const pugi::xml_node& n) { return textOf(n); }
std::string allText(const XmlNode& n) { return n.textOf(); }

template <class F>
void forEachAttribute(const pugi::xml_node& n, F&& f) {
    for (auto a = n.first_attribute(); a; a = a.next_attribute()) f(a.name(), a.value());
}
template <class F>
void forEachAttribute(const XmlNode& n, F&& f) {
    for (std::size_t i = 0; i < n.attributeCount(); ++i) {
        auto [name, value] = n.attributeAt(i);
        f(name, value);
    }
}

template <class Node>
Node childNamed(const Node& node, std::string_view local) {
    for (Node c = firstOf(node); c; c = nextOf(c))
        if (isElementNode(c) && nameOf(c) == local) return c;
    return Node();
}

template <class Node>
bool hasRunProperties(const Node& element) {
    for (Node c = firstOf(element); c; c = nextOf(c))
        if (isElementNode(c) && nameOf(c) == "r" && childNamed(c, "rPr")) return true;
    return false;
}

// The properties element as XML again, its elements by their local names so
// that it can go into a part with any prefix. Its elements are empty ones
// with attributes; what a file puts below them is no property and is left out.
template <class Node>
std::string printedProperties(const Node& rPr) {
    std::string out = "<rPr>";
    for (Node c = firstOf(rPr); c; c = nextOf(c)) {
        if (!isElementNode(c)) continue;
        out += '<';
        out += nameOf(c);
        forEachAttribute(c, [&](std::string_view name, std::string_view value) {
            out += ' ';
            out += name;
            out += "=\"";
            appendEscaped(out, value, true);
            out += '"';
        });
        out += "/>";
    }
    out += "</rPr>";
    return out;
}

// A run of `length` characters from character `start` (0-based) with the
// font of its properties.
model::CharacterRun runOf(std::string properties, std::size_t start, std::size_t length,
                          const ReadContext& ctx) {
    model::CharacterRun run;
    run.start = int(start + 1);
    run.length = int(length);
    pugi::xml_document doc;
    doc.load_string(properties.c_str());  // printed above, so well-formed
    auto rPr = doc.document_element();
    auto flag = [&](std::string_view element) {
        auto node = child(rPr, element);
        return node && attrBool(node, "val", true);
    };
    auto& font = run.font;
    if (auto name = child(rPr, "rFont")) font.name = attrText(name, "val");
    if (auto size = child(rPr, "sz"))
        font.size = std::clamp(number(attrText(size, "val"), 11), 1.0, 409.0);
    font.bold = flag("b");
    font.italic = flag("i");
    if (auto rgb = colorOf(child(rPr, "color"), ctx.themeColors, ctx.palette))
        // The object model's colours are 0xBBGGRR.
        font.color = int((*rgb & 0xFF) << 16 | (*rgb & 0xFF00) | ((*rgb >> 16) & 0xFF));
    run.strikeout = flag("strike");
    if (auto u = child(rPr, "u")) run.underline = attrText(u, "val") != "none";
    run.fontAsRead = font;
    run.properties = std::move(properties);
    return run;
}

template <class Node>
RichText read(const Node& element, const ReadContext& ctx) {
    RichText rich;
    if (!hasRunProperties(element)) {
        rich.text = decodeEscapes(allText(element));
        return rich;
    }
    std::size_t at = 0;  // characters so far
    for (Node c = firstOf(element); c; c = nextOf(c)) {
        if (!isElementNode(c) || nameOf(c) == "rPh") continue;
        std::string piece = decodeEscapes(nameOf(c) == "t" ? std::string(ownText(c)) : allText(c));
        const std::size_t length = detail::characterCount(piece);
        Node properties = nameOf(c) == "r" ? childNamed(c, "rPr") : Node();
        if (properties && length > 0)
            rich.runs.push_back(runOf(printedProperties(properties), at, length, ctx));
        at += length;
        rich.text += piece;
    }
    return rich;
}

}  // namespace

RichText readRichText(const pugi::xml_node& element, const ReadContext& ctx) {
    return read(element, ctx);
}

RichText readRichText(const XmlNode& element, const ReadContext& ctx) { return read(element, ctx); }

}  // namespace spreadsheet::xlsx
