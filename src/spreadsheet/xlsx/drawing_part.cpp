/*
 * Turns a drawing part into the sheet's shapes, chart objects and hyperlinks, and turns those
 * model objects back into drawing markup. Reading goes anchor by anchor through DrawingReader,
 * which stores the anchor's number in each shape; that number later tells shapes a part already
 * holds from added ones. Writing has two routes over the same markup builders: appendAddedShapes
 * extends a loaded part, and writeDrawing builds a new one. The builders return anchors as text,
 * while media parts, chart parts and relationships collect in objects passed by reference. Charts
 * and hyperlinks are matched to their shapes by pointer.
 */
#include "spreadsheet/xlsx/drawing_part.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <vector>

#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/xlsx/chart_part.h"
#include "spreadsheet/xlsx/drawing_anchors.h"
#include "spreadsheet/xlsx/drawing_look.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

namespace {

// The object's non-visual properties (cNvPr) wherever the object keeps them.
pugi::xml_node nonVisual(const pugi::xml_node& object) {
    // The wrapper's name depends on the object (nvSpPr, nvPicPr, nvGrpSpPr), so its prefix is
    // matched instead of a list of names. The search stops at the first such child; an object
    // without one gives a null node, which tests as false.
    for (pugi::xml_node c = object.first_child(); c; c = c.next_sibling()) {
        std::string_view name = localName(c);
        if (name.size() > 2 && name.substr(0, 2) == "nv") return child(c, "cNvPr");
    }
    return {};
}

// Paragraphs of a text body joined with line feeds.
std::string bodyText(const pugi::xml_node& body) {
    std::string text;
    bool first = true;
    // The separator goes before each paragraph but the first, so an empty paragraph keeps its
    // line: "a", "" and "b" are joined with two line feeds between a and b.
    forEach(body, "p", [&](const pugi::xml_node& p) {
        if (!first) text += '\n';
        first = false;
        text += textOf(p);
    });
    return text;
}

// Preset names carry the word in either case, as in wedgeRectCallout and callout1, so both
// spellings are searched.
bool isCallout(std::string_view preset) {
    return preset.find("Callout") != std::string_view::npos ||
           preset.find("callout") != std::string_view::npos;
}

// Reads one drawing part in one pass. It keeps references to the context, the sheet and the
// controls, so these must outlive it. read() is meant for a single call: a second would append the
// shapes again and go on counting anchors where the first stopped.
class DrawingReader {
public:
    DrawingReader(ReadContext& ctx, std::string_view part, model::Sheet& sheet,
                  const FormControls& controls)
        : ctx_(ctx), part_(part), sheet_(sheet), controls_(controls) {
        rels_ = readRelationships(ctx.zip, part);
    }

    DrawingIds read() {
        std::string text = readPart(ctx_, part_);
        pugi::xml_document doc;
        parseXml(doc, text, ctx_.file(), part_);
        forEachAnchor(doc.document_element(), [&](const pugi::xml_node& anchor) {
            if (auto object = anchorObject(anchor)) readObject(anchor, object, localName(object));
            // Counts an anchor even when it holds no object, so drawingAnchor stays the anchor's
            // position: with an empty second anchor, the third one's shape still gets 2.
            ++anchors_;
        });
        return ids_;
    }

private:
    void readObject(const pugi::xml_node& anchor, const pugi::xml_node& object,
                    std::string_view kind) {
        // Comes before the branches so that the ids of chart frames, which return early, are
        // collected too.
        collectIds(object);
        auto shape = std::make_shared<model::Shape>();
        auto properties = nonVisual(object);
        shape->name = attrText(properties, "name");
        shape->visible = !attrBool(properties, "hidden", false);
        // A picture's size when read counts as its original size.
        readPlacement(*shape, anchor, object, sheet_, kind == "pic");
        // From here on the shape counts as held by the part, because isAddedShape turns down a
        // value of 0 or more.
        shape->drawingAnchor = anchors_;
        int id = integer(attrText(properties, "id"));

        if (kind == "graphicFrame") {
            auto data = child(child(object, "graphic"), "graphicData");
            std::string_view uri = attrText(data, "uri");
            // Compares the end of the uri because the transitional and strict chart namespaces
            // differ before it. The size test keeps the subtraction from wrapping on a short or
            // absent uri.
            if (uri.size() >= 6 && uri.substr(uri.size() - 6) == "/chart") {
                // readChartFrame adds the shape to the sheet itself, so the return keeps it from
                // being added twice. It also means that a chart frame gets no text and no
                // hyperlink here.
                readChartFrame(shape, child(data, "chart"));
                return;
            }
            shape->type = excel::shapeType::autoShape;  // diagrams and other frames
        } else if (kind == "pic") {
            shape->type = excel::shapeType::picture;
            auto blip = child(child(object, "blipFill"), "blip");
            // pictureFile is set for an external target too, but bytes are loaded only from inside
            // the package. A picture left without pictureData is one that writeDrawing refuses.
            if (const auto* rel = rels_.byId(relId(blip, "embed"))) {
                shape->pictureFile = rel->target;
                // A missing image costs the picture, not the workbook.
                if (!rel->external && ctx_.zip.has(rel->target))
                    shape->pictureData =
                        std::make_shared<const std::string>(ctx_.zip.read(rel->target));
            }
            shape->originalWidth = shape->box.width;
            shape->originalHeight = shape->box.height;
        } else if (kind == "grpSp") {
            shape->type = excel::shapeType::group;
        } else if (kind == "cxnSp") {
            shape->type = excel::shapeType::line;
            readShapeLook(*shape, object, ctx_.themeColors);
            // A line encloses no area, so a fill that readShapeLook may have set is dropped; the
            // reset has to come after that call.
            shape->fillColor.reset();
        } else if (kind == "contentPart") {
            shape->type = excel::shapeType::freeform;
        } else {
            readShapeKind(*shape, object, id);
            readShapeLook(*shape, object, ctx_.themeColors);
        }
        if (auto body = child(object, "txBody")) {
            shape->hasTextFrame = true;
            shape->text = bodyText(body);
        }
        // Runs before the push below, which moves the shared pointer away and would leave the
        // hyperlink with a null shape.
        if (auto link = child(properties, "hlinkClick")) readShapeHyperlink(shape, link);
        sheet_.shapes.push_back(std::move(shape));
    }

    void readShapeKind(model::Shape& shape, const pugi::xml_node& object, int id) {
        // A control is recognised by its id in the worksheet's list. This test comes first because
        // the drawing copy would otherwise pass for an auto shape or a text box. An unknown object
        // type still makes a form control, with formControlType -1.
        if (auto control = controls_.find(id); control != controls_.end()) {
            shape.type = excel::shapeType::formControl;
            shape.formControlType = formControlType(control->second);
            shape.visible = true;  // the drawing copy of a control is marked hidden
            return;
        }
        auto nv = child(object, "nvSpPr");
        // The flag is tested before the preset geometry, so a text box drawn with a callout's
        // outline stays a text box.
        if (attrBool(child(nv, "cNvSpPr"), "txBox", false)) {
            shape.type = excel::shapeType::textBox;
            return;
        }
        std::string_view preset = attrText(child(child(object, "spPr"), "prstGeom"), "prst");
        shape.type = isCallout(preset) ? excel::shapeType::callout : excel::shapeType::autoShape;
    }

    // Puts one Shape object into both lists, shapes and chartObjects; chartOf and writeDrawing
    // later pair them by that pointer. Without a usable relationship the chart object is still
    // added, with its default chart.
    void readChartFrame(std::shared_ptr<model::Shape> shape, const pugi::xml_node& chart) {
        shape->type = excel::shapeType::chart;
        auto object = std::make_shared<model::ChartObject>();
        object->shape = shape;
        if (const auto* rel = rels_.byId(relId(chart)); rel && !rel->external)
            object->chart = readChart(ctx_, rel->target);
        sheet_.shapes.push_back(shape);
        sheet_.chartObjects.push_back(std::move(object));
    }

    void readShapeHyperlink(const std::shared_ptr<model::Shape>& shape,
                            const pugi::xml_node& link) {
        auto hyperlink = std::make_shared<model::Hyperlink>();
        hyperlink->shape = shape;
        // The link element names its target by relationship id. A target of "#Sheet1!A1" becomes
        // the subAddress "Sheet1!A1"; other targets go unsplit into address. When the relationship
        // is missing both stay empty, and hyperlinkClick writes nothing for such a link.
        if (const auto* rel = rels_.byId(relId(link))) {
            std::string_view target = rel->target;
            // A link to a place in this workbook is stored as "#Sheet1!A1".
            if (!target.empty() && target.front() == '#')
                hyperlink->subAddress = target.substr(1);
            else
                hyperlink->address = target;
        }
        hyperlink->screenTip = attrText(link, "tooltip");
        sheet_.hyperlinks.push_back(std::move(hyperlink));
    }

    // The ids of the object and of every member of its groups, nested to any depth.
    void collectIds(const pugi::xml_node& object) {
        // Walks the groups with an explicit stack, so deep nesting does not grow the call stack.
        // The visiting order is free because the ids land in a set. Children are pushed for groups
        // only, and a child that unwrapAlternate replaces is entered through the first child of
        // the result.
        std::vector<pugi::xml_node> pending{object};
        while (!pending.empty()) {
            pugi::xml_node node = pending.back();
            pending.pop_back();
            if (auto properties = nonVisual(node))
                ids_.shapeIds.insert(integer(attrText(properties, "id")));
            if (localName(node) == "grpSp")
                for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
                    pending.push_back(unwrapAlternate(c) == c ? c
                                                              : unwrapAlternate(c).first_child());
        }
    }

    ReadContext& ctx_;
    std::string part_;
    model::Sheet& sheet_;
    const FormControls& controls_;
    Relationships rels_;
    DrawingIds ids_;
    int anchors_ = 0;  // the anchors met so far, as drawingAnchor counts them
};

}  // namespace

int formControlType(std::string_view objectType) {
    // Writers differ in case ("Checkbox", "CheckBox").
    std::string type;
    // The cast matters: tolower is undefined for negative values other than EOF, and a plain char
    // above 127 can be negative.
    for (char c : objectType) type += char(std::tolower(static_cast<unsigned char>(c)));
    if (type == "button") return excel::formControlType::button;
    if (type == "checkbox") return excel::formControlType::checkBox;
    if (type == "drop") return excel::formControlType::dropDown;
    if (type == "edit") return excel::formControlType::editBox;
    if (type == "gbox") return excel::formControlType::groupBox;
    if (type == "label") return excel::formControlType::label;
    if (type == "list") return excel::formControlType::listBox;
    if (type == "radio") return excel::formControlType::optionButton;
    if (type == "scroll") return excel::formControlType::scrollBar;
    if (type == "spin") return excel::formControlType::spinner;
    return -1;
}

DrawingIds readDrawing(ReadContext& ctx, std::string_view part, model::Sheet& sheet,
                       const FormControls& controls) {
    return DrawingReader(ctx, part, sheet, controls).read();
}

model::Chart readChartSheetDrawing(ReadContext& ctx, std::string_view part) {
    // A chart sheet's drawing holds one chart frame; read it as a worksheet
    // drawing would and keep the chart.
    model::Sheet scratch(ctx.book.strings);
    // No form controls are passed, so no shape can become one. The shapes and hyperlinks read
    // along with the chart go away with the scratch sheet, and the first chart is kept when there
    // are several.
    readDrawing(ctx, part, scratch, {});
    if (scratch.chartObjects.empty()) return {};
    return scratch.chartObjects.front()->chart;
}

namespace {

// A text body of one paragraph per line.
std::string textBody(std::string_view text) {
    std::string out = "<xdr:txBody><a:bodyPr/><a:lstStyle/>";
    std::size_t start = 0;
    // The test is <= so that what follows the last line feed counts even when empty: an empty text
    // gives one empty paragraph, and a text ending in a line feed gives a last empty one. For "a"
    // and "b" on two lines, size 3, start runs 0, 2, 4. This reverses bodyText.
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += "<a:p><a:r><a:t>" + escaped(text.substr(start, end - start), false) +
               "</a:t></a:r></a:p>";
        start = end + 1;
    }
    return out + "</xdr:txBody>";
}

std::string transform(const model::Box& box, double rotation) {
    std::string out = "<a:xfrm";
    // The file stores rotation in 60000ths of a degree, so 45 becomes 2700000. Rounding keeps a
    // product just under a whole number from losing a unit. An angle of 0 is the attribute's
    // default and is left out.
    if (rotation != 0) out += " rot=\"" + std::to_string(std::llround(rotation * 60000)) + '"';
    return out + "><a:off x=\"" + emu(box.left) + "\" y=\"" + emu(box.top) + "\"/><a:ext cx=\"" +
           emu(box.width) + "\" cy=\"" + emu(box.height) + "\"/></a:xfrm>";
}

// A relationship id of the drawing that none of rels has yet.
std::string unusedRelationshipId(const Relationships& rels, std::string_view prefix) {
    std::string relId;
    // Starts one past the number of relationships, which is often free at once: with two items and
    // the prefix "vxLink" the first try is vxLink3. The empty test forces the first pass, and a
    // taken id moves on to the next number.
    for (std::size_t n = rels.items.size() + 1; relId.empty() || rels.byId(relId); ++n)
        relId = std::string(prefix) + std::to_string(n);
    return relId;
}

// The shape's hyperlink as a click action whose target is a relationship of
// the drawing (a place in this workbook as "#Sheet1!A1"); empty without one.
std::string hyperlinkClick(const model::Sheet& sheet, const model::Shape& shape,
                           Relationships& rels) {
    // Adds a relationship as a side effect, so it should run once for a written shape and before
    // rels is written out. The first hyperlink that points at this shape decides.
    for (const auto& link : sheet.hyperlinks) {
        if (link->shape.get() != &shape) continue;
        if (link->address.empty() && link->subAddress.empty()) return {};
        const bool inside = link->address.empty();
        std::string target = link->address;
        // The address "a.xlsx" with the place "S!A1" gives "a.xlsx#S!A1". Without an address the
        // target is "#S!A1" and is marked internal, the form that readShapeHyperlink recognises by
        // its leading #.
        if (!link->subAddress.empty()) target += '#' + link->subAddress;
        std::string relId = unusedRelationshipId(rels, "vxLink");
        rels.items.push_back({relId, relationshipType("hyperlink"), target, !inside});
        std::string out = "<a:hlinkClick r:id=\"" + relId + '"';
        if (!link->screenTip.empty()) out += " tooltip=\"" + escaped(link->screenTip, true) + '"';
        return out + "/>";
    }
    return {};
}

// The object's name and id, and the click action given (empty for none).
std::string properties(const model::Shape& shape, int id, const std::string& click = {}) {
    std::string out = "<xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" +
                      escaped(shape.name, true) + '"' + (shape.visible ? "" : " hidden=\"1\"");
    return click.empty() ? out + "/>" : out + '>' + click + "</xdr:cNvPr>";
}

// The object's markup inside its anchor, placed as the shape is now.
std::string anchored(const model::Sheet& sheet, const model::Shape& shape,
                     const std::string& object) {
    return anchorStart(sheet, shape) + object + anchorEnd(shape);
}

std::string shapeXml(const model::Sheet& sheet, const model::Shape& shape, int id,
                     Relationships& rels) {
    // A callout becomes wedgeRectCallout, a name isCallout recognises on reading, and the other
    // kinds become a plain rect. A text box gets a body even without hasTextFrame, so an empty one
    // still has its paragraph.
    const bool textBox = shape.type == excel::shapeType::textBox;
    const char* preset = shape.type == excel::shapeType::callout ? "wedgeRectCallout" : "rect";
    std::string out = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr>" +
                      properties(shape, id, hyperlinkClick(sheet, shape, rels)) +
                      (textBox ? "<xdr:cNvSpPr txBox=\"1\"/>" : "<xdr:cNvSpPr/>") +
                      "</xdr:nvSpPr><xdr:spPr>" +
                      transform(shapeBox(sheet, shape), shape.rotation) + "<a:prstGeom prst=\"" +
                      preset + "\"><a:avLst/></a:prstGeom></xdr:spPr>";
    if (shape.hasTextFrame || textBox) out += textBody(shape.text);
    return anchored(sheet, shape, out + "</xdr:sp>");
}

// The picture's format by its first bytes: the media part's extension and content type.
std::pair<std::string_view, std::string_view> pictureFormat(std::string_view bytes) {
    // The signature bytes decide, not the name in pictureFile. Unknown or too short data is still
    // stored, as .bin with a generic type.
    if (bytes.starts_with("\x89PNG")) return {".png", "image/png"};
    if (bytes.starts_with("\xFF\xD8\xFF")) return {".jpeg", "image/jpeg"};
    if (bytes.starts_with("GIF8")) return {".gif", "image/gif"};
    if (bytes.starts_with("BM")) return {".bmp", "image/bmp"};
    return {".bin", "application/octet-stream"};
}

std::string pictureXml(const model::Sheet& sheet, const model::Shape& shape, int id,
                       const std::string& relId, Relationships& rels) {
    // The caller adds the image relationship first and passes its id; the one for a click action
    // is added here.
    return anchored(
        sheet, shape,
        "<xdr:pic><xdr:nvPicPr>" + properties(shape, id, hyperlinkClick(sheet, shape, rels)) +
            "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
            "<xdr:blipFill><a:blip r:embed=\"" +
            relId + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>" +
            transform(shapeBox(sheet, shape), shape.rotation) +
            "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>");
}

std::string chartFrameXml(const model::Sheet& sheet, const model::Shape& shape, int id,
                          const std::string& relId) {
    // A graphic frame keeps its placement in xdr:xfrm where shapes and pictures use a:xfrm, so
    // transform does not fit. No rotation or click action is written for it.
    const model::Box box = shapeBox(sheet, shape);
    return anchored(sheet, shape,
                    "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>" + properties(shape, id) +
                        "<xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"" +
                        emu(box.left) + "\" y=\"" + emu(box.top) + "\"/><a:ext cx=\"" +
                        emu(box.width) + "\" cy=\"" + emu(box.height) +
                        "\"/></xdr:xfrm><a:graphic><a:graphicData uri=\"" + std::string(ns::chart) +
                        "\"><c:chart xmlns:c=\"" + std::string(ns::chart) + "\" r:id=\"" + relId +
                        "\"/></a:graphicData></a:graphic></xdr:graphicFrame>");
}

std::string drawingStart() {
    return "<xdr:wsDr xmlns:xdr=\"" + std::string(ns::spreadsheetDrawing) + "\" xmlns:a=\"" +
           std::string(ns::drawing) + "\" xmlns:r=\"" + std::string(ns::relationships) + "\">";
}

// The picture's bytes as a media part of the package, and its relationship
// from the drawing under an id the drawing does not use yet.
std::string addPicturePart(const model::Shape& shape, Relationships& rels, WrittenSheet& written,
                           SheetWriteContext& ctx) {
    // pictureData must not be null. Both callers see to that: isAddedShape for appended shapes,
    // and writeDrawing before its call.
    auto [extension, type] = pictureFormat(*shape.pictureData);
    std::string media = ctx.newPartName("xl/media/image", extension);
    written.parts.push_back({media, std::string(type), *shape.pictureData});
    std::string relId = unusedRelationshipId(rels, "vxImage");
    rels.items.push_back({relId, relationshipType("image"), media, false});
    return relId;
}

// The chart as a chart part of the package, and its relationship from the
// drawing under an id the drawing does not use yet.
std::string addChartPart(const model::Sheet& sheet, const model::Chart& chart, Relationships& rels,
                         WrittenSheet& written, SheetWriteContext& ctx) {
    auto text = writeChart(chart);
    // Refusing before newPartName means that no part name is taken for a chart that cannot be
    // written.
    if (!text) refuseToWrite(sheet, ctx.file, "a chart of type " + std::to_string(chart.chartType));
    std::string part = ctx.newPartName("xl/charts/chart", ".xml");
    written.parts.push_back({part, std::string(contentType::chart), std::move(*text)});
    std::string relId = unusedRelationshipId(rels, "vxChart");
    rels.items.push_back({relId, relationshipType("chart"), part, false});
    return relId;
}

// The chart whose frame the shape is.
const model::Chart& chartOf(const model::Sheet& sheet, const model::Shape& frame,
                            std::string_view file) {
    // Compares addresses, so a copy of the frame's Shape would find no chart. refuseToWrite does
    // not return, which is why no value follows it.
    for (const auto& object : sheet.chartObjects)
        if (object->shape.get() == &frame) return object->chart;
    refuseToWrite(sheet, file, "a chart shape without its chart");
}

// The largest object id a drawing uses, its groups' members included.
int largestObjectId(pugi::xml_node root) {
    // Starts at 1, so the first object added to an empty drawing gets id 2, as in writeDrawing.
    // The walk reaches elements at any depth, and returning true keeps it going.
    struct Walker : pugi::xml_tree_walker {
        int largest = 1;
        bool for_each(pugi::xml_node& node) override {
            if (localName(node) == "cNvPr")
                largest = std::max(largest, integer(attrText(node, "id")));
            return true;
        }
    } walker;
    root.traverse(walker);
    return walker.largest;
}

}  // namespace

bool isAddedShape(const model::Shape& shape) {
    if (shape.drawingAnchor >= 0) return false;
    switch (shape.type) {
        case excel::shapeType::autoShape:
        case excel::shapeType::callout:
        case excel::shapeType::textBox:
            return true;
        case excel::shapeType::picture:
            // Without its bytes a picture has nothing to put in a media part; addPicturePart
            // relies on this test.
            return shape.pictureData != nullptr;
        case excel::shapeType::chart:  // an embedded chart's frame
            return true;
        default:
            return false;
    }
}

std::string appendAddedShapes(std::string text, Relationships& rels, const model::Sheet& sheet,
                              const std::string& part, WrittenSheet& written,
                              SheetWriteContext& ctx) {
    // An empty drawing stands in for a missing one, so the steps below need no special case.
    if (text.empty()) text = drawingStart() + "</xdr:wsDr>";
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file, part);
    auto root = doc.document_element();
    // New ids go on from the largest in use, since two objects of a drawing should not share one.
    // With 2 and 7 present, the first added shape gets 8.
    int id = largestObjectId(root);
    std::string anchors;
    for (const auto& shape : sheet.shapes) {
        if (!isAddedShape(*shape)) continue;
        if (shape->type == excel::shapeType::picture)
            anchors +=
                pictureXml(sheet, *shape, ++id, addPicturePart(*shape, rels, written, ctx), rels);
        else if (shape->type == excel::shapeType::chart)
            anchors += chartFrameXml(
                sheet, *shape, ++id,
                addChartPart(sheet, chartOf(sheet, *shape, ctx.file), rels, written, ctx));
        else
            anchors += shapeXml(sheet, *shape, ++id, rels);
    }
    // Each anchor declares the prefixes it uses, whatever the part declares.
    std::string added = drawingStart() + anchors + "</xdr:wsDr>";
    pugi::xml_document more;
    parseXml(more, added, ctx.file, part);
    for (pugi::xml_node anchor = more.document_element().first_child(); anchor;
         anchor = anchor.next_sibling()) {
        pugi::xml_node copy = root.append_copy(anchor);
        // The copied anchor loses the declarations of the root it came from, so they are put on
        // the anchor itself. Going from the last attribute back while prepending keeps their
        // order, ahead of the anchor's own attributes.
        for (auto a = more.document_element().last_attribute(); a; a = a.previous_attribute())
            copy.prepend_attribute(a.name()) = a.value();
    }
    return std::string(xmlDeclaration) + printed(root);
}

void writeDrawing(WrittenSheet& written, const model::Sheet& sheet, SheetWriteContext& ctx) {
    std::set<const model::Shape*> chartShapes;
    // Lets the first loop skip the frames that the second one writes. A chart object without a
    // shape puts a null in the set, which matches no listed shape.
    for (const auto& chart : sheet.chartObjects) chartShapes.insert(chart->shape.get());
    std::string anchors;
    Relationships rels;
    std::string drawing;
    // Takes the part name when the first object is written, so a sheet with nothing to draw uses
    // up no name. An empty drawing string is then the sign for the early return.
    auto drawingPart = [&]() -> const std::string& {
        if (drawing.empty()) drawing = ctx.newPartName("xl/drawings/drawing", ".xml");
        return drawing;
    };
    int id = 1;
    for (const auto& shape : sheet.shapes) {
        // A case that continues has dealt with the shape; one that breaks reaches the refusal
        // after the switch, so an object without markup here is refused instead of silently
        // dropped.
        switch (shape->type) {
            case excel::shapeType::comment:
                continue;  // notes belong to the legacy drawing
            case excel::shapeType::chart:
                if (chartShapes.count(shape.get())) continue;
                refuseToWrite(sheet, ctx.file, "a chart shape without its chart");
            case excel::shapeType::autoShape:
            case excel::shapeType::callout:
            case excel::shapeType::textBox:
                drawingPart();
                anchors += shapeXml(sheet, *shape, ++id, rels);
                continue;
            case excel::shapeType::picture: {
                if (!shape->pictureData) break;
                std::string relId = addPicturePart(*shape, rels, written, ctx);
                drawingPart();
                anchors += pictureXml(sheet, *shape, ++id, relId, rels);
                continue;
            }
            default:
                break;
        }
        refuseToWrite(sheet, ctx.file, "linked pictures, controls or other drawing objects");
    }
    // Charts follow the other shapes, whatever their place in sheet.shapes, and go on with the
    // same id count. A chart object without a shape is placed by a default Shape.
    for (const auto& object : sheet.chartObjects) {
        std::string relId = addChartPart(sheet, object->chart, rels, written, ctx);
        model::Shape placed = object->shape ? *object->shape : model::Shape{};
        drawingPart();
        anchors += chartFrameXml(sheet, placed, ++id, relId);
    }
    if (drawing.empty()) return;
    written.parts.push_back(
        {drawing, std::string(contentType::drawing),
         std::string(xmlDeclaration) + drawingStart() + anchors + "</xdr:wsDr>"});
    // Comes after both loops because shapes with links, pictures and charts add to rels until
    // then. A drawing of plain shapes has no relationships and gets no part for them.
    if (!rels.items.empty())
        written.parts.push_back({relationshipsPartOf(drawing),
                                 std::string(contentType::relationships),
                                 writeRelationships(rels, drawing)});
    written.rels.items.push_back({"vxDrawing", relationshipType("drawing"), drawing, false});
    // The id must match the relationship added just above. The element goes at the end of the
    // sheet's xml as it stands, so the call has to come at the drawing's place in the worksheet's
    // fixed element order, where the r prefix is declared.
    written.xml += "<drawing r:id=\"vxDrawing\"/>";
}

}  // namespace spreadsheet::xlsx
