#include "spreadsheet/xlsx/xml.h"

#include <cstdio>

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

std::string_view afterPrefix(const char* name) {
    std::string_view n(name);
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

}  // namespace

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
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            failRead(file, part, "the XML has a document type declaration, which is not allowed");
}

std::string_view localName(const pugi::xml_node& node) { return afterPrefix(node.name()); }
std::string_view localName(const pugi::xml_attribute& attr) { return afterPrefix(attr.name()); }

bool isElement(const pugi::xml_node& node, std::string_view local) {
    return node.type() == pugi::node_element && localName(node) == local;
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == local) return c;
    return {};
}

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

bool attrBool(const pugi::xml_node& node, std::string_view local, bool fallback) {
    auto a = attr(node, local);
    if (!a) return fallback;
    std::string_view v(a.value());
    return v == "1" || v == "true" || v == "on" || v == "t";
}

std::string_view relId(const pugi::xml_node& node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        auto colon = name.find(':');
        if (colon != std::string_view::npos && name.substr(colon + 1) == local) return a.value();
    }
    return {};
}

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
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return out;
}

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
            case '\n':
                if (attribute)
                    out += "&#10;";
                else
                    out += c;
                break;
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

std::string escaped(std::string_view text, bool attribute) {
    std::string out;
    appendEscaped(out, text, attribute);
    return out;
}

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
