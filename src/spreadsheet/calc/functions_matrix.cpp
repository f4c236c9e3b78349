// Matrix functions, whose results are arrays.
#include "spreadsheet/calc/matrix_support.h"

namespace spreadsheet::calc {

namespace {

// Cell (r, c) of the result is the sum over k of a[r][k]·b[k][c], so a 2×3 matrix times a 3×4 one
// gives 2×4. If numbersOf fails for the first argument, its error is returned and the second is
// not read.
Value mmult(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = numbersOf(ev, args[0], error);
    if (!a) return error;
    auto b = numbersOf(ev, args[1], error);
    if (!b) return error;
    // The empty tests come first because front() needs at least one row. The sum below pairs each
    // column of a with a row of b, so those counts must agree.
    if (a->empty() || b->empty() || a->front().size() != b->size()) return CellError::Value;
    Matrix out(int(a->size()), int(b->front().size()));
    for (std::size_t r = 0; r < a->size(); ++r)
        for (std::size_t c = 0; c < b->front().size(); ++c) {
            double total = 0;
            for (std::size_t k = 0; k < b->size(); ++k) total += (*a)[r][k] * (*b)[k][c];
            out.at(int(r), int(c)) = total;
        }
    return Value::matrix(std::move(out));
}

Value mdeterm(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = numbersOf(ev, args[0], error);
    if (!m) return error;
    if (m->empty() || m->size() != m->front().size()) return CellError::Value;
    double determinant = 0;
    // The return value is ignored here and nullptr passed, as only the determinant is wanted;
    // minverse, which needs the inverse, turns a false return into #NUM!.
    eliminate(*m, determinant, nullptr);
    return finiteNumber(determinant);
}

Value minverse(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = numbersOf(ev, args[0], error);
    if (!m) return error;
    if (m->empty() || m->size() != m->front().size()) return CellError::Value;
    double determinant = 0;
    NumberMatrix inverse;
    if (!eliminate(*m, determinant, &inverse)) return CellError::Num;
    Matrix out(int(m->size()), int(m->size()));
    for (std::size_t r = 0; r < m->size(); ++r)
        for (std::size_t c = 0; c < m->size(); ++c) out.at(int(r), int(c)) = inverse[r][c];
    return Value::matrix(std::move(out));
}

const Function functions[] = {
    {"MMULT", 2, 2, mmult, false, true},
    {"MDETERM", 1, 1, mdeterm, false, true},
    {"MINVERSE", 1, 1, minverse, false, true},
};

}  // namespace

std::span<const Function> matrixFunctions() { return functions; }

}  // namespace spreadsheet::calc
