#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// XML access shared by every part: safe parsing and lookups by local name,
// since some writers prefix the spreadsheet namespace ("x:sheet").
namespace spreadsheet::xlsx {

// A part's XML as UTF-8 text: UTF-16 (with or without a byte-order mark)
// and ISO-8859-1 are converted and their declaration dropped; another
// declared encoding is refused, naming the file and the part.
std::string asUtf8(std::string bytes, std::string_view file, std::string_view part);
// Whether a part that starts with `start` (its first bytes) is UTF-8 text
// already, which asUtf8 would give back as it is.
bool isUtf8Text(std::string_view start);

// Parses `text` in place (the document points into it). Refuses a document
// type declaration, since a part never needs one and entities are a way to
// blow up memory. `fragment` parses a run of elements without a root.
void parseXml(pugi::xml_document& doc, std::string& text, std::string_view file,
              std::string_view part, bool fragment = false);

std::string_view localName(const pugi::xml_node& node);
std::string_view localName(const pugi::xml_attribute& attr);
bool isElement(const pugi::xml_node& node, std::string_view local);

// The first child element with that local name; empty when there is none.
pugi::xml_node child(const pugi::xml_node& node, std::string_view local);
// An attribute by its exact name, prefix included ("r:id" is found by relId).
pugi::xml_attribute attr(const pugi::xml_node& node, std::string_view local);
std::string_view attrText(const pugi::xml_node& node, std::string_view local);
bool attrBool(const pugi::xml_node& node, std::string_view local, bool fallback);
// The relationship id of a node (r:id, r:embed or another prefixed name).
std::string_view relId(const pugi::xml_node& node, std::string_view local = "id");
// The text of every descendant element called `local` ("t" in rich text).
std::string textOf(const pugi::xml_node& node, std::string_view local = "t");

// Calls f(child) for each child element with that local name.
template <class F>
void forEach(const pugi::xml_node& node, std::string_view local, F&& f) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == local) f(c);
}

// The content of markup-compatibility wrappers: the first mc:Choice, else
// the mc:Fallback; the node itself when it is no wrapper.
pugi::xml_node unwrapAlternate(const pugi::xml_node& node);

// Attribute and text escaping for writing.
void appendEscaped(std::string& out, std::string_view text, bool attribute);
std::string escaped(std::string_view text, bool attribute);
// The texts of cells and comments, and sheet names, carry what XML cannot as
// "_xHHHH_" (a UTF-16 code unit in hexadecimal), and an underscore that would
// start such an escape as "_x005F_". Decoding turns them back; writing escapes
// both.
std::string decodeEscapes(std::string_view text);
void appendEscapedString(std::string& out, std::string_view text, bool attribute = false);
// The node as XML text, without indentation.
std::string printed(const pugi::xml_node& node);

}  // namespace spreadsheet::xlsx
