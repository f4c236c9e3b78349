/*
 * Writes the package's list of content types, either from nothing or by editing a loaded one, and
 * answers which type a loaded package gives a part. Editing removes unwanted Override elements
 * from the parsed tree, then inserts the new ones as text before the root's closing tag.
 * PackageTypes reads the list once into two maps, and lookups use only those.
 */
#include "spreadsheet/xlsx/content_types.h"

#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

namespace {

// Takes the part name without its leading slash, which is added here. Both values go in unescaped,
// so they must already be fit for an attribute.
void appendOverride(std::string& out, std::string_view part, std::string_view type) {
    out += "<Override PartName=\"/" + std::string(part) + "\" ContentType=\"" + std::string(type) +
           "\"/>";
}

std::string overridesXml(const std::vector<PartType>& overrides) {
    std::string out;
    for (const auto& [part, type] : overrides) appendOverride(out, part, type);
    return out;
}

}  // namespace

std::string writeContentTypes(const std::vector<PartType>& overrides) {
    std::string out(xmlDeclaration);
    out += "<Types xmlns=\"" + std::string(ns::contentTypes) +
           "\"><Default Extension=\"rels\" ContentType=\"" +
           std::string(contentType::relationships) +
           "\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // The caller's list must not name the three parts added below, or they would be listed twice.
    out += overridesXml(overrides);
    appendOverride(out, "xl/workbook.xml", contentType::workbook);
    appendOverride(out, "xl/styles.xml", contentType::styles);
    appendOverride(out, "xl/sharedStrings.xml", contentType::sharedStrings);
    return out + "</Types>";
}

std::string writeContentTypes(std::string original, std::set<std::string> dropped,
                              const std::vector<PartType>& overrides, std::string_view file) {
    // The shared strings are always written anew, under their own name.
    dropped.insert("/xl/sharedStrings.xml");
    pugi::xml_document doc;
    parseXml(doc, original, file, contentTypesPart);
    auto root = doc.document_element();
    // The next sibling is fetched first because removing a node ends its use for walking on. Names
    // in dropped must have the leading slash and match PartName exactly.
    for (auto node = root.first_child(); node;) {
        auto next = node.next_sibling();
        if (localName(node) == "Override" && dropped.count(std::string(attrText(node, "PartName"))))
            root.remove_child(node);
        node = next;
    }
    std::string out = printed(root);
    if (!root) failWrite(file, "[Content_Types].xml is empty");
    // A list without entries closes itself; it is opened to take the overrides.
    if (!root.first_child() && out.ends_with("/>"))
        out.replace(out.size() - 2, 2, "></" + std::string(root.name()) + ">");
    // The last closing tag in the text is the root's own, so inserting before it puts the new
    // entries after those that stayed.
    auto close = out.rfind("</");
    if (close == std::string::npos) failWrite(file, "[Content_Types].xml is empty");
    std::string added;
    appendOverride(added, "xl/sharedStrings.xml", contentType::sharedStrings);
    out.insert(close, overridesXml(overrides) + added);
    return std::string(xmlDeclaration) + out;
}

namespace {

// Changes only ASCII letters, whatever the locale.
std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

PackageTypes::PackageTypes(std::string contentTypes, std::string_view file) {
    pugi::xml_document doc;
    parseXml(doc, contentTypes, file, contentTypesPart);
    auto root = doc.document_element();
    forEach(root, "Override", [&](const pugi::xml_node& node) {
        std::string_view part = attrText(node, "PartName");
        if (part.starts_with('/')) part.remove_prefix(1);
        // Stored without the slash, the form in which of() is asked. emplace keeps the first entry
        // when a part is listed twice, and the same holds for extensions below.
        overrides_.emplace(part, attrText(node, "ContentType"));
    });
    forEach(root, "Default", [&](const pugi::xml_node& node) {
        defaults_.emplace(lowerCase(attrText(node, "Extension")), attrText(node, "ContentType"));
    });
}

// Part names are compared exactly, extensions without regard to case: with no Override,
// "xl/media/image1.PNG" is looked up as "png".
std::string PackageTypes::of(std::string_view part) const {
    if (auto it = overrides_.find(std::string(part)); it != overrides_.end()) return it->second;
    auto dot = part.rfind('.');
    if (dot == std::string_view::npos) return {};
    auto it = defaults_.find(lowerCase(part.substr(dot + 1)));
    return it == defaults_.end() ? std::string() : it->second;
}

}  // namespace spreadsheet::xlsx
