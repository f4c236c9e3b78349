/*
 * Implements the handles for worksheets and chart sheets. A method locks core_ to get the book and
 * sheet for the length of the call, then reads or edits that model directly. The getters pass the
 * sheet's context to a factory that wraps part of the model in a handle. The adding methods check
 * their arguments, build a model object, append it to the sheet, clear the book's saved flag and
 * return a handle to the object. Cell writes also drop character runs and let the calculation know
 * that values changed.
 */
#include "spreadsheet/worksheet.h"

#include <algorithm>

#include "platform/excel/error.h"
#include "platform/excel/workbook.h"
#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/detail/adapters.h"
#include "spreadsheet/detail/engine.h"
#include "spreadsheet/detail/entry.h"
#include "spreadsheet/detail/sheet_ops.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/rect_set.h"
#include "spreadsheet/shape_anchor.h"

namespace spreadsheet {

using excel::Error;
using excel::ErrorCode;

namespace {

// Reads an address on this sheet: "A1:B3,D5" gives two areas. A sheet prefix is refused even when
// it names this very sheet, which range() would accept.
std::vector<Rect> areasOf(std::string_view address) {
    auto ref = parseReference(address);
    if (!ref || !ref->sheet.empty()) throw Error(ErrorCode::InvalidReference, std::string(address));
    return ref->areas;
}

// For callers that need one rectangle; a list such as "A1,B2" throws instead of losing its second
// area.
Rect rectOf(std::string_view address) {
    auto areas = areasOf(address);
    if (areas.size() != 1)
        throw Error(ErrorCode::InvalidReference, "one area expected: " + std::string(address));
    return areas.front();
}

// Rows and columns count from 1 and the limits are included. The error names the cell in R1C1
// form, so row 0 of column 5 reads "R0C5".
void checkCell(int row, int column) {
    if (row < 1 || row > maxRows || column < 1 || column > maxColumns)
        throw Error(ErrorCode::InvalidReference,
                    "R" + std::to_string(row) + "C" + std::to_string(column));
}

}  // namespace

Worksheet::Worksheet(detail::SheetContext context) : SheetBase(std::move(context)) {}

// The lock ends on return, so the reference holds only while the book keeps the sheet.
model::Sheet& Worksheet::model() const { return *core_.lock().sheet; }

int Worksheet::type() const {
    // Locked for the check alone; the answer itself is constant.
    core_.lock();
    return excel::sheetType::worksheet;
}

excel::RangePtr Worksheet::cells() {
    auto ref = core_.lock();
    // The row count comes from the book, while the column count is fixed.
    return detail::makeRange(context(), {Rect{1, 1, ref.book->rowCount, maxColumns}});
}

excel::RangePtr Worksheet::usedRange() {
    auto ref = core_.lock();
    return detail::makeRange(context(), {detail::usedRange(*ref.sheet)});
}

// Tries the text as a reference first and as a defined name second. A reference may carry a sheet
// prefix if it names this sheet.
excel::RangePtr Worksheet::range(std::string_view address) {
    auto ref = core_.lock();
    auto parsed = parseReference(address);
    if (parsed && !parsed->sheet.empty() && !detail::equalsFolded(parsed->sheet, ref.sheet->name))
        throw Error(ErrorCode::InvalidReference, "another sheet: " + std::string(address));
    if (parsed) return detail::makeRange(context(), parsed->areas);
    // A defined name: local to this sheet first, then of the workbook.
    std::shared_ptr<model::Name> found;
    // A local name wins whatever the order of the list: a workbook-level match is taken only while
    // nothing is found, and a local match replaces it.
    for (const auto& n : ref.book->names)
        if (detail::equalsFolded(n->name, address) &&
            (n->localSheet == ref.sheet->id || (n->localSheet == 0 && !found)))
            found = n;
    if (found) {
        // A name that refers to another sheet, or to something other than a plain reference, ends
        // in the same InvalidReference as an unknown one.
        auto target = parseReference(found->refersTo);
        if (target &&
            (target->sheet.empty() || detail::equalsFolded(target->sheet, ref.sheet->name)))
            return detail::makeRange(context(), target->areas);
    }
    throw Error(ErrorCode::InvalidReference, std::string(address));
}

// Spans the smallest rectangle around both ranges, in whichever order they come: B5 and D2 give
// rows 2 to 5 and columns 2 to 4, which is B2:D5.
excel::RangePtr Worksheet::range(excel::RangePtr cell1, excel::RangePtr cell2) {
    if (!cell1 || !cell2) throw Error(ErrorCode::InvalidArgument, "Range(cell1, cell2)");
    int top = std::min(cell1->row(), cell2->row());
    int left = std::min(cell1->column(), cell2->column());
    // Gives the last row and column of a range's first area. Start plus count is one too far,
    // hence the - 1: C3:D7 has 5 rows from row 3, so its last row is 7.
    auto last = [](const excel::RangePtr& r) {
        auto area = r->areas()->item(1);
        return std::pair{area->row() + int(area->rows()->count()) - 1,
                         area->column() + int(area->columns()->count()) - 1};
    };
    auto [b1, r1] = last(cell1);
    auto [b2, r2] = last(cell2);
    return detail::makeRange(context(), {Rect{top, left, std::max(b1, b2), std::max(r1, r2)}});
}

excel::CommentsPtr Worksheet::comments() {
    core_.lock();
    return detail::makeComments(context());
}
excel::HyperlinksPtr Worksheet::hyperlinks() {
    core_.lock();
    return detail::makeHyperlinks(context());
}
excel::ShapesPtr Worksheet::shapes() {
    core_.lock();
    return detail::makeShapes(context());
}
excel::ChartObjectsPtr Worksheet::chartObjects() {
    core_.lock();
    return detail::makeChartObjects(context());
}
excel::PivotTablesPtr Worksheet::pivotTables() {
    core_.lock();
    return detail::makePivotTables(context());
}
excel::AutoFilterPtr Worksheet::autoFilter() {
    auto ref = core_.lock();
    // Null is the answer for a sheet without a filter, not an error.
    if (!ref.sheet->autoFilter) return nullptr;
    return detail::makeAutoFilter(context(), ref.sheet->autoFilter);
}
excel::SmartTagsPtr Worksheet::smartTags() {
    core_.lock();
    return detail::makeSmartTags(context());
}
excel::ListObjectsPtr Worksheet::listObjects() {
    core_.lock();
    return detail::makeListObjects(context());
}
excel::NamesPtr Worksheet::names() {
    auto ref = core_.lock();
    return detail::makeNames(context().engine, ref.book, ref.sheet);
}
std::string Worksheet::scrollArea() const { return core_.lock().sheet->scrollArea; }
void Worksheet::setScrollArea(std::string_view address) {
    auto ref = core_.lock();
    // Parsed and written out again, so the stored text has one form however the caller spelled it.
    // A bad address throws before the old area is replaced; an empty one removes the limit.
    ref.sheet->scrollArea = address.empty() ? std::string() : formatAreas(areasOf(address));
    ref.book->saved = false;
}
excel::ProtectionPtr Worksheet::protection() {
    core_.lock();
    return detail::makeProtection(context());
}

// Treats text as typed input: it is parsed once into a value and a formula, and the same pair goes
// into each cell of the areas. A bad address throws before a cell is written.
Worksheet& Worksheet::setCell(std::string_view address, std::string_view text) {
    auto ref = core_.lock();
    detail::Entry entry = detail::parseEntry(text);
    for (const Rect& area : areasOf(address))
        for (int row = area.top; row <= area.bottom; ++row)
            for (int column = area.left; column <= area.right; ++column)
                ref.sheet->cells.set(row, column, entry.value, entry.formula);
    // Character runs belong to the text that was there before, so they go once the new content is
    // in.
    detail::dropCharacterRuns(*ref.sheet, areasOf(address));
    ref.book->saved = false;
    // The engine hears of the change once, after the last cell is written, so it does not see a
    // half-filled area. setValue and setFormula take a shorter way and just invalidate the
    // calculation.
    context().engine->cellsChanged(*ref.book, *ref.sheet, areasOf(address));
    return *this;
}

// Writes the top left cell of the area alone: "B2:C3" changes B2. Use setCell to fill an area.
Worksheet& Worksheet::setValue(std::string_view address, const excel::Variant& value) {
    Rect r = rectOf(address);
    return setValue(r.top, r.left, value);
}

// As with setValue, an area stands for its top left cell.
Worksheet& Worksheet::setFormula(std::string_view address, std::string_view formula,
                                 const excel::Variant& result) {
    Rect r = rectOf(address);
    return setFormula(r.top, r.left, formula, result);
}

// Stores the value as given, without the parsing that setCell does, and passes no formula along
// with it.
Worksheet& Worksheet::setValue(int row, int column, const excel::Variant& value) {
    checkCell(row, column);
    auto ref = core_.lock();
    ref.sheet->cells.set(row, column, value);
    detail::dropCharacterRuns(*ref.sheet, {Rect::cell(row, column)});
    ref.book->saved = false;
    // A book may have no calculation yet. Nothing is computed here; earlier results are just
    // marked as stale.
    if (ref.book->calculation) ref.book->calculation->invalidate();
    return *this;
}

// Stores result as the cell's value beside the formula, so the caller supplies what the cell
// shows; this method does not evaluate the formula.
Worksheet& Worksheet::setFormula(int row, int column, std::string_view formula,
                                 const excel::Variant& result) {
    checkCell(row, column);
    auto ref = core_.lock();
    // The stored formula begins with "=": "SUM(A1:A3)" becomes "=SUM(A1:A3)".
    std::string text = formula.starts_with("=") ? std::string(formula) : "=" + std::string(formula);
    ref.sheet->cells.set(row, column, result, text);
    detail::dropCharacterRuns(*ref.sheet, {Rect::cell(row, column)});
    ref.book->saved = false;
    if (ref.book->calculation) ref.book->calculation->invalidate();
    return *this;
}

// A cell holds one comment, and an area stands for its top left cell. The search for an existing
// comment comes first, so a refused call changes nothing.
excel::CommentPtr Worksheet::addComment(std::string_view address, std::string_view author,
                                        std::string_view text) {
    auto ref = core_.lock();
    CellRef cell = rectOf(address).topLeft();
    auto& comments = ref.sheet->comments;
    for (const auto& c : comments)
        if (c->cell == cell) throw Error(ErrorCode::NotAvailable, "the cell already has a comment");
    auto comment = std::make_shared<model::Comment>();
    comment->cell = cell;
    comment->author = std::string(author);
    comment->text = std::string(text);
    comment->shape = std::make_shared<model::Shape>();
    comment->shape->type = excel::shapeType::comment;
    comment->shape->name = detail::defaultShapeName(*ref.sheet, excel::shapeType::comment);
    comment->shape->hasTextFrame = true;
    // This is a second copy of the text, beside the comment's own; code that edits one has to keep
    // the other in step.
    comment->shape->text = comment->text;
    comment->shape->visible = false;
    // A note floats: it stays where it is when rows and columns change.
    comment->shape->box = {0, 0, 96, 55.5};
    // The comment and the sheet's shape list share this one shape, so removing a comment has to
    // deal with both places.
    ref.sheet->shapes.push_back(comment->shape);
    // Comments are kept sorted by row, then by column, and the binary search relies on it. With
    // comments in A1 and C2, a new one in B2 passes A1 on its row, stops at C2 because 3 is not
    // below 2, and goes in before it.
    auto at = std::lower_bound(comments.begin(), comments.end(), cell,
                               [](const auto& c, const CellRef& value) {
                                   return c->cell.row != value.row ? c->cell.row < value.row
                                                                   : c->cell.column < value.column;
                               });
    comments.insert(at, comment);
    ref.book->saved = false;
    return detail::makeComment(context(), comment);
}

// Links held by shapes are left alone when older links are replaced. A cell link is removed as a
// whole, even if it shares just one cell with the new range.
excel::HyperlinkPtr Worksheet::addHyperlink(std::string_view address, std::string_view target,
                                            std::string_view subAddress,
                                            std::string_view textToDisplay,
                                            std::string_view screenTip) {
    auto ref = core_.lock();
    Rect range = rectOf(address);
    // A new hyperlink replaces those on the same cells.
    std::erase_if(ref.sheet->hyperlinks,
                  [&](const auto& h) { return !h->shape && h->range.intersects(range); });
    auto link = std::make_shared<model::Hyperlink>();
    link->range = range;
    link->address = std::string(target);
    link->subAddress = std::string(subAddress);
    link->textToDisplay = std::string(textToDisplay);
    link->screenTip = std::string(screenTip);
    // The anchor shows the text to display, or the target when it is empty.
    const auto* cell = ref.sheet->cells.find(range.top, range.left);
    // Three cases follow. Given text overwrites the top left cell whatever it holds, a missing
    // cell is filled from the target, and an existing cell keeps its content, which becomes the
    // link's display text.
    if (!textToDisplay.empty()) {
        ref.sheet->cells.set(range.top, range.left, excel::Variant(std::string(textToDisplay)));
        detail::dropCharacterRuns(*ref.sheet, {Rect::cell(range.topLeft())});
    } else if (!cell) {
        // With an empty target and the subaddress "Sheet2!A1", the cell shows "Sheet2!A1". If both
        // are empty, no cell is created.
        std::string shown(target.empty() ? subAddress : target);
        if (!shown.empty()) ref.sheet->cells.set(range.top, range.left, excel::Variant(shown));
        link->textToDisplay = shown;
    } else {
        // cell was looked up before the writes above, but this branch makes none, so the pointer
        // is still good.
        link->textToDisplay = ref.sheet->cells.value(*cell).toText();
    }
    ref.sheet->hyperlinks.push_back(link);
    ref.book->saved = false;
    return detail::makeHyperlink(context(), link);
}

// Lists on a sheet may not share even one cell. This is checked before the new list is built.
excel::ListObjectPtr Worksheet::addListObject(std::string_view address, std::string_view name,
                                              bool showTotals) {
    auto ref = core_.lock();
    Rect range = rectOf(address);
    for (const auto& list : ref.sheet->listObjects)
        if (list->range.intersects(range))
            throw Error(ErrorCode::NotAvailable, "a list cannot overlap another list");
    auto list = std::make_shared<model::ListObject>();
    list->range = range;
    list->showTotals = showTotals;
    if (name.empty()) {
        // The number runs over the lists of the whole book: two on one sheet and one on another
        // make the next default name "Table4".
        int n = 0;
        for (const auto& sheet : ref.book->sheets) n += int(sheet->listObjects.size());
        list->name = "Table" + std::to_string(n + 1);
    } else {
        list->name = std::string(name);
    }
    ref.sheet->listObjects.push_back(list);
    ref.book->saved = false;
    return detail::makeListObject(context(), list);
}

excel::ShapePtr Worksheet::addShape(int type, std::string_view name, double left, double top,
                                    double width, double height, int formControlType,
                                    std::string_view text) {
    auto ref = core_.lock();
    // These two types need a record of their own beside the shape, which addComment and
    // addChartObject create together with it.
    if (type == excel::shapeType::comment || type == excel::shapeType::chart)
        throw Error(ErrorCode::InvalidArgument, "use addComment or addChartObject");
    if (type == excel::shapeType::formControl &&
        (formControlType < excel::formControlType::button ||
         formControlType > excel::formControlType::spinner))
        throw Error(ErrorCode::InvalidArgument, "a form control needs its control type");
    auto shape = std::make_shared<model::Shape>();
    shape->type = type;
    // -1 marks a shape that is not a form control; a control type passed for another shape type is
    // ignored.
    shape->formControlType = type == excel::shapeType::formControl ? formControlType : -1;
    shape->name = name.empty() ? detail::defaultShapeName(*ref.sheet, type, formControlType)
                               : std::string(name);
    shape->placement = model::Placement::moveAndSize;
    placeShape(*ref.sheet, *shape, {left, top, width, height});
    // The size asked for is kept apart from the placement, which can change later.
    shape->originalWidth = width;
    shape->originalHeight = height;
    // The text is stored for other types too, but just these three are marked as having a text
    // frame.
    shape->hasTextFrame = type == excel::shapeType::autoShape ||
                          type == excel::shapeType::textBox || type == excel::shapeType::callout;
    shape->text = std::string(text);
    ref.sheet->shapes.push_back(shape);
    ref.book->saved = false;
    return detail::makeShape(context(), shape);
}

// names() is this sheet's own collection, so a bare name becomes local to the sheet. add takes no
// visibility, so it is set afterwards on the name with this sheet's id.
void Worksheet::addName(std::string_view name, std::string_view refersTo, bool visible) {
    auto ref = core_.lock();
    names()->add(name, refersTo);
    for (auto& n : ref.book->names)
        if (n->localSheet == ref.sheet->id && detail::equalsFolded(n->name, name))
            n->visible = visible;
}

// One rule can cover several areas. The formulas are stored as text and are not checked here.
void Worksheet::addValidation(std::string_view address, int type, int op, std::string_view formula1,
                              std::string_view formula2) {
    auto ref = core_.lock();
    model::Validation rule;
    rule.type = type;
    rule.op = op;
    rule.formula1 = std::string(formula1);
    rule.formula2 = std::string(formula2);
    detail::setValidation(*ref.sheet, areasOf(address), std::move(rule));
    ref.book->saved = false;
}

void Worksheet::addFormatCondition(std::string_view address, int type, int op,
                                   std::string_view formula1, std::string_view formula2) {
    auto ref = core_.lock();
    model::FormatRule rule;
    rule.type = type;
    rule.op = op;
    rule.formula1 = std::string(formula1);
    rule.formula2 = std::string(formula2);
    // The address is parsed before the call, so a bad one throws and no rule is added.
    detail::addFormatRule(*ref.sheet, areasOf(address), std::move(rule));
    ref.book->saved = false;
}

// Records the table's place and its fields; it computes no totals and writes no cells.
excel::PivotTablePtr Worksheet::addPivotTable(std::string_view address, std::string_view name,
                                              std::vector<std::string> rowFields,
                                              std::vector<std::string> dataFields) {
    auto ref = core_.lock();
    auto table = std::make_shared<model::PivotTable>();
    table->tableRange1 = rectOf(address);
    if (name.empty()) {
        // Numbered over the whole book, in the same way as the default names of addListObject.
        int n = 0;
        for (const auto& sheet : ref.book->sheets) n += int(sheet->pivotTables.size());
        table->name = "PivotTable" + std::to_string(n + 1);
    } else {
        table->name = std::string(name);
    }
    table->rowFields = std::move(rowFields);
    // The parameter is empty after this move, so the test below has to read the table's own list.
    // One data field leaves columnFields empty; two or more add a single entry.
    table->dataFields = std::move(dataFields);
    // A second data field brings the values pseudo-field onto the columns.
    if (table->dataFields.size() >= 2)
        table->columnFields.push_back(model::PivotTable::valuesFieldName);
    ref.sheet->pivotTables.push_back(table);
    ref.book->saved = false;
    return detail::makePivotTable(context(), table);
}

// Builds a shape for the frame and a chart object for the content, with a default name when none
// is given and a title flag that follows the title text.
excel::ChartObjectPtr Worksheet::addChartObject(std::string_view name, int chartType,
                                                std::string_view title, double left, double top,
                                                double width, double height) {
    auto ref = core_.lock();
    auto chart = std::make_shared<model::ChartObject>();
    chart->shape = std::make_shared<model::Shape>();
    chart->shape->type = excel::shapeType::chart;
    chart->shape->name = name.empty()
                             ? detail::defaultShapeName(*ref.sheet, excel::shapeType::chart)
                             : std::string(name);
    chart->shape->placement = model::Placement::moveAndSize;
    placeShape(*ref.sheet, *chart->shape, {left, top, width, height});
    chart->chart.chartType = chartType;
    chart->chart.hasTitle = !title.empty();
    chart->chart.title = std::string(title);
    // The shape has to be in this list as well as in the chart object: Workbook::selectionInfo
    // recognises a selected chart by finding its shape here.
    ref.sheet->shapes.push_back(chart->shape);
    ref.sheet->chartObjects.push_back(chart);
    ref.book->saved = false;
    return detail::makeChartObject(context(), chart);
}

excel::SmartTagPtr Worksheet::addSmartTag(
    std::string_view address, std::string_view name,
    std::vector<std::pair<std::string, std::string>> properties) {
    auto ref = core_.lock();
    auto tag = std::make_shared<model::SmartTag>();
    // The tag sits on the top left cell of the area. Existing tags are not looked at, so one cell
    // can carry several.
    tag->cell = rectOf(address).topLeft();
    tag->name = std::string(name);
    tag->properties = std::move(properties);
    ref.sheet->smartTags.push_back(tag);
    ref.book->saved = false;
    return detail::makeSmartTag(context(), tag);
}

// Replaces the sheet's filter with a new one. The criteria are recorded in the order given, and
// the method itself hides no rows.
excel::AutoFilterPtr Worksheet::setAutoFilter(std::string_view address,
                                              std::vector<FilterSpec> filters) {
    auto ref = core_.lock();
    auto filter = std::make_shared<model::AutoFilter>();
    filter->range = rectOf(address);
    // Fewer filters than columns are fine: A1:C10 takes up to three. The check comes before the
    // replacement, so a refused call keeps the old filter.
    if (int(filters.size()) > filter->range.columns())
        throw Error(ErrorCode::InvalidArgument, "more filters than columns");
    for (const FilterSpec& given : filters)
        filter->filters.push_back({given.on, given.op, given.criteria1, given.criteria2});
    ref.sheet->autoFilter = filter;
    ref.book->saved = false;
    return detail::makeAutoFilter(context(), filter);
}

void Worksheet::removeAutoFilter() {
    auto ref = core_.lock();
    ref.sheet->autoFilter.reset();
    ref.book->saved = false;
}

// An empty password means protection without one.
void Worksheet::protectSheet(std::string_view password) {
    excel::ProtectArgs args;
    if (!password.empty()) args.password = std::string(password);
    auto ref = core_.lock();
    // Earlier protection is cleared first, so that protect starts from an unprotected sheet and no
    // old password is left over.
    ref.sheet->protection.password = {};
    ref.sheet->protection.contents = false;
    ref.sheet->protection.drawingObjects = false;
    ref.sheet->protection.scenarios = false;
    protect(args);
}

// Lifts the protection without asking for the password, unlike Workbook::unprotect, which checks
// it.
void Worksheet::unprotectSheet() {
    auto ref = core_.lock();
    auto& p = ref.sheet->protection;
    p.contents = p.drawingObjects = p.scenarios = p.userInterfaceOnly = false;
    p.password = {};
    ref.book->saved = false;
}

ChartSheet::ChartSheet(detail::SheetContext context) : SheetBase(std::move(context)) {}

model::Sheet& ChartSheet::model() const { return *core_.lock().sheet; }

int ChartSheet::type() const {
    core_.lock();
    return excel::sheetType::chart;
}
int ChartSheet::chartType() const { return core_.lock().sheet->chart.chartType; }
void ChartSheet::setChartType(int chartType) {
    auto ref = core_.lock();
    ref.sheet->chart.chartType = chartType;
    ref.book->saved = false;
}
bool ChartSheet::hasTitle() const { return core_.lock().sheet->chart.hasTitle; }
// Changes the flag alone; the title text stays in the model and is there again when the flag is
// turned back on.
void ChartSheet::setHasTitle(bool hasTitle) {
    auto ref = core_.lock();
    ref.sheet->chart.hasTitle = hasTitle;
    ref.book->saved = false;
}
// Null while the chart has no title. The chart is a member of the sheet, so alias gives a pointer
// to it that shares the sheet's ownership.
excel::ChartTitlePtr ChartSheet::chartTitle() {
    auto ref = core_.lock();
    if (!ref.sheet->chart.hasTitle) return nullptr;
    return detail::makeChartTitle(context().engine, ref.book,
                                  detail::alias(ref.sheet, &ref.sheet->chart));
}
bool ChartSheet::hasLegend() const { return core_.lock().sheet->chart.hasLegend; }
bool ChartSheet::hasDataTable() const { return core_.lock().sheet->chart.hasDataTable; }
bool ChartSheet::hasPivotFields() const { return core_.lock().sheet->chart.hasPivotFields; }
excel::ChartAreaPtr ChartSheet::chartArea() {
    core_.lock();
    // A copy for the lambda below, which may run after this handle is gone.
    auto context = this->context();
    // A chart sheet shows nothing but its chart, whose area is selected when it is active.
    return detail::makeChartArea([context] {
        // Looks up what is active when the area is selected, not when chartArea was called: the
        // book must be the active one and the sheet active within it.
        auto ref = context.lock();
        if (context.engine->activeBook() != ref.book || ref.book->activeSheet != ref.sheet)
            throw excel::Error(excel::ErrorCode::NotAvailable,
                               "a chart area is selected only on the active sheet");
    });
}

void ChartSheet::protectSheet(std::string_view password) {
    excel::ProtectArgs args;
    if (!password.empty()) args.password = std::string(password);
    auto ref = core_.lock();
    // Resets the whole protection record, where the worksheet's version clears the password and
    // three flags.
    ref.sheet->protection = {};
    protect(args);
}

}  // namespace spreadsheet
