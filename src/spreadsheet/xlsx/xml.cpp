/*
 * Takes the bytes of a package part to a parsed tree, and text and nodes back to XML. asUtf8()
 * brings a part to UTF-8, and parseXml() then parses such a string in place. The lookups compare
 * element names without their namespace prefix, because files choose prefixes freely. On the way
 * out appendEscaped() deals with XML's own special characters, while appendEscapedString() and
 * decodeEscapes() form a pair for the _xHHHH_ escapes in strings.
 */
#include "spreadsheet/xlsx/xml.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

// The code unit of an "_xHHHH_" escape at `at`, or -1 when there is none.
int escapeAt(std::string_view text, std::size_t at) {
    // An escape takes seven characters: "_x000D_" gives 13. The subtraction is unsigned, so `at`
    // must not exceed the size.
    if (text.size() - at < 7 || text[at] != '_' || text[at + 1] != 'x' || text[at + 6] != '_')
        return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Writes one to four bytes: 0xE9 becomes C3 A9. Surrogate halves are not checked for, so callers
// have to pair them or keep them out.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// "x:row" gives "row". The result points into the node's own name and copies nothing.
std::string_view afterPrefix(const char* name) {
    std::string_view n(name);
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// The encoding the declaration at the start of `text` names; empty without one.
std::string declaredEncoding(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml") return {};
    const auto end = text.find("?>");
    std::string_view declaration = text.substr(0, end);
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    // XML allows either quote, so the closing one has to match the opening one.
    const auto open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos) return {};
    const auto close = declaration.find(declaration[open], open + 1);
    std::string name(declaration.substr(open + 1, close - open - 1));
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The text without its declaration, which would name the old encoding.
std::string withoutDeclaration(std::string text) {
    if (text.rfind("<?xml", 0) == 0) {
        const auto end = text.find("?>");
        text.erase(0, end == std::string::npos ? text.size() : end + 2);
    }
    return text;
}

std::string fromUtf16(std::string_view bytes, bool bigEndian, std::string_view file,
                      std::string_view part) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? std::uint32_t(a << 8 | b) : std::uint32_t(b << 8 | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        // Two halves make one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Halves that get here have no partner, and UTF-8 has no form for them.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            failRead(file, part, "the part's UTF-16 text is malformed");
        appendUtf8(out, unit);
    }
    return out;
}

}  // namespace

// UTF-16 shows by its byte order mark or by "<?" spread over four bytes. That test goes first
// because declaredEncoding() reads single-byte text. The literals hold zero bytes, hence their
// explicit length. No declared encoding means UTF-8, and ASCII is a subset of it.
bool isUtf8Text(std::string_view start) {
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF" ||
        start.substr(0, 4) == std::string_view("<\0?\0", 4) ||
        start.substr(0, 4) == std::string_view("\0<\0?", 4))
        return false;
    const std::string encoding = declaredEncoding(start);
    return encoding.empty() || encoding == "utf-8" || encoding == "us-ascii" || encoding == "ascii";
}

// UTF-8 text comes back unchanged, mark and declaration included; converted text loses both, since
// parseXml() detects the encoding anew.
std::string asUtf8(std::string bytes, std::string_view file, std::string_view part) {
    std::string_view b = bytes;
    if (isUtf8Text(b)) return bytes;
    const bool littleBom = b.substr(0, 2) == "\xFF\xFE";
    const bool bigBom = b.substr(0, 2) == "\xFE\xFF";
    if (littleBom || bigBom) return withoutDeclaration(fromUtf16(b.substr(2), bigBom, file, part));
    if (b.substr(0, 4) == std::string_view("<\0?\0", 4))
        return withoutDeclaration(fromUtf16(b, false, file, part));
    if (b.substr(0, 4) == std::string_view("\0<\0?", 4))
        return withoutDeclaration(fromUtf16(b, true, file, part));
    const std::string encoding = declaredEncoding(b);
    if (encoding == "iso-8859-1" || encoding == "latin1") {
        std::string out;
        out.reserve(bytes.size());
        // A Latin-1 byte is its own code point; the cast keeps bytes from 0x80 up from going
        // negative.
        for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
        return withoutDeclaration(std::move(out));
    }
    failRead(file, part,
             "the part is encoded in " + encoding.substr(0, 40) + ", which is not supported");
}

// pugixml parses inside `text` and its nodes point into it, so `text` has to stay alive and
// unchanged as long as `doc` is used.
void parseXml(pugi::xml_document& doc, std::string& text, std::string_view file,
              std::string_view part, bool fragment) {
    // Whitespace-only texts (" " in a cell or a rich-text run) are content.
    unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    if (fragment) options |= pugi::parse_fragment;
    auto result = doc.load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result)
        failRead(file, part,
                 std::string("the XML is malformed (") + result.description() + " at offset " +
                     std::to_string(result.offset) + ")");
    // parse_doctype makes the declaration a node; without that option pugixml would skip it
    // silently and this check would find nothing.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            failRead(file, part, "the XML has a document type declaration, which is not allowed");
}

std::string_view localName(const pugi::xml_node& node) { return afterPrefix(node.name()); }
std::string_view localName(const pugi::xml_attribute& attr) { return afterPrefix(attr.name()); }

bool isElement(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && localName(node) == local;
}

// Searches direct children only. With no match the result is a null node, in which these lookups
// in turn find nothing, so calls can be chained.
pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == local) return c;
    return {};
}

// Compares the whole name: with the attributes id="3" and r:id="rId1", asking for "id" gives 3
// here and rId1 from relId().
pugi::xml_attribute attr(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        if (name == local) return a;
    }
    return {};
}

std::string_view attrText(const pugi::xml_node& node, std::string_view local) {
    auto a = attr(node, local);
    return a ? std::string_view(a.value()) : std::string_view{};
}

// The fallback is for a missing attribute only; a present one with another value, such as "0" or
// "off", is false.
bool attrBool(const pugi::xml_node& node, std::string_view local, bool fallback) {
    auto a = attr(node, local);
    if (!a) return fallback;
    std::string_view v(a.value());
    return v == "1" || v == "true" || v == "on" || v == "t";
}

// Takes whatever prefix comes, since files may bind the relationships namespace to another one,
// but not a name without prefix.
std::string_view relId(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        auto colon = name.find(':');
        if (colon != std::string_view::npos && name.substr(colon + 1) == local) return a.value();
    }
    return {};
}

// Walks the subtree in document order without recursion: runs holding "ab" and "cd" give "abcd".
std::string textOf(const pugi::xml_node& node, std::string_view local) {
    std::string out;
    for (pugi::xml_node n = node.first_child(); n;) {
        if (n.type() == pugi::node_element && localName(n) == local) {
            out += n.text().get();
        } else if (n.type() == pugi::node_element && localName(n) != "rPh" && n.first_child()) {
            // Phonetic runs (rPh) are reading aids, not part of the text.
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != node) n = n.parent();
        // Back at the starting node the subtree is done; going on would reach its siblings.
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return out;
}

// The first Choice wins, and the result is null when there is neither Choice nor Fallback.
pugi::xml_node unwrapAlternate(const pugi::xml_node& node) {
    if (!isElement(node, "AlternateContent")) return node;
    if (auto choice = child(node, "Choice")) return choice;
    return child(node, "Fallback");
}

void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                if (attribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            // Parsers turn a bare line break or tab in an attribute into a space, so both go out
            // as references there.
            case '\n':
                if (attribute)
                    out += "&#10;";
                else
                    out += c;
                break;
            // A bare carriage return would be read back as a line feed, even in element text.
            case '\r':
                out += "&#13;";
                break;
            case '\t':
                if (attribute)
                    out += "&#9;";
                else
                    out += c;
                break;
            default:
                // Control characters are not allowed in XML 1.0; files encode them.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[12];
                    std::snprintf(buf, sizeof buf, "_x%04X_", unsigned(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
}

// Decoded text is not looked at again: "_x005F_x0041_" becomes "_x0041_", not "A".
std::string decodeEscapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int unit = escapeAt(text, i);
        // A zero escape stays as written, so decoding puts no zero byte into the text.
        if (unit < 0 || unit == 0) {
            out += text[i++];
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A character beyond the basic plane comes as two escapes.
            const int low = escapeAt(text, i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((std::uint32_t(unit) - 0xD800) << 10) +
                                    (std::uint32_t(low) - 0xDC00));
                i += 14;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            out += text[i++];  // a lone half of a pair stays as written
            continue;
        }
        appendUtf8(out, std::uint32_t(unit));
        i += 7;
    }
    return out;
}

// Marks text that only looks like an escape: "_x0041_" goes out as "_x005F_x0041_", which
// decodeEscapes() turns back into the original instead of "A".
void appendEscapedString(std::string& out, std::string_view text, bool attribute) {
    std::size_t start = 0;
    // The search goes on one character later because a closing underscore can open the next
    // escape, as in "_x0041_x0042_".
    for (std::size_t i = text.find("_x"); i != std::string_view::npos; i = text.find("_x", i + 1)) {
        if (escapeAt(text, i) < 0) continue;
        appendEscaped(out, text.substr(start, i - start), attribute);
        out += "_x005F_";
        start = i + 1;
    }
    appendEscaped(out, text.substr(start), attribute);
}

std::string escaped(std::string_view text, bool attribute) {
    std::string out;
    appendEscaped(out, text, attribute);
    return out;
}

// format_raw adds no indentation or line breaks, which would become content. Prefixes declared on
// an ancestor are not declared in the result.
std::string printed(const pugi::xml_node& node) {
    struct Sink : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } sink;
    node.print(sink, "", pugi::format_raw);
    return sink.out;
}

}  // namespace spreadsheet::xlsx
