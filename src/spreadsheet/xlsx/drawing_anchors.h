#pragma once

#include <functional>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "spreadsheet/model.h"

// The anchors of a worksheet's drawing part: how each object is tied to the
// cells, read into the model and written back from it.
namespace spreadsheet::xlsx {

// Calls visit(anchor) for each anchor of a drawing (twoCellAnchor,
// oneCellAnchor, absoluteAnchor) in document order, inside
// markup-compatibility wrappers nested to any depth.
void forEachAnchor(const pugi::xml_node& drawing,
                   const std::function<void(const pugi::xml_node&)>& visit);
// The drawing object an anchor holds (sp, pic, grpSp, cxnSp, graphicFrame,
// contentPart); empty when it holds none of them.
pugi::xml_node anchorObject(const pugi::xml_node& anchor);

// The shape's placement, cells and rectangle (Shape::box) from its anchor and
// the object's transform. Where the transform gives no size, the rectangle
// of a shape that moves and sizes with its cells is measured from them only
// where `measure` asks, since its cells decide it.
void readPlacement(model::Shape& shape, const pugi::xml_node& anchor, const pugi::xml_node& object,
                   const model::Sheet& sheet, bool measure);

// A number of points in EMUs, held within what a file can carry.
std::string emu(double points);
// The anchor element that opens and closes the object's markup, placed as
// the shape is now.
std::string anchorStart(const model::Sheet& sheet, const model::Shape& shape);
std::string anchorEnd(const model::Shape& shape);

// A loaded drawing part with the anchors at `changed` (places among its
// anchors, as the reader counted them) and their objects' transforms set
// from the shapes that were read from them; the rest as it was.
std::string patchAnchors(std::string text, const model::Sheet& sheet, const std::set<int>& changed,
                         std::string_view file, std::string_view part);

}  // namespace spreadsheet::xlsx
