// Functions that reshape arrays.
#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// The distinct rows (or columns) of an array in their first order, or those
// that occur exactly once; texts compare without regard to case.
Value unique(Evaluator& ev, const Args& args) {
    Matrix m = ev.matrix(args[0]);
    Scalar byColumn = booleanArg(ev, args, 1, false), exactlyOnce = booleanArg(ev, args, 2, false);
    if (byColumn.isError()) return byColumn;
    if (exactlyOnce.isError()) return exactlyOnce;
    bool columns = byColumn.boolean();
    int lines = columns ? m.columns : m.rows, length = columns ? m.rows : m.columns;
    auto cell = [&](int line, int i) -> const Scalar& {
        return columns ? m.at(i, line) : m.at(line, i);
    };
    auto same = [&](int a, int b) {
        for (int i = 0; i < length; ++i) {
            const Scalar &x = cell(a, i), &y = cell(b, i);
            if (x.kind() != y.kind() && !(x.isEmpty() || y.isEmpty())) return false;
            if (compareScalars(x, y) != 0) return false;
        }
        return true;
    };
    std::vector<int> kept;
    for (int line = 0; line < lines; ++line) {
        int count = 0;
        for (int other = 0; other < lines; ++other) count += same(line, other) ? 1 : 0;
        bool first = true;
        for (int earlier : kept) first = first && !same(line, earlier);
        if (exactlyOnce.boolean() ? count == 1 : first) kept.push_back(line);
    }
    // The application's #CALC! for an empty result is not among the engine's
    // errors; #VALUE! stands for it.
    if (kept.empty()) return CellError::Value;
    Matrix out = columns ? Matrix(length, int(kept.size())) : Matrix(int(kept.size()), length);
    for (std::size_t k = 0; k < kept.size(); ++k)
        for (int i = 0; i < length; ++i) {
            const Scalar& s = cell(kept[k], i);
            (columns ? out.at(i, int(k)) : out.at(int(k), i)) = s.isEmpty() ? Scalar(0.0) : s;
        }
    return Value::matrix(std::move(out));
}

const Function functions[] = {
    {"UNIQUE", 1, 3, unique, false, true},
};

}  // namespace

std::span<const Function> arrayFunctions() { return functions; }

}  // namespace spreadsheet::calc
