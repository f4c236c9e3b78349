// GETPIVOTDATA, from the cells a pivot table shows: the engine keeps a pivot
// table's layout and the values it displays, not its cache of source
// records, so it reads the table's grand total and, for a table of one row
// field, the total of one of its items; other questions are #REF!.
#include "spreadsheet/calc/function_support.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return foldedText(Scalar(a)) == foldedText(Scalar(b));
}

// GETPIVOTDATA(data_field, pivot_table, [field1, item1], …).
Value getPivotData(Evaluator& ev, const Args& args) {
    if (args.size() % 2 != 0) return CellError::Ref;
    Scalar field = textArg(ev, args, 0);
    if (field.isError()) return field;
    Value where = ev.evaluate(args[1]);
    if (where.isError()) return where;
    if (!where.isReference() || where.areas.empty()) return CellError::Ref;
    const Area& area = where.areas.front();
    const model::PivotTable* pivot = nullptr;
    for (const auto& p : area.sheet->pivotTables) {
        Rect r = p->tableRange2.value_or(p->tableRange1);
        if (r.contains(area.rect.top, area.rect.left)) pivot = p.get();
    }
    if (!pivot) return CellError::Ref;
    bool known = false;
    for (const auto& d : pivot->dataFields) known = known || sameName(d, field.text());
    if (!known || pivot->dataFields.size() != 1) return CellError::Ref;
    const Rect& table = pivot->tableRange1;
    auto shown = [&](int row, int column) { return ev.source().value(*area.sheet, row, column); };
    if (args.size() == 2) return shown(table.bottom, table.right);
    if (args.size() != 4) return CellError::Ref;
    Scalar name = textArg(ev, args, 2);
    if (name.isError()) return name;
    Scalar item = ev.scalar(args[3]);
    if (item.isError()) return item;
    std::string wanted = foldedText(item);
    // One row field: its items down the first column, totals in the last.
    if (pivot->rowFields.size() == 1 && pivot->columnFields.empty() &&
        sameName(pivot->rowFields.front(), name.text())) {
        for (int row = table.top + 1; row < table.bottom; ++row)
            if (foldedText(shown(row, table.left)) == wanted) return shown(row, table.right);
    }
    return CellError::Ref;
}

const Function functions[] = {
    {"GETPIVOTDATA", 2, -1, getPivotData},
};

}  // namespace

std::span<const Function> pivotFunctions() { return functions; }

}  // namespace spreadsheet::calc
