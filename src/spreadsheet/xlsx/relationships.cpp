/*
 * Turns relationship parts into lists of package-wide part names and back into XML. Reading
 * resolves each internal target against the folder of the part that owns the relationships, and
 * writing makes it relative to that folder again or absolute from the root. External targets and
 * those starting with '#' keep their text both ways. Lookups scan in list order, so the first of
 * several matches wins.
 */
#include "spreadsheet/xlsx/relationships.h"

#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {

// The pointer goes into `items`, so adding to or destroying the list can invalidate it.
const Relationship* Relationships::byId(std::string_view id) const {
    for (const auto& r : items)
        if (r.id == id) return &r;
    return nullptr;
}

const Relationship* Relationships::byType(std::string_view kind) const {
    for (const auto& r : items)
        if (relationshipKind(r.type) == kind) return &r;
    return nullptr;
}

// Returns a view into `type`, which must outlive it; a type without a slash comes back whole.
std::string_view relationshipKind(std::string_view type) {
    auto slash = type.rfind('/');
    return slash == std::string_view::npos ? type : type.substr(slash + 1);
}

// An empty part gives "_rels/.rels", the relationships of the package itself.
std::string relationshipsPartOf(std::string_view part) {
    auto slash = part.rfind('/');
    std::string folder(slash == std::string_view::npos ? "" : part.substr(0, slash + 1));
    std::string name(slash == std::string_view::npos ? part : part.substr(slash + 1));
    return folder + "_rels/" + name + ".rels";
}

// For "xl/worksheets/sheet1.xml" and "../media/a.png" the segments start as xl, worksheets; ".."
// drops the second, giving "xl/media/a.png".
std::string resolveTarget(std::string_view part, std::string_view target) {
    std::vector<std::string> segments;
    // A leading slash counts from the package root, so no folder segments are put in front.
    if (!target.empty() && target.front() == '/') {
        target.remove_prefix(1);
    } else {
        auto slash = part.rfind('/');
        std::string_view folder = slash == std::string_view::npos ? "" : part.substr(0, slash);
        std::size_t start = 0;
        while (start < folder.size()) {
            auto end = folder.find('/', start);
            if (end == std::string_view::npos) end = folder.size();
            segments.emplace_back(folder.substr(start, end - start));
            start = end + 1;
        }
    }
    std::size_t start = 0;
    while (start <= target.size()) {
        auto end = target.find('/', start);
        if (end == std::string_view::npos) end = target.size();
        std::string_view segment = target.substr(start, end - start);
        if (segment == "..") {
            // At the root a further ".." is ignored.
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.emplace_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        if (!out.empty()) out += '/';
        out += s;
    }
    return out;
}

std::string relativeTarget(std::string_view from, std::string_view part) {
    auto slash = from.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "" : from.substr(0, slash + 1);
    // The folder keeps its trailing slash, so "xl/" cannot match "xlother/a.xml". Parts outside
    // the folder get a leading slash instead of "..", which resolveTarget reads back to the same
    // name.
    if (!folder.empty() && part.substr(0, folder.size()) == folder)
        return std::string(part.substr(folder.size()));
    return "/" + std::string(part);
}

Relationships readRelationships(ZipReader& zip, std::string_view part) {
    Relationships rels;
    std::string name = relationshipsPartOf(part);
    // Having no relationships part is normal and gives an empty list, not an error.
    if (!zip.has(name)) return rels;
    std::string text = zip.read(name);
    pugi::xml_document doc;
    parseXml(doc, text, zip.file(), name);
    forEach(doc.document_element(), "Relationship", [&](const pugi::xml_node& node) {
        Relationship r;
        r.id = attrText(node, "Id");
        r.type = attrText(node, "Type");
        r.external = attrText(node, "TargetMode") == "External";
        std::string_view target = attrText(node, "Target");
        // "#Sheet1!A1" is a place in this workbook, not a part.
        const bool place = !target.empty() && target.front() == '#';
        r.target = r.external || place ? std::string(target) : resolveTarget(part, target);
        rels.items.push_back(std::move(r));
    });
    return rels;
}

std::string writeRelationships(const Relationships& rels, std::string_view part) {
    std::string out = std::string(xmlDeclaration) + "<Relationships xmlns=\"" +
                      std::string(ns::packageRelationships) + "\">";
    for (const auto& r : rels.items) {
        out += "<Relationship Id=\"";
        appendEscaped(out, r.id, true);
        out += "\" Type=\"";
        appendEscaped(out, r.type, true);
        out += "\" Target=\"";
        // Relationship has no flag for such places, so the '#' is tested again here.
        const bool place = !r.target.empty() && r.target.front() == '#';
        appendEscaped(out, r.external || place ? r.target : relativeTarget(part, r.target), true);
        out += r.external ? "\" TargetMode=\"External\"/>" : "\"/>";
    }
    out += "</Relationships>";
    return out;
}

}  // namespace spreadsheet::xlsx
