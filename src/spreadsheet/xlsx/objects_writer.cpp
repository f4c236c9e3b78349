/*
 * Turns a sheet's smart tags, shapes, charts and tables into XML text. Each public writer appends
 * its element to the sheet's XML, so they have to be called in the order the worksheet schema
 * sets: smart tags, drawing, tables. Shapes and charts share one drawing part, where the sheet's
 * relationship leads to the drawing and the drawing's own relationships lead to the charts. Part
 * names and table ids come from the write context, which must therefore be shared by the sheets of
 * one package. Content that cannot be expressed ends in refuse, which does not return.
 */
#include "spreadsheet/xlsx/objects_writer.h"

#include <cmath>
#include <map>
#include <set>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

// Ends with a slash, so a kind such as "chart" is appended directly.
constexpr std::string_view relBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view declaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// An inch has 914400 EMU and 72 points, and 914400 / 72 = 12700.
constexpr double emuPerPoint = 12700;

// Rounded because the schema takes whole numbers only: 0.75 points give "9525".
std::string emu(double points) { return std::to_string(std::llround(points * emuPerPoint)); }

std::string escaped(std::string_view text, bool attribute) {
    std::string out;
    appendEscaped(out, text, attribute);
    return out;
}

// Stops the whole write with a message that names the sheet. Being noreturn, it may end a switch
// case without a break.
[[noreturn]] void refuse(const model::Sheet& sheet, std::string_view file,
                         const std::string& what) {
    failWrite(file,
              "sheet \"" + sheet.name + "\" has " + what + ", which the writer cannot write yet");
}

// A text body of one paragraph per line.
std::string textBody(std::string_view text) {
    std::string out = "<xdr:txBody><a:bodyPr/><a:lstStyle/>";
    std::size_t start = 0;
    // The <= lets an empty text still give one paragraph, which a text body needs, and lets "a\n"
    // give two, the second one empty. After the last line start is size + 1, which ends the loop.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += "<a:p><a:r><a:t>" + escaped(text.substr(start, end - start), false) +
               "</a:t></a:r></a:p>";
        start = end + 1;
    }
    return out + "</xdr:txBody>";
}

// Rotation is written in 60000ths of a degree, so 45 degrees become 2700000; without rotation the
// attribute is left out.
std::string transform(const model::Shape& shape) {
    std::string out = "<a:xfrm";
    if (shape.rotation != 0)
        out += " rot=\"" + std::to_string(std::llround(shape.rotation * 60000)) + '"';
    return out + "><a:off x=\"" + emu(shape.left) + "\" y=\"" + emu(shape.top) +
           "\"/><a:ext cx=\"" + emu(shape.width) + "\" cy=\"" + emu(shape.height) + "\"/></a:xfrm>";
}

// Leaves the absoluteAnchor element open; the caller adds the object and clientData and then
// closes it. The position is measured from the sheet's corner and tied to no cell.
std::string anchorOpen(const model::Shape& shape) {
    return "<xdr:absoluteAnchor><xdr:pos x=\"" + emu(shape.left) + "\" y=\"" + emu(shape.top) +
           "\"/><xdr:ext cx=\"" + emu(shape.width) + "\" cy=\"" + emu(shape.height) + "\"/>";
}

// The id has to be unique within the drawing; writeDrawing counts it up. The name goes into an
// attribute, so its quotes must be escaped too.
std::string properties(const model::Shape& shape, int id) {
    return "<xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + escaped(shape.name, true) +
           '"' + (shape.visible ? "" : " hidden=\"1\"") + "/>";
}

std::string shapeXml(const model::Shape& shape, int id) {
    // A text box is a rectangle marked with txBox, and it gets a text body even when hasTextFrame
    // is not set; other shapes need that flag.
    const bool textBox = shape.type == excel::shapeType::textBox;
    const char* preset = shape.type == excel::shapeType::callout ? "wedgeRectCallout" : "rect";
    std::string out = anchorOpen(shape) + "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr>" +
                      properties(shape, id) +
                      (textBox ? "<xdr:cNvSpPr txBox=\"1\"/>" : "<xdr:cNvSpPr/>") +
                      "</xdr:nvSpPr><xdr:spPr>" + transform(shape) + "<a:prstGeom prst=\"" +
                      preset + "\"><a:avLst/></a:prstGeom></xdr:spPr>";
    if (shape.hasTextFrame || textBox) out += textBody(shape.text);
    return out + "</xdr:sp><xdr:clientData/></xdr:absoluteAnchor>";
}

// The plot element of a chart type; empty for types the writer does not make.
std::string plotXml(int chartType) {
    // Stacked groupings need an overlap of 100, or the bars of one category would stand side by
    // side in steps. The schema wants overlap before the axis ids.
    auto bar = [](const char* direction, const char* grouping) {
        std::string out = std::string("<c:barChart><c:barDir val=\"") + direction +
                          "\"/><c:grouping val=\"" + grouping + "\"/><c:varyColors val=\"0\"/>";
        if (std::string_view(grouping) != "clustered") out += "<c:overlap val=\"100\"/>";
        return out + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>";
    };
    // The ids 1 and 2 tie the plot to its category and value axis, and each axis names the other
    // in crossAx; a changed id has to change in all these places.
    auto axes = std::string(
        "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>");
    // 51 to 53 are upright columns and 57 to 59 lying bars, both in the order clustered, stacked,
    // percent stacked.
    switch (chartType) {
        case 51:
            return bar("col", "clustered") + axes;
        case 52:
            return bar("col", "stacked") + axes;
        case 53:
            return bar("col", "percentStacked") + axes;
        case 57:
            return bar("bar", "clustered") + axes;
        case 58:
            return bar("bar", "stacked") + axes;
        case 59:
            return bar("bar", "percentStacked") + axes;
        // Both are line charts; only 65 turns the markers on.
        case 4:
        case 65:
            return std::string(
                       "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>") +
                   "<c:marker val=\"" + (chartType == 65 ? "1" : "0") +
                   "\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>" + axes;
        case 1:
            return "<c:areaChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>"
                   "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:areaChart>" +
                   axes;
        // A pie has no axes, so none are appended, and varyColors is 1 to give the slices
        // different colours.
        case 5:
            return "<c:pieChart><c:varyColors val=\"1\"/><c:firstSliceAng val=\"0\"/></c:pieChart>";
        default:
            return {};
    }
}

// The schema fixes the order of the elements: title, autoTitleDeleted, plot area, legend,
// plotVisOnly. An optional element may be left out but not moved.
std::string chartXml(const model::Chart& chart, const std::string& plot) {
    std::string out =
        std::string(declaration) +
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
        " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships\"><c:chart>";
    if (chart.hasTitle)
        out += "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" + escaped(chart.title, false) +
               "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
    // Written as 1 when there is no title, since an application may otherwise make one up from a
    // single series.
    out += "<c:autoTitleDeleted val=\"" + std::string(chart.hasTitle ? "0" : "1") + "\"/>";
    out += "<c:plotArea><c:layout/>" + plot;
    // Belongs inside the plot area, after the axes that plot already ends with.
    if (chart.hasDataTable)
        out +=
            "<c:dTable><c:showHorzBorder val=\"1\"/><c:showVertBorder val=\"1\"/>"
            "<c:showOutline val=\"1\"/><c:showKeys val=\"1\"/></c:dTable>";
    out += "</c:plotArea>";
    if (chart.hasLegend)
        out += "<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>";
    return out + "<c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

// relId is looked up in the relationships of the drawing, not of the sheet. The frame needs
// xdr:xfrm where a shape has a:xfrm, so transform does not fit here. The c prefix is declared on
// the spot because the drawing's root element does not declare it.
std::string chartFrameXml(const model::Shape& shape, int id, const std::string& relId) {
    return anchorOpen(shape) + "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>" +
           properties(shape, id) +
           "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"" +
           emu(shape.left) + "\" y=\"" + emu(shape.top) + "\"/><a:ext cx=\"" + emu(shape.width) +
           "\" cy=\"" + emu(shape.height) +
           "\"/></xdr:xfrm><a:graphic><a:graphicData uri=\""
           "http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart xmlns:c=\""
           "http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
           relId +
           "\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></"
           "xdr:absoluteAnchor>";
}

}  // namespace

void writeSmartTags(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    if (sheet.smartTags.empty()) return;
    // Without a function that turns a tag's name into a type number, the type attribute cannot be
    // filled in.
    if (!ctx.smartTagType) refuse(sheet, ctx.file, "smart tags in a loaded workbook");
    // A cell has one cellSmartTags element for all its tags, so they are gathered by cell first;
    // within a cell they keep the sheet's order.
    std::map<std::uint64_t, std::vector<const model::SmartTag*>> byCell;
    for (const auto& tag : sheet.smartTags)
        byCell[CellStore::key(tag->cell.row, tag->cell.column)].push_back(tag.get());
    std::string& out = written.xml;
    out += "<smartTags>";
    for (const auto& [key, tags] : byCell) {
        out += "<cellSmartTags r=\"" + columnLetters(CellStore::keyColumn(key)) +
               std::to_string(CellStore::keyRow(key)) + "\">";
        for (const auto* tag : tags) {
            out += "<cellSmartTag type=\"" + std::to_string(ctx.smartTagType(tag->name)) + "\">";
            for (const auto& [k, v] : tag->properties)
                out += "<cellSmartTagPr key=\"" + escaped(k, true) + "\" val=\"" +
                       escaped(v, true) + "\"/>";
            out += "</cellSmartTag>";
        }
        out += "</cellSmartTags>";
    }
    out += "</smartTags>";
}

void writeDrawing(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    // The shapes that belong to a chart object. The first loop skips them because the second
    // writes them together with their charts.
    std::set<const model::Shape*> chartShapes;
    for (const auto& chart : sheet.chartObjects) chartShapes.insert(chart->shape.get());
    std::string anchors;
    Relationships rels;
    std::string drawing;
    // Asks for the part name when the first object needs it and keeps it from then on. A sheet
    // that has only notes thus takes no name, and the empty name later tells that there is nothing
    // to write.
    auto drawingPart = [&]() -> const std::string& {
        if (drawing.empty()) drawing = ctx.newPartName("xl/drawings/drawing", ".xml");
        return drawing;
    };
    // Shared by both loops so that ids stay unique in the drawing; it is raised before use, so the
    // first object gets 2.
    int id = 1;
    for (const auto& shape : sheet.shapes) {
        switch (shape->type) {
            case excel::shapeType::comment:
                continue;  // notes belong to the legacy drawing
            case excel::shapeType::chart:
                if (chartShapes.count(shape.get())) continue;
                refuse(sheet, ctx.file, "a chart shape without its chart");
            case excel::shapeType::autoShape:
            case excel::shapeType::callout:
            case excel::shapeType::textBox:
                drawingPart();
                anchors += shapeXml(*shape, ++id);
                continue;
            // One object of another kind refuses the write instead of being lost silently.
            default:
                refuse(sheet, ctx.file, "pictures, controls or other drawing objects");
        }
    }
    // Charts come after the shapes in the drawing, and later objects lie on top of earlier ones.
    for (const auto& object : sheet.chartObjects) {
        std::string plot = plotXml(object->chart.chartType);
        if (plot.empty())
            refuse(sheet, ctx.file, "a chart of type " + std::to_string(object->chart.chartType));
        std::string part = ctx.newPartName("xl/charts/chart", ".xml");
        written.parts.push_back(
            {part, "application/vnd.openxmlformats-officedocument.drawingml.chart+xml",
             chartXml(object->chart, plot)});
        // Numbered from the relationships so far, hence taken before the push: vxChart1, vxChart2.
        // The number is independent of the one in the part's name.
        std::string relId = "vxChart" + std::to_string(rels.items.size() + 1);
        rels.items.push_back({relId, std::string(relBase) + "chart", part, false});
        // A chart object without a shape is placed with the default values of Shape.
        model::Shape placed = object->shape ? *object->shape : model::Shape{};
        drawingPart();
        anchors += chartFrameXml(placed, ++id, relId);
    }
    if (drawing.empty()) return;
    written.parts.push_back(
        {drawing, "application/vnd.openxmlformats-officedocument.drawing+xml",
         std::string(declaration) +
             "<xdr:wsDr "
             "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\""
             " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
             anchors + "</xdr:wsDr>"});
    // Only charts are referred to by id; a drawing of plain shapes needs no relationships part.
    if (!rels.items.empty())
        written.parts.push_back({relationshipsPartOf(drawing),
                                 "application/vnd.openxmlformats-package.relationships+xml",
                                 writeRelationships(rels, drawing)});
    // A sheet has at most one drawing, so a fixed id is enough; it must match the r:id written
    // below.
    written.rels.items.push_back({"vxDrawing", std::string(relBase) + "drawing", drawing, false});
    written.xml += "<drawing r:id=\"vxDrawing\"/>";
}

void writeTables(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    if (sheet.listObjects.empty()) return;
    std::string elements;
    for (const auto& table : sheet.listObjects) {
        const Rect& r = table->range;
        std::string part = ctx.newPartName("xl/tables/table", ".xml");
        // The counter lives in the context because table ids must be unique in the whole workbook,
        // not just in the sheet. The relationship id below is built from it too.
        int id = ctx.nextTableId++;
        std::string name = escaped(table->name, true);
        std::string out =
            std::string(declaration) +
            "<table xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"" +
            std::to_string(id) + "\" name=\"" + name + "\" displayName=\"" + name + "\" ref=\"" +
            formatArea(r) + '"';
        // A missing headerRowCount means 1 and a missing totalsRowCount means 0, so only the other
        // cases are written.
        if (!table->hasHeaders) out += " headerRowCount=\"0\"";
        if (table->showTotals) out += " totalsRowCount=\"1\"";
        out += '>';
        if (table->showAutoFilter && table->hasHeaders) {
            // The filter covers the header and the data but not the totals row: A1:C10 with totals
            // is filtered as A1:C9. The comparison keeps a range of one row from ending above its
            // top.
            Rect filtered = r;
            if (table->showTotals && filtered.bottom > filtered.top) --filtered.bottom;
            out += "<autoFilter ref=\"" + formatArea(filtered) + "\"/>";
        }
        // Column names come from the header row and must be unique.
        std::set<std::string> used;
        out += "<tableColumns count=\"" + std::to_string(r.columns()) + "\">";
        for (int c = r.left; c <= r.right; ++c) {
            std::string header;
            if (const auto* cell = table->hasHeaders ? sheet.cells.find(r.top, c) : nullptr)
                header = sheet.cells.value(*cell).toText();
            // Headers "Name", "", "Name" become "Name", "Column2", "Column3". A table without
            // headers looks up no cell, so its columns are named by position alone.
            if (header.empty() || used.count(header))
                header = "Column" + std::to_string(c - r.left + 1);
            used.insert(header);
            out += "<tableColumn id=\"" + std::to_string(c - r.left + 1) + "\" name=\"" +
                   escaped(header, true) + "\"/>";
        }
        out +=
            "</tableColumns><tableStyleInfo name=\"TableStyleMedium2\" showFirstColumn=\"0\""
            " showLastColumn=\"0\" showRowStripes=\"1\" showColumnStripes=\"0\"/></table>";
        written.parts.push_back(
            {part, "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml",
             std::move(out)});
        std::string relId = "vxTable" + std::to_string(id);
        written.rels.items.push_back({relId, std::string(relBase) + "table", part, false});
        elements += "<tablePart r:id=\"" + relId + "\"/>";
    }
    // All tables share one tableParts element, so it is added once after the loop, with a count
    // that matches the references collected.
    written.xml += "<tableParts count=\"" + std::to_string(sheet.listObjects.size()) + "\">" +
                   elements + "</tableParts>";
}

}  // namespace spreadsheet::xlsx
