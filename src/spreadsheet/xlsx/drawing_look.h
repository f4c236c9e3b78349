#pragma once

#include <optional>
#include <vector>

#include "spreadsheet/model.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

// A drawing colour element's parent (solidFill, a style reference): its
// srgbClr, sysClr or schemeClr with the luminance changes applied; nullopt
// without one.
std::optional<model::Rgb> drawingColor(const pugi::xml_node& parent,
                                       const std::vector<model::Rgb>& theme);

// The geometry, fill, outline and text colour of a shape from its shape
// properties and style references; what a file leaves out takes the
// application's defaults for that kind of object.
void readShapeLook(model::Shape& shape, const pugi::xml_node& object,
                   const std::vector<model::Rgb>& theme);

}  // namespace spreadsheet::xlsx
