#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "spreadsheet/calc/formula.h"
#include "spreadsheet/calc/value.h"

namespace spreadsheet::model {
struct Workbook;
}

namespace spreadsheet::calc {

// First rows of exact matches in one column of cells, built once per
// calculation for the lookups into it.
struct LookupColumn {
    std::unordered_map<double, int> numbers;
    std::unordered_map<std::string, int> texts;  // folded
    std::unordered_map<bool, int> booleans;
};
using LookupCache = std::map<std::tuple<const model::Sheet*, int, int, int>, LookupColumn>;

// What INFO tells of the application.
struct ApplicationState {
    std::string release;    // the version
    bool automatic = true;  // the calculation mode
    int worksheets = 0;     // of the open workbooks
};

// What an evaluation reads from the workbook.
class CellSource {
public:
    virtual ~CellSource() = default;
    // A cell's value, calculating it first when it waits for calculation.
    virtual Scalar value(const model::Sheet& sheet, int row, int column) = 0;
    // Calculates the formulas within rect that wait for calculation.
    virtual void prepare(const model::Sheet& sheet, const Rect& rect) = 0;
    virtual const model::Workbook& workbook() const = 0;
    // The local date and time as a serial number.
    virtual double now() const = 0;
    virtual LookupCache& lookupCache() = 0;
    virtual ApplicationState applicationState() const = 0;
};

// Evaluates the formula of one cell.
class Evaluator {
public:
    Evaluator(CellSource& source, const model::Sheet& sheet, CellRef cell, bool arrayFormula)
        : source_(source), sheet_(sheet), cell_(cell), arrayMode_(arrayFormula) {}

    // The value the cell shows: a reference is intersected with the cell (or
    // read at `offset` within an array formula's range), an array gives the
    // element at offset; an empty cell gives 0.
    Scalar cellResult(const Node& root, int rowOffset = 0, int columnOffset = 0);

    Value evaluate(const Node& node);
    // The node's value as one scalar (implicit intersection outside arrays).
    Scalar scalar(const Node& node);
    Scalar scalarOf(const Value& value);
    // A number, or the error met on the way.
    Scalar number(const Node& node);
    Scalar text(const Node& node);
    Scalar boolean(const Node& node);
    // The node as an array of scalars: references are read cell by cell.
    Matrix matrix(const Node& node);
    Matrix matrixOf(const Value& value);

    // Calls f(value, fromReference) for every scalar of the value; empty cells
    // of references are skipped.
    void forEach(const Value& value, const std::function<void(const Scalar&, bool)>& f);
    // The values of the cells of an area, row-major, empty cells included.
    void forEachCell(const Area& area,
                     const std::function<void(int row, int column, const Scalar&)>& f);

    const model::Sheet& sheet() const { return sheet_; }
    CellRef cell() const { return cell_; }
    CellSource& source() { return source_; }
    bool arrayMode() const { return arrayMode_; }
    void setArrayMode(bool on) { arrayMode_ = on; }
    // Which hidden rows forEach leaves out (SUBTOTAL's): none, the rows a
    // filter hid, or every hidden row.
    enum class HiddenRows { counted, filteredSkipped, allSkipped };
    void setHiddenRows(HiddenRows mode) { hiddenRows_ = mode; }

private:
    Value function(const Node& node);
    Value binary(const Node& node);
    Value elementwise(const Value& left, const Value& right,
                      const std::function<Scalar(const Scalar&, const Scalar&)>& op);
    Value referenceOperator(char op, const Value& left, const Value& right);
    Scalar intersect(const Area& area);

    CellSource& source_;
    const model::Sheet& sheet_;
    CellRef cell_;
    bool skipped(const model::Sheet& sheet, int row) const;

    bool arrayMode_;
    HiddenRows hiddenRows_ = HiddenRows::counted;
    int depth_ = 0;
};

// The scalar binary operators (+ - * / ^ & and comparisons).
Scalar applyOperator(char op, const Scalar& left, const Scalar& right);

}  // namespace spreadsheet::calc
