/*
 * Reads a worksheet's VML drawing into model shapes, and writes such a drawing anew from the
 * sheet's comments. In reading, place sets a shape's box, visibility and anchor; a note then goes
 * to attachNote, which joins it to the comment of its cell, while pictures and form controls are
 * appended to the sheet's shapes. The comments and the ids of the drawing part must be there
 * beforehand, or notes find no owner and shapes appear twice. In writing, 1-based cells become the
 * 0-based rows and columns that attachNote expects.
 */
#include "spreadsheet/xlsx/legacy_drawing.h"

#include <algorithm>
#include <map>

#include "spreadsheet/xlsx/numbers.h"

namespace spreadsheet::xlsx {

namespace {

// "margin-left:12pt;width:96pt;visibility:hidden" as a map.
std::map<std::string, std::string> styleOf(std::string_view style) {
    // Items without a colon are skipped, and emplace keeps the first value of a repeated key.
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < style.size()) {
        auto end = style.find(';', start);
        if (end == std::string_view::npos) end = style.size();
        auto item = style.substr(start, end - start);
        auto colon = item.find(':');
        if (colon != std::string_view::npos)
            out.emplace(std::string(item.substr(0, colon)), std::string(item.substr(colon + 1)));
        start = end + 1;
    }
    return out;
}

// The length under a key in points, 0 when the key is missing. number stops at the unit, so the
// suffix is looked at separately: "96px" gives 96 * 0.75 = 72, "1.5in" gives 1.5 * 72 = 108.
double points(const std::map<std::string, std::string>& style, const std::string& key) {
    auto it = style.find(key);
    if (it == style.end()) return 0;
    std::string_view v = it->second;
    double value = number(v);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") return value * 0.75;
    if (v.size() > 2 && v.substr(v.size() - 2) == "in") return value * 72;
    return value;  // points, the unit these drawings use
}

// "_x0000_s1025" -> 1025.
int shapeNumber(std::string_view spid) {
    // Only what follows the last "s" is read; without an "s", or without a number after it, the
    // result is 0.
    auto s = spid.rfind('s');
    return s == std::string_view::npos ? 0 : integer(spid.substr(s + 1));
}

void place(model::Shape& shape, const pugi::xml_node& vshape, const pugi::xml_node& data) {
    auto style = styleOf(attrText(vshape, "style"));
    shape.box = {points(style, "margin-left"), points(style, "margin-top"), points(style, "width"),
                 points(style, "height")};
    // A style without this key leaves the shape visible; operator[] then adds the key, but only to
    // the local map.
    shape.visible = style["visibility"] != "hidden";
    shape.rotation = points(style, "rotation");
    // Sizes in the style are often zero for notes; the anchor then decides:
    // "column, offset, row, offset, column, offset, row, offset" in pixels.
    std::string_view anchor = child(data, "Anchor").text().get();
    // An empty or unreadable item becomes 0 yet still takes its place, so the later items keep
    // their meaning.
    double v[8] = {};
    int count = 0;
    std::size_t start = 0;
    while (count < 8 && start < anchor.size()) {
        auto end = anchor.find(',', start);
        if (end == std::string_view::npos) end = anchor.size();
        // number accepts no leading blanks: " 15" would read as 0 if the space after the comma
        // stayed.
        auto item = anchor.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        v[count++] = number(item);
        start = end + 1;
    }
    shape.placement = model::Placement::freeFloating;
    // The anchor is used only when all eight items are there and the style gave no width;
    // otherwise the box from the style stands and the shape floats freely.
    if (count == 8 && shape.box.width == 0) {
        // clampToInt makes the conversion of a huge value defined, then the clamp holds it on the
        // 0-based grid. Offsets go from pixels to points: "2, 15, 1, 10" is column 2 plus 11.25
        // points, row 1 plus 7.5 points.
        auto corner = [&](double column, double columnOffset, double row, double rowOffset) {
            return model::CellAnchor{std::clamp(clampToInt(column), 0, maxColumns - 1),
                                     std::clamp(clampToInt(row), 0, maxRows - 1),
                                     std::clamp(columnOffset * 0.75, 0.0, 1e7),
                                     std::clamp(rowOffset * 0.75, 0.0, 1e7)};
        };
        shape.placement = model::Placement::moveAndSize;
        shape.from = corner(v[0], v[1], v[2], v[3]);
        shape.to = corner(v[4], v[5], v[6], v[7]);
    }
}

// Gives the note to the first comment of its cell that has no shape yet, so a second note for that
// cell cannot replace the first. Row 2 and Column 1 mean cell row 3, column 2. Without such a
// comment the shape is dropped and never reaches the sheet.
void attachNote(model::Sheet& sheet, const pugi::xml_node& data,
                std::shared_ptr<model::Shape> shape) {
    // 0-based in the drawing; the cap keeps the 1-based value within int.
    int row = std::min(integer(child(data, "Row").text().get()), maxRows) + 1;
    int column = std::min(integer(child(data, "Column").text().get()), maxColumns) + 1;
    for (auto& comment : sheet.comments) {
        if (comment->cell.row == row && comment->cell.column == column && !comment->shape) {
            shape->type = excel::shapeType::comment;
            shape->hasTextFrame = true;
            shape->text = comment->text;
            // Either the style or a Visible element is enough to show the comment.
            comment->visible = shape->visible || static_cast<bool>(child(data, "Visible"));
            // Comment and sheet share the shape; this copy must come before the move below, which
            // empties the pointer.
            comment->shape = shape;
            sheet.shapes.push_back(std::move(shape));
            return;
        }
    }
}

}  // namespace

void readLegacyDrawing(ReadContext& ctx, std::string_view part, model::Sheet& sheet,
                       const DrawingIds& drawn, const std::set<int>& oleObjectIds) {
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    // Numbers the notes in document order for their names, counting those that attachNote drops as
    // well.
    int notes = 0;
    auto visit = [&](const pugi::xml_node& vshape) {
        auto data = child(vshape, "ClientData");
        if (!data) return;
        std::string_view type = attrText(data, "ObjectType");
        auto shape = std::make_shared<model::Shape>();
        // Comes before the branches because attachNote reads the visibility set here.
        place(*shape, vshape, data);
        if (type == "Note") {
            shape->name = "Comment " + std::to_string(++notes);
            attachNote(sheet, data, std::move(shape));
            return;
        }
        std::string_view spid = relId(vshape, "spid");  // o:spid
        if (spid.empty()) spid = attrText(vshape, "id");
        int id = shapeNumber(spid);
        if (drawn.shapeIds.count(id)) return;  // the drawing part holds it already
        shape->name = attrText(vshape, "alt");
        if (type == "Pict") {
            shape->type =
                oleObjectIds.count(id) ? excel::shapeType::oleObject : excel::shapeType::picture;
        } else {
            int control = formControlType(type);
            // A negative number marks a type that is no form control; such a shape is left out.
            if (control < 0) return;
            shape->type = excel::shapeType::formControl;
            shape->formControlType = control;
            // Replaces the visibility that place took from the style.
            shape->visible = true;
        }
        shape->hasTextFrame = static_cast<bool>(child(vshape, "textbox"));
        if (shape->hasTextFrame) shape->text = textOf(child(vshape, "textbox"), "font");
        sheet.shapes.push_back(std::move(shape));
    };
    // Shapes sit at the top level, or inside groups.
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (isElement(n, "shape")) visit(n);
        if (isElement(n, "group")) forEach(n, "shape", visit);
    }
}

}  // namespace spreadsheet::xlsx

namespace spreadsheet::xlsx {

std::string writeCommentDrawing(const model::Sheet& sheet, int idBlock) {
    std::string out =
        "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" "
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\""
        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\">"
        "<o:shapelayout v:ext=\"edit\"><o:idmap v:ext=\"edit\" data=\"" +
        std::to_string(idBlock) +
        "\"/></o:shapelayout>"
        "<v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
        "path=\"m,l,21600r21600,l21600,xe\">"
        "<v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
        "o:connecttype=\"rect\"/></v:shapetype>";
    // Raised before use: with idBlock 1 the first note gets id 1025 and z-index 1. The note's text
    // is not written here, only its place and visibility.
    int id = idBlock * 1024;
    for (const auto& comment : sheet.comments) {
        // For cell row 3, column 2 these are 2 and 1, and the anchor becomes "2, 15, 1, 10, 4, 15,
        // 5, 4": it starts one column to the right and one row up. For the top row the max below
        // keeps the start at 0 instead of -1.
        const int row = comment->cell.row - 1, column = comment->cell.column - 1;
        ++id;
        // The note floats beside its cell, as a new comment does.
        out += "<v:shape id=\"_x0000_s" + std::to_string(id) +
               "\" type=\"#_x0000_t202\" style=\"position:absolute;margin-left:60pt;margin-top:2pt;"
               "width:108pt;height:60pt;z-index:" +
               std::to_string(id - idBlock * 1024) +
               (comment->visible ? ";visibility:visible" : ";visibility:hidden") +
               "\" fillcolor=\"#ffffe1\" o:insetmode=\"auto\"><v:fill color2=\"#ffffe1\"/>"
               "<v:shadow on=\"t\" color=\"black\" obscured=\"t\"/><v:path o:connecttype=\"none\"/>"
               "<v:textbox style=\"mso-direction-alt:auto\"><div "
               "style=\"text-align:left\"></div></v:textbox>"
               "<x:ClientData ObjectType=\"Note\"><x:MoveWithCells/><x:SizeWithCells/><x:Anchor>" +
               std::to_string(column + 1) + ", 15, " + std::to_string(std::max(0, row - 1)) +
               ", 10, " + std::to_string(column + 3) + ", 15, " + std::to_string(row + 3) +
               ", 4</x:Anchor>"
               "<x:AutoFill>False</x:AutoFill>";
        if (comment->visible) out += "<x:Visible/>";
        out += "<x:Row>" + std::to_string(row) + "</x:Row><x:Column>" + std::to_string(column) +
               "</x:Column></x:ClientData></v:shape>";
    }
    return out + "</xml>";
}

// Looks at the top level only: a group gives false whatever it holds, and a drawing without shapes
// or groups gives true.
bool holdsOnlyNotes(std::string text, std::string_view file, std::string_view part) {
    pugi::xml_document doc;
    parseXml(doc, text, file, part);
    bool notes = true;
    auto visit = [&](const pugi::xml_node& shape) {
        if (attrText(child(shape, "ClientData"), "ObjectType") != "Note") notes = false;
    };
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (isElement(n, "shape")) visit(n);
        if (isElement(n, "group")) notes = false;
    }
    return notes;
}

}  // namespace spreadsheet::xlsx
