#include "spreadsheet/detail/sheet_clone.h"

#include <algorithm>
#include <unordered_map>

#include "spreadsheet/detail/name_order.h"
#include "spreadsheet/detail/text.h"

namespace spreadsheet::detail {

std::string uniqueCodeName(const model::Workbook& book, std::string_view prefix, int start);

namespace {

template <class T>
std::vector<std::shared_ptr<T>> copyAll(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::shared_ptr<T>> copies;
    copies.reserve(items.size());
    for (const auto& item : items) copies.push_back(std::make_shared<T>(*item));
    return copies;
}

}  // namespace

std::shared_ptr<model::Sheet> cloneSheet(const model::Sheet& sheet, const model::Workbook& source,
                                         model::Workbook& target, const std::string& name) {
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
    clone->formulaRanges = sheet.formulaRanges;
    clone->nextShapeId = sheet.nextShapeId;

    // Shapes first, so that comments, charts and hyperlinks point at the copies.
    std::unordered_map<const model::Shape*, std::shared_ptr<model::Shape>> shapes;
    for (const auto& shape : sheet.shapes) {
        auto copy = std::make_shared<model::Shape>(*shape);
        shapes[shape.get()] = copy;
        clone->shapes.push_back(copy);
    }
    auto shapeFor = [&](const std::shared_ptr<model::Shape>& shape) {
        if (!shape) return std::shared_ptr<model::Shape>();
        auto it = shapes.find(shape.get());
        return it != shapes.end() ? it->second : std::make_shared<model::Shape>(*shape);
    };
    for (const auto& comment : sheet.comments) {
        auto copy = std::make_shared<model::Comment>(*comment);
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
    clone->pivotTables = copyAll(sheet.pivotTables);
    clone->smartTags = copyAll(sheet.smartTags);
    if (sheet.autoFilter)
        clone->autoFilter = std::make_shared<model::AutoFilter>(*sheet.autoFilter);
    clone->validations = copyAll(sheet.validations);
    for (const auto& block : sheet.conditionalFormats) {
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
