/*
 * Evaluates a parsed formula tree to a value that is a scalar, an array or a reference. evaluate
 * walks the nodes and leaves references unread as long as it can, so that range operators and
 * functions get the area itself; scalarOf, matrixOf, forEach and forEachCell then read the cells
 * in the shape needed. arrayMode_ decides whether a reference used as an operand stands for all
 * its cells or for the one in line with the formula's own cell. Failures travel as error scalars,
 * and cellResult picks the value a given cell finally shows.
 */
#include "spreadsheet/calc/evaluator.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/calc/coercion.h"
#include "spreadsheet/calc/functions.h"
#include "spreadsheet/model.h"

namespace spreadsheet::calc {

using excel::CellError;

namespace {

// Nested evaluations deeper than this (names within names, deep formulas)
// give #NUM! rather than exhaust the stack.
constexpr int maxDepth = 200;
// Arrays made from references are limited to the cells a sheet uses.
constexpr std::int64_t maxArrayCells = 4'000'000;

// Keeps the top left corner and always leaves at least one cell, even on an empty sheet or beyond
// the used cells. A whole column on a sheet used down to row 20 shrinks to rows 1 to 20.
Rect clippedToUse(const model::Sheet& sheet, Rect rect) {
    auto bounds = sheet.cells.bounds();
    if (!bounds) return {rect.top, rect.left, rect.top, rect.left};
    rect.bottom = std::max(rect.top, std::min(rect.bottom, bounds->bottom));
    rect.right = std::max(rect.left, std::min(rect.right, bounds->right));
    return rect;
}

// Overflow and undefined results, such as a fractional power of a negative number, become #NUM!
// here.
Scalar finite(double x) {
    if (!std::isfinite(x)) return CellError::Num;
    return x;
}

}  // namespace

// The left operand's error wins over the right's. Joining and comparing are done before the
// conversion to numbers, so text operands stay text there; the codes l, g and n stand for at most,
// at least and not equal.
Scalar applyOperator(char op, const Scalar& left, const Scalar& right) {
    if (left.isError()) return left;
    if (right.isError()) return right;
    switch (op) {
        case '&': {
            return left.toText() + right.toText();
        }
        case '=':
        case '<':
        case '>':
        case 'l':
        case 'g':
        case 'n': {
            int c = compareScalars(left, right);
            switch (op) {
                case '=':
                    return c == 0;
                case '<':
                    return c < 0;
                case '>':
                    return c > 0;
                case 'l':
                    return c <= 0;
                case 'g':
                    return c >= 0;
                default:
                    return c != 0;
            }
        }
        default:
            break;
    }
    Scalar a = toNumber(left), b = toNumber(right);
    if (a.isError()) return a;
    if (b.isError()) return b;
    double x = a.number(), y = b.number();
    switch (op) {
        case '+':
            return finite(x + y);
        case '-':
            return finite(x - y);
        case '*':
            return finite(x * y);
        case '/':
            if (y == 0) return CellError::Div0;
            return finite(x / y);
        case '^':
            // Both cases with base 0 need their own answer: pow would give 1 for 0^0, and infinity
            // for 0^-1, which finite would report as #NUM! instead of #DIV/0!.
            if (x == 0 && y == 0) return CellError::Num;
            if (x == 0 && y < 0) return CellError::Div0;
            return finite(std::pow(x, y));
        default:
            return CellError::Value;
    }
}

// The offsets are the cell's place within an array formula's range. An empty result turns into 0
// on each path, so a formula pointing at a blank cell shows 0.
Scalar Evaluator::cellResult(const Node& root, int rowOffset, int columnOffset) {
    Value v = evaluate(root);
    if (v.isReference()) {
        if (v.areas.size() != 1) return CellError::Value;
        const Area& a = v.areas.front();
        if (arrayMode_) {
            // A single row or column fills the array formula's range.
            if (a.rect.rows() == 1) rowOffset = 0;
            if (a.rect.columns() == 1) columnOffset = 0;
            // Cells of the formula's range beyond the result show #N/A: a three-row reference
            // filled over five rows leaves the last two with it.
            if (rowOffset >= a.rect.rows() || columnOffset >= a.rect.columns())
                return CellError::NA;
            Scalar s = source_.value(*a.sheet, a.rect.top + rowOffset, a.rect.left + columnOffset);
            return s.isEmpty() ? Scalar(0.0) : s;
        }
        Scalar s = intersect(a);
        return s.isEmpty() ? Scalar(0.0) : s;
    }
    if (v.isArray()) {
        const Matrix& m = *v.array;
        if (m.rows == 0 || m.columns == 0) return CellError::Value;
        // Same stretching as for references: a one-row array repeats down the range and a
        // one-column array across it.
        if (m.rows == 1) rowOffset = 0;
        if (m.columns == 1) columnOffset = 0;
        if (rowOffset >= m.rows || columnOffset >= m.columns) return CellError::NA;
        const Scalar& s = m.at(rowOffset, columnOffset);
        return s.isEmpty() ? Scalar(0.0) : s;
    }
    return v.scalar.isEmpty() ? Scalar(0.0) : v.scalar;
}

// Picks the one cell of a row or column that lines up with the formula's cell: a formula in row 5
// reading A1:A10 gets A5, one in row 12 gets #VALUE!. An area with several rows and several
// columns has no such cell unless it is a single cell.
Scalar Evaluator::intersect(const Area& area) {
    if (!area.sheet) return CellError::Ref;
    const Rect& r = area.rect;
    if (r.isSingleCell()) return source_.value(*area.sheet, r.top, r.left);
    if (r.left == r.right && cell_.row >= r.top && cell_.row <= r.bottom)
        return source_.value(*area.sheet, cell_.row, r.left);
    if (r.top == r.bottom && cell_.column >= r.left && cell_.column <= r.right)
        return source_.value(*area.sheet, r.top, cell_.column);
    return CellError::Value;
}

// An array gives its first element. A reference gives its top left cell in array mode and the cell
// in line with the formula otherwise; a union of several areas has no single value.
Scalar Evaluator::scalarOf(const Value& value) {
    if (value.isScalar()) return value.scalar;
    if (value.isArray()) {
        const Matrix& m = *value.array;
        if (m.cells.empty()) return CellError::Value;
        return m.cells.front();
    }
    if (value.areas.size() != 1) return CellError::Value;
    if (arrayMode_) {
        const Area& a = value.areas.front();
        if (!a.sheet) return CellError::Ref;
        return source_.value(*a.sheet, a.rect.top, a.rect.left);
    }
    return intersect(value.areas.front());
}

Scalar Evaluator::scalar(const Node& node) { return scalarOf(evaluate(node)); }

Scalar Evaluator::number(const Node& node) {
    Scalar s = scalar(node);
    return toNumber(s);
}

Scalar Evaluator::text(const Node& node) { return toText(scalar(node)); }

Scalar Evaluator::boolean(const Node& node) { return toBoolean(scalar(node)); }

// Failures come back as a 1 by 1 matrix holding the error, so callers need no separate path and
// elementwise spreads the error over the whole result.
Matrix Evaluator::matrixOf(const Value& value) {
    if (value.isArray()) return *value.array;
    if (value.isScalar()) {
        Matrix m(1, 1);
        m.at(0, 0) = value.scalar;
        return m;
    }
    if (value.areas.size() != 1 || !value.areas.front().sheet) {
        Matrix m(1, 1);
        m.at(0, 0) = CellError::Value;
        return m;
    }
    Area a = value.areas.front();
    // Clipping comes before the size check; otherwise references to a few whole columns would
    // exceed the limit however little of the sheet is used.
    a.rect = clippedToUse(*a.sheet, a.rect);
    if (a.rect.cellCount() > maxArrayCells) {
        Matrix m(1, 1);
        m.at(0, 0) = CellError::Num;
        return m;
    }
    // Sized from the clipped area, to which the positions reported below are relative.
    Matrix m(a.rect.rows(), a.rect.columns());
    forEachCell(a, [&](int row, int column, const Scalar& s) {
        m.at(row - a.rect.top, column - a.rect.left) = s;
    });
    return m;
}

Matrix Evaluator::matrix(const Node& node) { return matrixOf(evaluate(node)); }

void Evaluator::forEachCell(const Area& area,
                            const std::function<void(int, int, const Scalar&)>& f) {
    if (!area.sheet) return;
    // Comes before the walk because the values are then read straight from the sheet's store and
    // not through source_.value.
    source_.prepare(*area.sheet, area.rect);
    const auto& cells = area.sheet->cells;
    // Empty cells are reported too, in order, between the stored ones.
    int nextRow = area.rect.top, nextColumn = area.rect.left;
    const Scalar empty;
    // Reports the blanks from the next expected position up to, but not including, the given one.
    // This relies on stored cells arriving row by row and left to right. With only B1 stored in
    // A1:C1, it reports A1 before B1, and the last call reports C1.
    auto fillTo = [&](int row, int column) {
        while (nextRow < row || (nextRow == row && nextColumn < column)) {
            f(nextRow, nextColumn, empty);
            if (++nextColumn > area.rect.right) {
                nextColumn = area.rect.left;
                ++nextRow;
            }
        }
    };
    cells.forEachIn(area.rect, [&](int row, const CellStore::Cell& cell) {
        fillTo(row, cell.column);
        f(row, cell.column, cells.value(cell));
        nextColumn = cell.column + 1;
        nextRow = row;
        // Without this wrap the next fill would start one column past the right edge and report a
        // cell outside the area.
        if (nextColumn > area.rect.right) {
            nextColumn = area.rect.left;
            ++nextRow;
        }
    });
    // The position just past the last cell, so the blanks after the last stored cell are reported
    // too.
    fillTo(area.rect.bottom + 1, area.rect.left);
}

// Tells whether a hidden row is left out of forEach. Unless all hidden rows are skipped, only
// those within the data rows of an active filter are; the strict comparison with the top keeps the
// header row counted.
bool Evaluator::skipped(const model::Sheet& sheet, int row) const {
    if (hiddenRows_ == HiddenRows::counted || !sheet.hiddenRows.count(row)) return false;
    if (hiddenRows_ == HiddenRows::allSkipped) return true;
    // A hidden row below the headers of a filter that is on was hidden by it.
    if (const auto& filter = sheet.autoFilter) {
        bool on = std::any_of(filter->filters.begin(), filter->filters.end(),
                              [](const model::Filter& f) { return f.on; });
        if (on && filter->range.top < row && row <= filter->range.bottom) return true;
    }
    for (const auto& list : sheet.listObjects)
        if (list->filtered && list->range.top < row && row <= list->range.bottom) return true;
    return false;
}

// Unlike forEachCell it passes over blank cells, so whole columns need no clipping. The flag tells
// the callback whether a value came from a reference or was given directly. Overlapping areas of a
// union report their shared cells once per area.
void Evaluator::forEach(const Value& value, const std::function<void(const Scalar&, bool)>& f) {
    if (value.isScalar()) {
        f(value.scalar, false);
        return;
    }
    if (value.isArray()) {
        for (const Scalar& s : value.array->cells) f(s, false);
        return;
    }
    for (const Area& a : value.areas) {
        if (!a.sheet) {
            // An area without a sheet counts as one #REF! value, and the remaining areas are still
            // visited.
            f(Scalar(CellError::Ref), true);
            continue;
        }
        source_.prepare(*a.sheet, a.rect);
        const auto& cells = a.sheet->cells;
        cells.forEachIn(a.rect, [&](int row, const CellStore::Cell& cell) {
            if (cell.kind != CellStore::Kind::Empty && !skipped(*a.sheet, row))
                f(cells.value(cell), true);
        });
    }
}

Value Evaluator::evaluate(const Node& node) {
    if (++depth_ > maxDepth) {
        // Undone by hand because the guard that lowers the depth on leaving does not exist yet.
        --depth_;
        return CellError::Num;
    }
    // Lowers the depth on every way out of the switch, including the early returns.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    switch (node.kind) {
        case Node::Kind::Number:
            return node.number;
        case Node::Kind::Text:
            return Scalar(node.text);
        case Node::Kind::Boolean:
            return node.boolean;
        case Node::Kind::Error:
            return node.error;
        case Node::Kind::Missing:
            return Scalar();
        case Node::Kind::Reference: {
            // A reference to another workbook, or to a sheet name that was not resolved, gives
            // #REF!. Without a sheet name the formula's own sheet is meant.
            if (node.external || (node.hasSheet && !node.resolvedSheet)) return CellError::Ref;
            const model::Sheet* sheet = node.resolvedSheet ? node.resolvedSheet : &sheet_;
            // No cell is read here; whoever uses the value decides whether it needs the area, one
            // cell or all of them.
            return Value::reference({Area{sheet, node.rect}});
        }
        case Node::Kind::Table:
            return CellError::Ref;  // compiling resolves the tables there are
        case Node::Kind::Name:
            if (node.children.empty()) return CellError::Name;
            // The name's expression is evaluated in place, one level deeper, so chains of names
            // count towards maxDepth.
            return evaluate(node.children.front());
        case Node::Kind::Function:
            return function(node);
        case Node::Kind::Unary: {
            Value operand = evaluate(node.children.front());
            auto negate = [&](const Scalar& s) -> Scalar {
                Scalar n = toNumber(s);
                // Plus hands the operand back unconverted, so +"abc" stays text; minus needs a
                // number and returns the conversion's error.
                if (n.isError() || node.op == '+') return node.op == '+' ? s : n;
                return -n.number();
            };
            if (arrayMode_ && !operand.isScalar()) {
                Matrix m = matrixOf(operand);
                for (Scalar& s : m.cells) s = negate(s);
                return Value::matrix(std::move(m));
            }
            // Returns the operand itself, so a reference with a plus in front remains a reference.
            if (node.op == '+') return operand;
            return negate(scalarOf(operand));
        }
        case Node::Kind::Percent: {
            Value operand = evaluate(node.children.front());
            auto percent = [](const Scalar& s) -> Scalar {
                Scalar n = toNumber(s);
                if (n.isError()) return n;
                return n.number() / 100;
            };
            if (arrayMode_ && !operand.isScalar()) {
                Matrix m = matrixOf(operand);
                for (Scalar& s : m.cells) s = percent(s);
                return Value::matrix(std::move(m));
            }
            return percent(scalarOf(operand));
        }
        case Node::Kind::Binary:
            return binary(node);
        case Node::Kind::Union: {
            std::vector<Area> areas;
            for (const Node& child : node.children) {
                Value v = evaluate(child);
                // The first error ends the union and becomes its result; any other value that is
                // not a reference gives #VALUE!.
                if (v.isError()) return v;
                if (!v.isReference()) return CellError::Value;
                areas.insert(areas.end(), v.areas.begin(), v.areas.end());
            }
            return Value::reference(std::move(areas));
        }
        case Node::Kind::Array: {
            // At least one column, to avoid dividing by zero. The elements are listed row by row:
            // six elements in three columns make two rows.
            int columns = std::max(node.columns, 1);
            Matrix m(int(node.children.size()) / columns, columns);
            for (std::size_t i = 0; i < node.children.size(); ++i)
                m.cells[i] = evaluate(node.children[i]).scalar;
            return Value::matrix(std::move(m));
        }
    }
    return CellError::Value;
}

// The arguments are passed on as unevaluated nodes, so the called function decides which to
// evaluate and in what form. A negative maxArgs means no upper limit.
Value Evaluator::function(const Node& node) {
    const Function* f = node.function;
    if (!f) return CellError::Name;
    int count = int(node.children.size());
    if (count < f->minArgs || (f->maxArgs >= 0 && count > f->maxArgs)) return CellError::Value;
    if (f->arrayArguments && !arrayMode_) {
        // Everything evaluated inside the call, nested functions included, runs in array mode. The
        // branch is entered only with the mode off, so setting it to false restores it; a nested
        // call takes the plain path and leaves the mode alone.
        arrayMode_ = true;
        Value v = f->call(*this, node.children);
        arrayMode_ = false;
        return v;
    }
    return f->call(*this, node.children);
}

// Works on positions only and reads no cells. Both sides must be a single area on the same sheet.
Value Evaluator::referenceOperator(char op, const Value& left, const Value& right) {
    if (left.isError()) return left;
    if (right.isError()) return right;
    if (!left.isReference() || !right.isReference() || left.areas.size() != 1 ||
        right.areas.size() != 1)
        return CellError::Value;
    const Area& a = left.areas.front();
    const Area& b = right.areas.front();
    if (a.sheet != b.sheet) return CellError::Value;
    if (op == ':') {
        // The smallest rectangle around both sides, so the corners may come in any order: B3:A1 is
        // the same as A1:B3.
        Rect r{std::min(a.rect.top, b.rect.top), std::min(a.rect.left, b.rect.left),
               std::max(a.rect.bottom, b.rect.bottom), std::max(a.rect.right, b.rect.right)};
        return Value::reference({Area{a.sheet, r}});
    }
    // Qualified because the member function intersect hides the free one. Areas without a common
    // cell give #NULL!.
    auto common = spreadsheet::intersect(a.rect, b.rect);
    if (!common) return CellError::Null;
    return Value::reference({Area{a.sheet, *common}});
}

// The result takes the larger size in each direction: a column of three with a row of three gives
// 3 by 3. An operand with more than one row or column, but too few, supplies #N/A where it runs
// out.
Value Evaluator::elementwise(const Value& left, const Value& right,
                             const std::function<Scalar(const Scalar&, const Scalar&)>& op) {
    Matrix a = matrixOf(left), b = matrixOf(right);
    // A single row or column stretches across the other operand.
    int rows = std::max(a.rows, b.rows), columns = std::max(a.columns, b.columns);
    Matrix out(rows, columns);
    auto pick = [](const Matrix& m, int r, int c) -> Scalar {
        int rr = m.rows == 1 ? 0 : r, cc = m.columns == 1 ? 0 : c;
        if (rr >= m.rows || cc >= m.columns) return CellError::NA;
        return m.at(rr, cc);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) out.at(r, c) = op(pick(a, r, c), pick(b, r, c));
    return Value::matrix(std::move(out));
}

Value Evaluator::binary(const Node& node) {
    Value left = evaluate(node.children[0]);
    Value right = evaluate(node.children[1]);
    // Must come before the other operators, which would read the cells and lose the areas.
    if (node.op == ':' || node.op == ' ') return referenceOperator(node.op, left, right);
    char op = node.op;
    auto apply = [op](const Scalar& a, const Scalar& b) { return applyOperator(op, a, b); };
    // Arrays are combined element by element in either mode, references only in array mode.
    // Otherwise each side is reduced to one value, so A1:A10*2 in row 5 uses A5.
    if (left.isArray() || right.isArray() ||
        (arrayMode_ && (left.isReference() || right.isReference())))
        return elementwise(left, right, apply);
    return apply(scalarOf(left), scalarOf(right));
}

}  // namespace spreadsheet::calc
