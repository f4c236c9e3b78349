/*
 * Turns one piece of XML text at a time into flat vectors of nodes and attributes linked by index,
 * and lets XmlNode walk them as light cursors. parse scans from an offset and stores views into
 * the caller's string; when the outermost element closes, finished decodes those views in place.
 * That string must therefore stay alive and unmoved while nodes are in use, and the next parse
 * clears the tree. Text that stops too early gives `incomplete` with nothing decoded, so the
 * caller can append more and read again from the same offset.
 */
#include "spreadsheet/xlsx/xml_fragment.h"

#include <cstring>

namespace spreadsheet::xlsx {

namespace {

// Nodes store plain numbers instead: finished maps 1 to Text and 2 to LineEnds, while attribute
// values carry a flag and use Attribute.
enum class Decoding : std::uint8_t { None, Text, Attribute, LineEnds };

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "=" ends a name too, so that `r="A1"` stops after "r". In `<a="1">` the attribute loop then
// meets an empty name and reports it.
bool endsName(char c) { return isSpace(c) || c == '/' || c == '>' || c == '='; }

bool startsWith(const std::string& text, std::size_t pos, std::string_view prefix) {
    return text.compare(pos, prefix.size(), prefix) == 0;
}

// Writes without a bound: the room comes from the reference being replaced, whose spelling is
// longer than its UTF-8 form. For example "&#x20AC;" (8 bytes) becomes E2 82 AC.
void appendUtf8(char*& out, std::uint32_t code) {
    if (code < 0x80) {
        *out++ = char(code);
    } else if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
        *out++ = char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
        *out++ = char(0x80 | (code & 0x3F));
    }
}

// Decodes the reference at `in` (just after "&") into `out` when it is one
// that XML defines; returns the input position after it, or `in` when it is
// none, so that the "&" stays as written.
const char* decodeReference(const char* in, const char* end, char*& out) {
    if (in < end && *in == '#') {
        const char* p = in + 1;
        // Only a lowercase "x" marks hexadecimal; "&#X41;" fails on its first digit and stays as
        // written.
        bool hex = p < end && *p == 'x';
        if (hex) ++p;
        std::uint32_t code = 0;
        const char* digits = p;
        for (; p < end && *p != ';'; ++p) {
            int digit = -1;
            if (*p >= '0' && *p <= '9') digit = *p - '0';
            if (hex && *p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
            if (hex && *p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
            // Testing before the multiplication keeps `code` from overflowing: at most 0x10FFFF *
            // 16 + 15 still fits 32 bits. The value after the last digit is tested below the loop.
            // "#x41;" goes 4, then 4 * 16 + 1 = 65, which is "A".
            if (digit < 0 || code > 0x10FFFF) return in;
            code = code * (hex ? 16 : 10) + std::uint32_t(digit);
        }
        // Refuses a reference without ";" and one without digits ("&#;"). Nothing has been written
        // to `out` yet, so the text stays intact.
        if (p == end || p == digits || code > 0x10FFFF) return in;
        appendUtf8(out, code);
        return p + 1;
    }
    // The ";" is part of each name, so "&amp" without it does not match and stays as written.
    static constexpr std::pair<std::string_view, char> named[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& [name, c] : named) {
        if (std::size_t(end - in) >= name.size() &&
            std::memcmp(in, name.data(), name.size()) == 0) {
            *out++ = c;
            return in + name.size();
        }
    }
    return in;
}

// Decodes [begin, end) in place; texts turn line ends into "\n", attribute
// values turn them and tabs into spaces. Returns the decoded length.
std::size_t decode(char* begin, char* end, bool attribute) {
    // `out` never overtakes `in`, since each branch writes no more bytes than it consumes:
    // "a&lt;b" shrinks from 6 bytes to 3. Decoded output is not scanned again, so "&amp;lt;" gives
    // "&lt;" and not "<".
    char* out = begin;
    for (const char* in = begin; in < end;) {
        char c = *in++;
        if (c == '&') {
            // A decoded character skips the whitespace rules below, so "&#10;" in an attribute
            // stays a line feed while a literal one becomes a space.
            const char* after = decodeReference(in, end, out);
            if (after == in) *out++ = '&';
            in = after;
        } else if (c == '\r') {
            // "\r\n" counts as a single line end, giving one "\n" or one space.
            if (in < end && *in == '\n') ++in;
            *out++ = attribute ? ' ' : '\n';
        } else if (attribute && (c == '\n' || c == '\t')) {
            *out++ = ' ';
        } else {
            *out++ = c;
        }
    }
    return std::size_t(out - begin);
}

// Whether [begin, end) holds anything to decode.
bool needsDecoding(const std::string& text, std::size_t begin, std::size_t end, bool attribute) {
    // Must cover each character that decode changes, since a piece reported false here is never
    // passed to it. A lone "&" also gives true, which costs only a pass that changes nothing.
    for (std::size_t i = begin; i < end; ++i) {
        char c = text[i];
        if (c == '&' || c == '\r' || (attribute && (c == '\n' || c == '\t'))) return true;
    }
    return false;
}

// Line ends of a cdata section become "\n"; nothing else is decoded there.
std::size_t decodeLineEnds(char* begin, char* end) {
    // Separate from decode because "&amp;" in a cdata section is literally those five characters.
    char* out = begin;
    for (const char* in = begin; in < end;) {
        char c = *in++;
        if (c == '\r') {
            if (in < end && *in == '\n') ++in;
            c = '\n';
        }
        *out++ = c;
    }
    return std::size_t(out - begin);
}

// Decodes a view into `text` in place.
void decodeInPlace(std::string_view& view, Decoding how) {
    // The cast writes to the string that parse received as non-const. The view shrinks and
    // leftover bytes stay behind it, so the raw text of a finished element is no longer fit to be
    // parsed a second time.
    char* begin = const_cast<char*>(view.data());
    char* end = begin + view.size();
    std::size_t size = how == Decoding::LineEnds ? decodeLineEnds(begin, end)
                                                 : decode(begin, end, how == Decoding::Attribute);
    view = std::string_view(begin, size);
}

}  // namespace

// parse hands out this very pointer, so a `fail` callback can tell a document type declaration
// from malformed XML by comparing against it.
const char* const XmlFragment::doctypeProblem = "document type declaration";

std::int32_t XmlFragment::addNode(std::int32_t parent, Node node) {
    auto index = std::int32_t(nodes_.size());
    // May move the whole vector, which is why links are indexes and the reference to the parent is
    // taken only afterwards.
    nodes_.push_back(node);
    if (parent >= 0) {
        Node& p = nodes_[std::size_t(parent)];
        // lastChild lets a child be appended without walking its siblings, however many cells a
        // row has.
        if (p.lastChild >= 0)
            nodes_[std::size_t(p.lastChild)].nextSibling = index;
        else
            p.firstChild = index;
        p.lastChild = index;
    }
    return index;
}

std::size_t XmlFragment::parse(std::string& text, std::size_t s, const char*& problem,
                               std::size_t& where) {
    // Clearing keeps the vectors' capacity for the next element, but makes every XmlNode from the
    // previous read invalid.
    nodes_.clear();
    attributes_.clear();
    open_.clear();
    const std::size_t n = text.size();
    // The returned 0 is no position; read looks at `problem` and calls `fail` before it returns.
    auto malformed = [&](const char* description, std::size_t at) {
        problem = description;
        where = at;
        return std::size_t(0);
    };
    auto parent = [&] { return open_.empty() ? std::int32_t(-1) : open_.back(); };
    auto skipSpace = [&](std::size_t p) {
        while (p < n && isSpace(text[p])) ++p;
        return p;
    };
    // Each turn consumes one piece at `s`. With no element open, a text, comment, cdata section or
    // instruction returns at once; inside an element the loop goes on until the outermost one
    // closes.
    while (true) {
        // Nodes already added stay behind on `incomplete`, raw and partial, so root() means
        // nothing until a later read succeeds.
        if (s >= n) return incomplete;
        if (text[s] != '<') {
            std::size_t lt = text.find('<', s);
            // The end of a text shows only at the next "<", so blanks after the last element also
            // give `incomplete`.
            if (lt == std::string::npos) return incomplete;
            if (open_.empty()) return lt;  // text between elements says nothing
            // Judged on the raw text, so a reference such as "&#32;" counts as content.
            bool blank = true;
            for (std::size_t i = s; i < lt && blank; ++i) blank = isSpace(text[i]);
            // A blank text counts only as the element's sole content (a cell
            // holding " ").
            if (blank && lt + 1 >= n) return incomplete;
            // In `<t> </t>` the blank is kept: an end tag follows and the element has no child
            // yet. In `<row> <c/> </row>` both blanks go, the first because a start tag follows,
            // the second because the row has a child.
            if (!blank || (text[lt + 1] == '/' && nodes_[std::size_t(parent())].firstChild < 0))
                addText(s, lt, text, needsDecoding(text, s, lt, false) ? 1 : 0);
            s = lt;
            continue;
        }
        if (s + 1 >= n) return incomplete;
        char next = text[s + 1];
        if (next == '/') {
            if (open_.empty()) return malformed("Start-end tags mismatch", s);
            std::size_t e = s + 2;
            while (e < n && !endsName(text[e])) ++e;
            std::string_view name(text.data() + s + 2, e - s - 2);
            e = skipSpace(e);
            // Comes before the comparison, since a name cut off by the end of the text ("</ro" for
            // "row") would look like a mismatch.
            if (e >= n) return incomplete;
            // Compares the full names, so "<x:c>" must be closed by "</x:c>" and not by "</c>".
            if (name != nodes_[std::size_t(open_.back())].name)
                return malformed("Start-end tags mismatch", s);
            if (text[e] != '>') return malformed("Error parsing end element tag", e);
            open_.pop_back();
            s = e + 1;
            if (open_.empty()) return finished(s);
            continue;
        }
        if (next == '!') {
            // Nine is the length of both "<![CDATA[" and "<!DOCTYPE"; with fewer characters a
            // cut-off start could be taken for an unrecognized tag.
            if (n - s < 9) return incomplete;
            if (startsWith(text, s, "<!--")) {
                std::size_t end = text.find("-->", s + 4);
                if (end == std::string::npos) return incomplete;
                s = end + 3;
                if (open_.empty()) return s;
                continue;
            }
            if (startsWith(text, s, "<![CDATA[")) {
                std::size_t end = text.find("]]>", s + 9);
                if (end == std::string::npos) return incomplete;
                // addText needs an open element. A cdata section is a node of its own even next to
                // text, and is kept even when blank.
                if (!open_.empty()) addText(s + 9, end, text, 2);
                s = end + 3;
                if (open_.empty()) return s;
                continue;
            }
            if (startsWith(text, s, "<!DOCTYPE")) return malformed(doctypeProblem, s);
            return malformed("Unrecognized tag", s);
        }
        if (next == '?') {
            // An XML declaration also ends up here and is skipped like any instruction.
            std::size_t end = text.find("?>", s + 2);
            if (end == std::string::npos) return incomplete;
            s = end + 2;
            if (open_.empty()) return s;
            continue;
        }
        // A start tag and its attributes.
        std::size_t e = s + 1;
        while (e < n && !endsName(text[e])) ++e;
        if (e >= n) return incomplete;
        if (e == s + 1) return malformed("Error parsing start element tag", s);
        Node element;
        element.name = std::string_view(text.data() + s + 1, e - s - 1);
        // An element's attributes lie next to each other in the vector, because its tag is read to
        // the end before a child can add any.
        element.firstAttribute = std::uint32_t(attributes_.size());
        std::int32_t index = addNode(parent(), element);
        while (true) {
            e = skipSpace(e);
            if (e >= n) return incomplete;
            if (text[e] == '/') {
                if (e + 1 >= n) return incomplete;
                if (text[e + 1] != '>') return malformed("Error parsing start element tag", e);
                // A self-closed element never enters `open_`, so what follows becomes its sibling.
                s = e + 2;
                if (open_.empty()) return finished(s);
                break;
            }
            if (text[e] == '>') {
                open_.push_back(index);
                s = e + 1;
                break;
            }
            std::size_t nameStart = e;
            while (e < n && !endsName(text[e])) ++e;
            if (e == nameStart) return malformed("Error parsing attribute", e);
            std::string_view name(text.data() + nameStart, e - nameStart);
            e = skipSpace(e);
            if (e >= n) return incomplete;
            if (text[e] != '=') return malformed("Error parsing attribute", e);
            e = skipSpace(e + 1);
            if (e >= n) return incomplete;
            char quote = text[e];
            if (quote != '"' && quote != '\'') return malformed("Error parsing attribute", e);
            // Only the same quote ends the value, so it may hold the other quote, "<", ">" or "/".
            std::size_t close = text.find(quote, e + 1);
            if (close == std::string::npos) return incomplete;
            attributes_.push_back({name,
                                   {text.data() + e + 1, close - e - 1},
                                   needsDecoding(text, e + 1, close, true)});
            ++nodes_[std::size_t(index)].attributeCount;
            e = close + 1;
        }
    }
}

// Needs an open element; both calls in parse make sure of it first.
void XmlFragment::addText(std::size_t begin, std::size_t end, const std::string& text,
                          std::uint8_t decoding) {
    Node node;
    node.text = std::string_view(text.data() + begin, end - begin);
    node.decoding = decoding;
    addNode(open_.back(), node);
}

// The views cover separate stretches of the text, so shrinking one in place leaves the others
// valid.
std::size_t XmlFragment::finished(std::size_t end) {
    // Decoding waits for the element's end, since text cut off by the end of
    // a piece is read again with the next one.
    for (auto& node : nodes_)
        if (node.decoding)
            decodeInPlace(node.text, node.decoding == 1 ? Decoding::Text : Decoding::LineEnds);
    for (auto& attribute : attributes_)
        if (attribute.decode) decodeInPlace(attribute.value, Decoding::Attribute);
    return end;
}

// parse refuses empty element names, so an empty name marks a text. Like the other accessors here,
// this needs a node that tests true.
bool XmlNode::isElement() const { return !tree_->nodes_[std::size_t(index_)].name.empty(); }

std::string_view XmlNode::localName() const {
    std::string_view name = tree_->nodes_[std::size_t(index_)].name;
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view XmlNode::attribute(std::string_view name, bool* found) const {
    const auto& node = tree_->nodes_[std::size_t(index_)];
    // If a name is written twice, both are stored and the first one wins here.
    for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
        const auto& a = tree_->attributes_[node.firstAttribute + i];
        if (a.name == name) {
            if (found) *found = true;
            return a.value;
        }
    }
    if (found) *found = false;
    return {};
}

std::size_t XmlNode::attributeCount() const {
    return tree_->nodes_[std::size_t(index_)].attributeCount;
}

// `i` must be below attributeCount(); beyond it lie the attributes of later elements, or the end
// of the vector.
std::pair<std::string_view, std::string_view> XmlNode::attributeAt(std::size_t i) const {
    const auto& a = tree_->attributes_[tree_->nodes_[std::size_t(index_)].firstAttribute + i];
    return {a.name, a.value};
}

XmlNode XmlNode::firstChild() const {
    auto index = tree_->nodes_[std::size_t(index_)].firstChild;
    return index < 0 ? XmlNode() : XmlNode(tree_, index);
}

XmlNode XmlNode::nextSibling() const {
    auto index = tree_->nodes_[std::size_t(index_)].nextSibling;
    return index < 0 ? XmlNode() : XmlNode(tree_, index);
}

XmlNode XmlNode::child(std::string_view local) const {
    for (XmlNode c = firstChild(); c; c = c.nextSibling())
        if (c.isElement() && c.localName() == local) return c;
    return {};
}

// A comment or cdata section splits a text: `<t>a<!-- -->b</t>` gives only "a".
std::string_view XmlNode::text() const {
    for (XmlNode c = firstChild(); c; c = c.nextSibling())
        if (!c.isElement()) return tree_->nodes_[std::size_t(c.index_)].text;
    return {};
}

std::string XmlNode::textOf(std::string_view local) const {
    std::string out;
    // Depth-first through the descendants without recursion: a file decides
    // how deep they nest.
    std::vector<XmlNode> pending;
    for (XmlNode c = firstChild(); c;) {
        bool descend = false;
        if (c.isElement()) {
            // A matching element adds its first text and is not searched further; an rPh is passed
            // over with all it holds.
            if (c.localName() == local)
                out += c.text();
            else if (c.localName() != "rPh" && c.firstChild())
                descend = true;
        }
        if (descend) {
            // Remembers where to go on after the subtree; this may be an empty node when there is
            // no sibling.
            pending.push_back(c.nextSibling());
            c = c.firstChild();
            continue;
        }
        c = c.nextSibling();
        // Climbs past levels whose remembered sibling was empty; the walk ends when none is left.
        while (!c && !pending.empty()) {
            c = pending.back();
            pending.pop_back();
        }
    }
    return out;
}

}  // namespace spreadsheet::xlsx
