// What-if data tables: each cell of a table is the value of the table's
// formula with the input cells set to the values heading the cell's row and
// column. The engine sets the inputs, recalculates what depends on them,
// reads the formula, and at the end puts the inputs back.
#include "spreadsheet/calc/calculation.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

namespace {

// The input cell that argument i of "=TABLE(row input,column input)" names.
std::optional<CellRef> inputCell(const Node& root, std::size_t i) {
    if (root.kind != Node::Kind::Function || i >= root.children.size()) return std::nullopt;
    const Node& n = root.children[i];
    if (n.kind != Node::Kind::Reference || n.hasSheet || !n.rect.isSingleCell())
        return std::nullopt;
    return CellRef{n.rect.top, n.rect.left};
}

}  // namespace

void Calculation::calculateDataTables() {
    if (inDataTables_) return;
    inDataTables_ = true;
    for (const auto& sheet : book_.sheets)
        for (const auto& range : std::vector<model::FormulaRange>(sheet->formulaRanges))
            if (range.dataTable) calculateDataTable(*sheet, range.range);
    inDataTables_ = false;
}

void Calculation::calculateDataTable(model::Sheet& sheet, const Rect& table) {
    auto at = formulaAt(sheet, table.top, table.left);
    if (!at || table.top < 2 || table.left < 2) return;
    const Node root = formulas_[std::size_t(*at)].compiled.root;
    // A deleted input cell makes every cell of the table #REF!.
    for (const Node& argument : root.children)
        if (argument.kind == Node::Kind::Error) {
            for (int row = table.top; row <= table.bottom; ++row)
                for (int column = table.left; column <= table.right; ++column)
                    sheet.cells.setResult(row, column, argument.error);
            return;
        }
    auto rowInput = inputCell(root, 0), columnInput = inputCell(root, 1);
    if (!rowInput && !columnInput) return;
    std::vector<CellRef> inputs;
    for (const auto& input : {rowInput, columnInput})
        if (input) inputs.push_back(*input);
    for (const CellRef& input : inputs)
        if (table.contains(input.row, input.column)) return;

    // The inputs as they are, to put back.
    struct Saved {
        CellRef cell;
        bool exists, formula;
        Scalar value;
    };
    std::vector<Saved> saved;
    for (const CellRef& input : inputs) {
        const auto* cell = sheet.cells.find(input.row, input.column);
        saved.push_back({input, cell != nullptr, cell && cell->hasFormula,
                         cell ? sheet.cells.value(*cell) : Scalar()});
    }
    auto setInput = [&](const Saved& s, const Scalar& v, bool restoring) {
        if (s.formula)
            sheet.cells.setResult(s.cell.row, s.cell.column, v);
        else if (restoring && !s.exists)
            sheet.cells.clear(s.cell.row, s.cell.column);
        else
            sheet.cells.set(s.cell.row, s.cell.column, v);
    };
    auto recalculateInputs = [&] {
        std::vector<Area> seeds;
        for (const CellRef& input : inputs) seeds.push_back({&sheet, Rect::cell(input)});
        markDependents(std::move(seeds));
        recalculateDirty();
    };

    std::vector<std::pair<CellRef, Scalar>> results;
    for (int row = table.top; row <= table.bottom; ++row)
        for (int column = table.left; column <= table.right; ++column) {
            // The row input takes the value above the table in this column,
            // the column input the one left of it in this row.
            std::size_t next = 0;
            if (rowInput) setInput(saved[next++], value(sheet, table.top - 1, column), false);
            if (columnInput) setInput(saved[next], value(sheet, row, table.left - 1), false);
            recalculateInputs();
            CellRef formula = rowInput && columnInput ? CellRef{table.top - 1, table.left - 1}
                              : rowInput              ? CellRef{row, table.left - 1}
                                                      : CellRef{table.top - 1, column};
            results.push_back({{row, column}, value(sheet, formula.row, formula.column)});
        }
    for (const Saved& s : saved) setInput(s, s.value, true);
    recalculateInputs();
    for (const auto& [cell, result] : results) sheet.cells.setResult(cell.row, cell.column, result);
    markDependents({{&sheet, table}});
    recalculateDirty();
}

}  // namespace spreadsheet::calc
