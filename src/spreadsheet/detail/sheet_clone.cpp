/*
 * Makes a deep copy of a sheet for the same or another workbook. cloneSheet copies cells and
 * settings first, then shapes, then the objects that refer to shapes, and last the names local to
 * the sheet. The helpers settle what would clash or dangle in the target, such as table names and
 * style indexes. The copy is returned without being put in the target's sheet list, but the target
 * is already changed: its id counter, cell styles and names may have grown.
 */
#include "spreadsheet/detail/sheet_clone.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "spreadsheet/detail/name_order.h"
#include "spreadsheet/detail/text.h"
#include "spreadsheet/xlsx/source_package.h"

namespace spreadsheet::detail {

std::string uniqueCodeName(const model::Workbook& book, std::string_view prefix, int start);

namespace {

// Items must not be null. The copy goes one level deep: a shared pointer inside T would still lead
// to the original's object, so cloneSheet copies such types by hand.
template <class T>
std::vector<std::shared_ptr<T>> copyAll(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(items.size());
    for (const auto& item : items) copies.push_back(std::make_shared<T>(*item));
    return copies;
}

// Table names are unique in a workbook: a copy's clashing table takes its
// name's stem and the first free number from 2 ("Sales" becomes "Sales2",
// "Table1" becomes "Table2").
void renameClashingTables(model::Sheet& clone, const model::Workbook& target) {
    // The clone is not in target.sheets yet, so its tables do not clash with themselves. Names are
    // compared in folded form.
    std::unordered_set<std::string> taken;
    for (const auto& sheet : target.sheets)
        for (const auto& table : sheet->listObjects) taken.insert(folded(table->name));
    for (const auto& table : clone.listObjects) {
        // The insert both tests the name and reserves it, so two tables of the clone cannot end up
        // with the same one.
        if (taken.insert(folded(table->name)).second) continue;
        // "Sales12" has the stem "Sales" and tries "Sales2", then "Sales3". For a name of digits
        // alone, npos + 1 wraps to 0 and the stem is empty.
        std::string stem = table->name.substr(0, table->name.find_last_not_of("0123456789") + 1);
        for (int n = 2;; ++n) {
            std::string candidate = stem + std::to_string(n);
            if (taken.insert(folded(candidate)).second) {
                table->name = candidate;
                break;
            }
        }
    }
}

// A copy into another workbook brings the cell formats it uses along, since
// its style indexes point into its own workbook's list.
void copyCellStyles(model::Sheet& clone, const model::Workbook& source, model::Workbook& target) {
    if (&source == &target || source.cellStyles.empty()) return;
    // Index 0 stands for the default format. Filling it first means that to returns 1 or more, so
    // a copied format is not mistaken for the default.
    if (target.cellStyles.empty()) target.cellStyles.emplace_back();
    std::unordered_map<std::uint32_t, std::uint32_t> added;
    // Gives each source index one place in the target, appended at first use. With 5 formats in
    // the target, the first index asked for becomes 5 and the next new one 6. An index beyond the
    // source's list gets a plain CellStyle.
    auto to = [&](std::uint32_t index) {
        auto [it, isNew] = added.emplace(index, 0);
        if (isNew) {
            target.cellStyles.push_back(index < source.cellStyles.size() ? source.cellStyles[index]
                                                                         : model::CellStyle{});
            it->second = std::uint32_t(target.cellStyles.size() - 1);
        }
        return it->second;
    };
    clone.styles.renumber(to);
    // Cells of the default format keep the source's default, which the
    // target's may not be.
    for (const auto& row : clone.cells.rows())
        for (const auto& cell : row.cells)
            if (clone.styles.at(int(row.row), int(cell.column)) == 0)
                clone.styles.setCell(int(row.row), int(cell.column), to(0));
}

// A loaded sheet's part, for a copy to carry over; none for a sheet that the
// engine made.
model::SheetOrigin originOf(const model::Workbook& source, const model::Sheet& sheet) {
    if (!source.source || !source.source->sheets.count(sheet.id)) return {};
    return {source.source, sheet.id};
}

}  // namespace

std::shared_ptr<model::Sheet> cloneSheet(const model::Sheet& sheet, const model::Workbook& source,
                                         model::Workbook& target, const std::string& name) {
    // The clone is built on the target's strings, since it will belong to that workbook.
    auto clone = std::make_shared<model::Sheet>(target.strings);
    clone->id = target.nextSheetId++;
    clone->kind = sheet.kind;
    clone->name = name;
    const bool chart = sheet.kind == model::SheetKind::Chart;
    clone->codeName = uniqueCodeName(target, chart ? "Chart" : "Sheet",
                                     chart ? target.nextChartNumber : target.nextSheetNumber);
    clone->visible = sheet.visible;
    clone->protection = sheet.protection;
    clone->printArea = sheet.printArea;
    clone->scrollArea = sheet.scrollArea;
    clone->cells.copyFrom(sheet.cells);
    clone->formats = sheet.formats;
    clone->rowHeights = sheet.rowHeights;
    clone->columnWidths = sheet.columnWidths;
    clone->merged = sheet.merged;
    clone->styles = sheet.styles;
    // Needs both the cells and the styles in place, because it renumbers the styles and then walks
    // the cells.
    copyCellStyles(*clone, source, target);
    clone->hiddenRows = sheet.hiddenRows;
    clone->defaultColumnWidth = sheet.defaultColumnWidth;
    clone->defaultRowHeight = sheet.defaultRowHeight;
    clone->frozenRows = sheet.frozenRows;
    clone->frozenColumns = sheet.frozenColumns;
    clone->formulaRanges = sheet.formulaRanges;
    // The copied shapes are taken over unchanged, so the counter continues from where the
    // original's stands.
    clone->nextShapeId = sheet.nextShapeId;

    // Shapes first, so that comments, charts and hyperlinks point at the copies.
    std::unordered_map<const model::Shape*, std::shared_ptr<model::Shape>> shapes;
    for (const auto& shape : sheet.shapes) {
        auto copy = std::make_shared<model::Shape>(*shape);
        shapes[shape.get()] = copy;
        clone->shapes.push_back(copy);
    }
    // A shape of the sheet maps to the copy already in clone->shapes, so both places share one
    // object. A shape outside that list gets a copy of its own, which is not added to the list.
    auto shapeFor = [&](const std::shared_ptr<model::Shape>& shape) {
        if (!shape) return std::shared_ptr<model::Shape>();
        auto it = shapes.find(shape.get());
        return it != shapes.end() ? it->second : std::make_shared<model::Shape>(*shape);
    };
    for (const auto& comment : sheet.comments) {
        auto copy = std::make_shared<model::Comment>(*comment);
        // The copied comment still points at the original's shape until this line; links and chart
        // objects below are treated alike.
        copy->shape = shapeFor(comment->shape);
        clone->comments.push_back(copy);
    }
    for (const auto& link : sheet.hyperlinks) {
        auto copy = std::make_shared<model::Hyperlink>(*link);
        copy->shape = shapeFor(link->shape);
        clone->hyperlinks.push_back(copy);
    }
    for (const auto& chartObject : sheet.chartObjects) {
        auto copy = std::make_shared<model::ChartObject>(*chartObject);
        copy->shape = shapeFor(chartObject->shape);
        clone->chartObjects.push_back(copy);
    }
    clone->listObjects = copyAll(sheet.listObjects);
    // Works on the clone's own table objects, so the original keeps its names.
    renameClashingTables(*clone, target);
    clone->pivotTables = copyAll(sheet.pivotTables);
    clone->smartTags = copyAll(sheet.smartTags);
    if (sheet.autoFilter)
        clone->autoFilter = std::make_shared<model::AutoFilter>(*sheet.autoFilter);
    clone->validations = copyAll(sheet.validations);
    for (const auto& block : sheet.conditionalFormats) {
        // Built field by field because copying the block would share its rule objects, and an edit
        // to one sheet's rule would show in the other. A new member of ConditionalFormat has to be
        // added here.
        auto copy = std::make_shared<model::ConditionalFormat>();
        copy->ranges = block->ranges;
        copy->rules = copyAll(block->rules);
        clone->conditionalFormats.push_back(copy);
    }
    clone->chart = sheet.chart;
    clone->selection = sheet.selection;
    clone->activeCell = sheet.activeCell;
    clone->scrollRow = sheet.scrollRow;
    clone->scrollColumn = sheet.scrollColumn;
    // A copy of a copy keeps the origin it already has, because the loaded part is known by the
    // first sheet's id, not by the copy's new one.
    clone->origin = sheet.origin.package ? sheet.origin : originOf(source, sheet);

    // Collected first because source and target may be the same workbook, and inserting into the
    // list while looping over it would invalidate the loop.
    std::vector<std::shared_ptr<model::Name>> names;
    for (const auto& n : source.names) {
        if (n->localSheet != sheet.id) continue;
        auto copy = std::make_shared<model::Name>(*n);
        copy->localSheet = clone->id;
        names.push_back(copy);
    }
    for (auto& copy : names) insertName(target.names, std::move(copy));
    return clone;
}

}  // namespace spreadsheet::detail
