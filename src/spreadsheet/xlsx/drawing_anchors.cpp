/*
 * Converts between a drawing's anchors and the model's shapes, in both directions. Reading takes
 * the placement, cell corners, rotation and rectangle from an anchor and its object. Writing
 * either produces the opening and closing markup of a new anchor or patches the anchors of a
 * loaded drawing in place. Patching finds a shape's anchor by its position in the order in which
 * forEachAnchor visits them, so that order ties the model to the file. Lengths are EMUs in the
 * file and points in the model.
 */
#include "spreadsheet/xlsx/drawing_anchors.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/sheet_geometry.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

namespace {

// Farther than any sheet reaches (about 1.7 million points of rows), and
// small enough that its EMUs fit in 64 bits.
constexpr double largestPoints = 1e7;

// The limit applies on reading as well as in emu(), so an absurd value in a file cannot reach the
// geometry code.
double points(std::string_view emus) {
    return std::clamp(number(emus) / emuPerPoint, -largestPoints, largestPoints);
}

// Column and row count from zero and are held inside the sheet, so a marker beyond the last column
// lands in the last one. Negative offsets become 0.
model::CellAnchor cellAnchor(const pugi::xml_node& marker) {
    return {std::clamp(integer(child(marker, "col").text().get()), 0, maxColumns - 1),
            std::clamp(integer(child(marker, "row").text().get()), 0, maxRows - 1),
            std::max(0.0, points(child(marker, "colOff").text().get())),
            std::max(0.0, points(child(marker, "rowOff").text().get()))};
}

// The object's transform wherever the object keeps it.
pugi::xml_node objectTransform(const pugi::xml_node& object) {
    for (pugi::xml_node c = object.first_child(); c; c = c.next_sibling()) {
        std::string_view name = localName(c);
        // Graphic frames hold the transform directly, shapes and pictures inside spPr, groups
        // inside grpSpPr. The first of these decides, even when its xfrm is missing and the result
        // is empty.
        if (name == "xfrm") return c;
        if (name == "spPr" || name == "grpSpPr") return child(c, "xfrm");
    }
    return {};
}

// A transform the writer filled in; controls carry zeros there.
bool isMeasured(const pugi::xml_node& xfrm) {
    return number(attrText(child(xfrm, "ext"), "cx")) > 0;
}

// The markers present count as much as the element's name: a twoCellAnchor without "to" reads as
// move, and one without "from" as free floating. editAs matters only when both are there, and its
// absence means move and size.
model::Placement placementOf(const pugi::xml_node& anchor) {
    std::string_view kind = localName(anchor);
    if (kind == "absoluteAnchor" || !child(anchor, "from")) return model::Placement::freeFloating;
    if (kind == "oneCellAnchor" || !child(anchor, "to")) return model::Placement::move;
    std::string_view editAs = attrText(anchor, "editAs");
    if (editAs == "oneCell") return model::Placement::move;
    if (editAs == "absolute") return model::Placement::freeFloating;
    return model::Placement::moveAndSize;
}

// Changes an attribute in place when it exists, since appending would give the element the same
// attribute twice.
void set(pugi::xml_node node, const char* name, const std::string& value) {
    if (auto a = node.attribute(name))
        a.set_value(value.c_str());
    else
        node.append_attribute(name) = value.c_str();
}

// Rewrites the elements the marker has; a missing one is not created.
void setMarker(const pugi::xml_node& marker, const model::CellAnchor& anchor) {
    child(marker, "col").text().set(std::to_string(anchor.column).c_str());
    child(marker, "colOff").text().set(emu(anchor.columnOffset).c_str());
    child(marker, "row").text().set(std::to_string(anchor.row).c_str());
    child(marker, "rowOff").text().set(emu(anchor.rowOffset).c_str());
}

// The order col, colOff, row, rowOff is fixed by the drawing schema. The xdr prefix must be
// declared by the markup around it.
std::string markerXml(const char* name, const model::CellAnchor& anchor) {
    return std::string("<xdr:") + name + "><xdr:col>" + std::to_string(anchor.column) +
           "</xdr:col><xdr:colOff>" + emu(anchor.columnOffset) + "</xdr:colOff><xdr:row>" +
           std::to_string(anchor.row) + "</xdr:row><xdr:rowOff>" + emu(anchor.rowOffset) +
           "</xdr:rowOff></xdr:" + name + ">";
}

// Sets an anchor read from the file, and its object's transform, to where the shape is now.
void setAnchor(const pugi::xml_node& anchor, const model::Sheet& sheet, const model::Shape& shape) {
    const auto corners = shapeCorners(sheet, shape);
    const model::Box box = shapeBox(sheet, shape);
    // Only what the anchor already contains is updated, so a oneCellAnchor stays one. Cells and
    // rectangle are both taken from the shape's present position, so the forms agree.
    if (auto from = child(anchor, "from")) setMarker(from, corners.from);
    if (auto to = child(anchor, "to")) setMarker(to, corners.to);
    if (auto pos = child(anchor, "pos")) {
        set(pos, "x", emu(box.left));
        set(pos, "y", emu(box.top));
    }
    if (auto ext = child(anchor, "ext")) {
        set(ext, "cx", emu(box.width));
        set(ext, "cy", emu(box.height));
    }
    auto xfrm = objectTransform(anchorObject(anchor));
    // Transforms without a width stay as they are, matching readPlacement, which ignores them and
    // uses the anchor.
    if (!isMeasured(xfrm)) return;
    if (auto off = child(xfrm, "off")) {
        set(off, "x", emu(box.left));
        set(off, "y", emu(box.top));
    }
    auto ext = child(xfrm, "ext");
    set(ext, "cx", emu(box.width));
    set(ext, "cy", emu(box.height));
}

}  // namespace

void forEachAnchor(const pugi::xml_node& drawing,
                   const std::function<void(const pugi::xml_node&)>& visit) {
    // Walked with a list, since a file's nesting must not decide how deep
    // the stack goes; children are pushed last first, to come off in order.
    std::vector<pugi::xml_node> pending;
    auto pushChildren = [&](const pugi::xml_node& node) {
        for (pugi::xml_node n = node.last_child(); n; n = n.previous_sibling())
            pending.push_back(n);
    };
    pushChildren(drawing);
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        pugi::xml_node content = unwrapAlternate(node);
        if (content != node) {
            // The wrapper's children take its place on top of the list, which keeps document
            // order: for A, wrapper(B, C), D the visits are A, B, C, D.
            pushChildren(content);
            continue;
        }
        std::string_view name = localName(node);
        // Other elements are passed over without looking inside them.
        if (name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor")
            visit(node);
    }
}

pugi::xml_node anchorObject(const pugi::xml_node& anchor) {
    for (pugi::xml_node n = anchor.first_child(); n; n = n.next_sibling()) {
        pugi::xml_node object = unwrapAlternate(n);
        // Inside a wrapper the object is the first child of the chosen branch; later children are
        // not examined.
        if (object != n) object = object.first_child();
        std::string_view kind = localName(object);
        if (kind == "sp" || kind == "pic" || kind == "grpSp" || kind == "cxnSp" ||
            kind == "graphicFrame" || kind == "contentPart")
            return object;
    }
    return {};
}

// The rectangle comes from the first source available: the object's transform, then pos with ext,
// then the "from" cell with ext, then the two cells. If none applies, the box is left untouched.
// Cells are measured against the sheet as it stands at the call.
void readPlacement(model::Shape& shape, const pugi::xml_node& anchor, const pugi::xml_node& object,
                   const model::Sheet& sheet, bool measure) {
    shape.placement = placementOf(anchor);
    auto from = child(anchor, "from"), to = child(anchor, "to");
    if (from) shape.from = cellAnchor(from);
    if (to) shape.to = cellAnchor(to);
    auto xfrm = objectTransform(object);
    // The file counts in 60000ths of a degree, so 5400000 is 90.
    if (xfrm) shape.rotation = number(attrText(xfrm, "rot")) / 60000;
    model::Box& box = shape.box;
    if (isMeasured(xfrm)) {
        auto off = child(xfrm, "off"), ext = child(xfrm, "ext");
        box = {points(attrText(off, "x")), points(attrText(off, "y")), points(attrText(ext, "cx")),
               points(attrText(ext, "cy"))};
        return;
    }
    auto size = child(anchor, "ext");
    if (auto pos = child(anchor, "pos")) {
        box = {points(attrText(pos, "x")), points(attrText(pos, "y")), points(attrText(size, "cx")),
               points(attrText(size, "cy"))};
    } else if (from && size) {
        box = {anchorX(sheet, shape.from), anchorY(sheet, shape.from), points(attrText(size, "cx")),
               points(attrText(size, "cy"))};
    } else if (from && to && (measure || shape.placement != model::Placement::moveAndSize)) {
        box.left = anchorX(sheet, shape.from);
        box.top = anchorY(sheet, shape.from);
        // A "to" marker before "from" gives a width of 0 rather than a negative one.
        box.width = std::max(0.0, anchorX(sheet, shape.to) - box.left);
        box.height = std::max(0.0, anchorY(sheet, shape.to) - box.top);
    }
}

std::string emu(double points) {
    return std::to_string(
        std::llround(std::clamp(points, -largestPoints, largestPoints) * emuPerPoint));
}

// The object's markup follows this text and then anchorEnd, which chooses its closing tag by the
// same placement. The placement must therefore not change between the two calls.
std::string anchorStart(const model::Sheet& sheet, const model::Shape& shape) {
    const auto corners = shapeCorners(sheet, shape);
    const model::Box box = shapeBox(sheet, shape);
    const std::string size =
        "<xdr:ext cx=\"" + emu(box.width) + "\" cy=\"" + emu(box.height) + "\"/>";
    switch (shape.placement) {
        case model::Placement::moveAndSize:
            return "<xdr:twoCellAnchor>" + markerXml("from", corners.from) +
                   markerXml("to", corners.to);
        case model::Placement::move:
            return "<xdr:oneCellAnchor>" + markerXml("from", corners.from) + size;
        case model::Placement::freeFloating:
            break;
    }
    return "<xdr:absoluteAnchor><xdr:pos x=\"" + emu(box.left) + "\" y=\"" + emu(box.top) + "\"/>" +
           size;
}

// The schema wants clientData after the object, so it is written here with the closing tag.
std::string anchorEnd(const model::Shape& shape) {
    switch (shape.placement) {
        case model::Placement::moveAndSize:
            return "<xdr:clientData/></xdr:twoCellAnchor>";
        case model::Placement::move:
            return "<xdr:clientData/></xdr:oneCellAnchor>";
        case model::Placement::freeFloating:
            break;
    }
    return "<xdr:clientData/></xdr:absoluteAnchor>";
}

std::string patchAnchors(std::string text, const model::Sheet& sheet, const std::set<int>& changed,
                         std::string_view file, std::string_view part) {
    // Keyed by anchor position; if two shapes name the same anchor, the first in the sheet's list
    // is used.
    std::map<int, const model::Shape*> shapes;
    for (const auto& shape : sheet.shapes)
        if (changed.count(shape->drawingAnchor)) shapes.emplace(shape->drawingAnchor, shape.get());
    pugi::xml_document doc;
    parseXml(doc, text, file, part);
    int index = 0;
    forEachAnchor(doc.document_element(), [&](const pugi::xml_node& anchor) {
        // The index advances for each anchor visited, changed or not, because the stored positions
        // count them all. With only 2 in changed, the third anchor is rewritten.
        if (auto it = shapes.find(index++); it != shapes.end())
            setAnchor(anchor, sheet, *it->second);
    });
    // Only the root element is printed, so the declaration is put in front again.
    return std::string(xmlDeclaration) + printed(doc.document_element());
}

}  // namespace spreadsheet::xlsx
