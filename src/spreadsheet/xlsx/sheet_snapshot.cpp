/*
 * Turns a sheet's objects into strings, so that two states of the sheet can be compared by kind
 * with plain string equality. snapshotOf runs the model's lists through a Describer for each kind,
 * which joins the fields with separator characters. Shapes that have a place in the drawing part
 * get their anchors recorded apart from the drawing text, so a move can be told from other
 * changes. Lists are described in model order, so reordering them counts as a change, except for
 * anchors, which are sorted. A field left out of a description changes without being noticed.
 */
#include "spreadsheet/xlsx/sheet_snapshot.h"

#include <algorithm>
#include <charconv>

#include "spreadsheet/xlsx/cell_reference.h"
#include "spreadsheet/xlsx/drawing_part.h"

namespace spreadsheet::xlsx {

namespace {

// Fields joined with separators that texts of a file cannot hold unescaped.
class Describer {
public:
    Describer& operator<<(std::string_view text) {
        out_ += text;
        // Closes each field, so that "ab" and "c" don't give the same text as "a" and "bc".
        out_ += '\x1f';
        return *this;
    }
    Describer& operator<<(double value) {
        char buf[32];
        // Without a format, to_chars gives the shortest text that reads back as the same double,
        // so different values give different text. That takes at most 24 characters, which fits
        // the buffer.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return *this << std::string_view(buf, std::size_t(end - buf));
    }
    // An int converts to double exactly, so one number format serves both.
    Describer& operator<<(int value) { return *this << double(value); }
    // The string_view is needed: a bare const char* would convert to bool and call this overload
    // again without end. Callers must not pass string literals directly for the same reason.
    Describer& operator<<(bool value) { return *this << std::string_view(value ? "1" : "0"); }
    Describer& operator<<(const Rect& area) { return *this << std::string_view(formatArea(area)); }
    Describer& operator<<(const std::vector<Rect>& areas) {
        return *this << std::string_view(formatSqref(areas));
    }
    Describer& operator<<(const std::string& text) { return *this << std::string_view(text); }
    Describer& value(const excel::Variant& value) {
        // The kind goes first, so that a number and a text that look alike stay different.
        return *this << int(value.kind()) << std::string_view(value.toText());
    }
    // Ends a record, so that fields can't shift from one object to the next unnoticed.
    void end() { out_ += '\x1e'; }
    // Moves the text out; a Describer is not used again after this.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void describe(Describer& d, const model::Shape& s) {
    d << s.name << s.type << s.formControlType << s.rotation << s.visible << s.hasTextFrame
      << s.text << s.pictureFile << s.originalWidth << s.originalHeight;
}

void describeAnchor(Describer& d, const model::Shape& s) {
    // Goes through the snapshot instead of the shape's own fields, so that parts the placement
    // doesn't hold don't show up as changes.
    const AnchorSnapshot a = anchorSnapshotOf(s);
    for (const auto* anchor : {&a.from, &a.to})
        d << anchor->column << anchor->row << anchor->columnOffset << anchor->rowOffset;
    d << int(a.placement) << a.left << a.top << a.width << a.height;
}

void describe(Describer& d, const model::Chart& c) {
    d << c.chartType << c.hasTitle << c.title << c.hasLegend << c.hasDataTable << c.hasPivotFields;
}

std::string drawingOf(const model::Sheet& sheet) {
    Describer d;
    for (const auto& s : sheet.shapes) {
        // Added shapes are written into the drawing as they come.
        if (s->type == excel::shapeType::comment || isAddedShape(*s)) continue;
        describe(d, *s);
        // Shapes with a place in the drawing part have their anchors in SheetSnapshot::anchors.
        // Repeating them here would make a mere move look like a change to the drawing.
        if (s->drawingAnchor < 0) describeAnchor(d, *s);
        d.end();
    }
    for (const auto& c : sheet.chartObjects)
        if (!c->shape || !isAddedShape(*c->shape)) describe(d, c->chart), d.end();
    for (const auto& l : sheet.listObjects)
        // A copy's table may be renamed; the writer writes the names of
        // tables it carries over.
        (d << l->range << l->hasHeaders << l->showTotals << l->showAutoFilter << l->sourceType)
            .end();
    for (const auto& p : sheet.pivotTables) {
        d << p->name << p->tag << p->tableRange1;
        if (p->tableRange2) d << *p->tableRange2;
        // Each list is closed by its own end(), even when empty, so a field moved from rows to
        // columns changes the text.
        for (const auto* fields : {&p->rowFields, &p->columnFields, &p->dataFields, &p->pageFields,
                                   &p->hiddenFields, &p->formulas}) {
            for (const auto& f : *fields) d << f;
            d.end();
        }
    }
    for (const auto& t : sheet.smartTags) {
        d << t->name << t->cell.row << t->cell.column;
        for (const auto& [key, value] : t->properties) d << key << value;
        d.end();
    }
    if (sheet.autoFilter) {
        d << sheet.autoFilter->range;
        // The criteria are variants, so they go through value(), which records their kind too.
        for (const auto& f : sheet.autoFilter->filters)
            (d << f.on << f.op).value(f.criteria1).value(f.criteria2).end();
    }
    // A chart sheet's protection is compared on its own, since it can be written.
    if (sheet.kind == model::SheetKind::Chart) describe(d, sheet.chart);
    return d.take();
}

void describe(Describer& d, const model::Font& f) {
    d << f.name << f.size << f.bold << f.italic << f.color;
}

}  // namespace

std::string describeCellFormats(const model::Sheet& sheet) {
    Describer d;
    for (const auto& [key, format] : sheet.formats) {
        d << double(key) << format.colorIndex << format.horizontalAlignment << format.wrapText;
        if (format.font) describe(d, *format.font);
        for (const auto& run : format.runs) {
            // Runs are told apart by start and length, so the same fonts over other characters
            // count as a change.
            d << run.start << run.length;
            describe(d, run.font);
        }
        d.end();
    }
    return d.take();
}

AnchorSnapshot anchorSnapshotOf(const model::Shape& shape) {
    AnchorSnapshot a;
    a.placement = shape.placement;
    // A free-floating shape is not tied to a cell, so its from anchor is left at the default and
    // its position is taken from the box below.
    if (shape.placement != model::Placement::freeFloating) a.from = shape.from;
    // A shape that moves and sizes with cells is fixed by its two corners. Its box is left out:
    // widening a column under it changes box.width but neither corner, and the snapshots stay
    // equal. For the other placements the size is the shape's own and is recorded.
    if (shape.placement == model::Placement::moveAndSize) {
        a.to = shape.to;
    } else {
        a.width = shape.box.width;
        a.height = shape.box.height;
    }
    if (shape.placement == model::Placement::freeFloating) {
        a.left = shape.box.left;
        a.top = shape.box.top;
    }
    return a;
}

SheetSnapshot snapshotOf(const model::Sheet& sheet) {
    SheetSnapshot snapshot;
    Describer v;
    for (const auto& x : sheet.validations)
        (v << x->ranges << x->type << x->alertStyle << x->op << x->formula1 << x->formula2
           << x->ignoreBlank << x->inputTitle << x->inputMessage << x->errorTitle
           << x->errorMessage)
            .end();
    snapshot.validations = v.take();

    Describer f;
    for (const auto& block : sheet.conditionalFormats) {
        f << block->ranges;
        // A block is one record: its ranges, then four fields for each rule, so adding, removing
        // or reordering rules changes the text.
        for (const auto& r : block->rules) f << r->type << r->op << r->formula1 << r->formula2;
        f.end();
    }
    snapshot.formats = f.take();

    Describer h;
    for (const auto& link : sheet.hyperlinks)
        if (!link->shape)
            (h << link->range << link->address << link->subAddress << link->screenTip
               << link->textToDisplay)
                .end();
    snapshot.hyperlinks = h.take();

    Describer c;
    for (const auto& comment : sheet.comments)
        (c << comment->cell.row << comment->cell.column << comment->author << comment->text
           << comment->visible)
            .end();
    snapshot.comments = c.take();

    snapshot.drawing = drawingOf(sheet);
    for (const auto& shape : sheet.shapes)
        if (shape->drawingAnchor >= 0)
            snapshot.anchors.emplace_back(shape->drawingAnchor, anchorSnapshotOf(*shape));
    // Ordered by place in the drawing part, so the order of the model's shapes doesn't affect this
    // list.
    std::sort(snapshot.anchors.begin(), snapshot.anchors.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    Describer l;
    for (const auto& [row, height] : sheet.rowHeights) l << row << height;
    // Written even when there are no row heights, so that the sections can't be confused: a height
    // of 20 for row 5 would otherwise give the same text as a width of 20 for column 5.
    l.end();
    for (const auto& [column, width] : sheet.columnWidths) l << column << width;
    l.end();
    l << sheet.merged;
    snapshot.layout = l.take();
    snapshot.cellFormats = describeCellFormats(sheet);
    return snapshot;
}

}  // namespace spreadsheet::xlsx
