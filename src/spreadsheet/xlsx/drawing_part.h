#pragma once

#include <map>
#include <set>
#include <string>

#include "spreadsheet/xlsx/read_context.h"
#include "spreadsheet/xlsx/sheet_writer.h"

namespace spreadsheet::xlsx {

// The form controls a worksheet declares (its controls element): by shape id,
// the control's object type ("Drop", "Checkbox").
using FormControls = std::map<int, std::string>;

// The form control type of an object type; -1 when it names none.
int formControlType(std::string_view objectType);

// What reading a drawing found that the legacy (VML) drawing must not repeat.
struct DrawingIds {
    std::set<int> shapeIds;  // every object id in the drawing, groups' members included
};

// Reads a worksheet's drawing part: shapes, pictures, form controls, groups
// (one object each), embedded charts and shape hyperlinks, in z-order.
DrawingIds readDrawing(ReadContext& ctx, std::string_view part, model::Sheet& sheet,
                       const FormControls& controls);
// The chart of a chart sheet's drawing; the default chart when it has none.
model::Chart readChartSheetDrawing(ReadContext& ctx, std::string_view part);

// Whether the engine added the shape to a loaded sheet, which no drawing part
// holds yet, as a kind the writer writes from the model (pictures with their
// bytes, auto shapes, callouts, text boxes and embedded charts' frames).
bool isAddedShape(const model::Shape& shape);

// A loaded drawing part (`text`, named `part`, with its relationships) with
// the sheet's added shapes appended after what it holds, their pictures'
// parts added to `written`; `text` empty for a sheet without a drawing.
std::string appendAddedShapes(std::string text, Relationships& rels, const model::Sheet& sheet,
                              const std::string& part, WrittenSheet& written,
                              SheetWriteContext& ctx);

// The drawing of a sheet written from the model (a new or copied sheet): its
// shapes and embedded charts, with their parts and relationships added to
// `written` and the drawing element to its sheet.
void writeDrawing(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx);

}  // namespace spreadsheet::xlsx
