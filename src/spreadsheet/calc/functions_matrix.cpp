// Matrix functions, whose results are arrays.
#include "spreadsheet/calc/function_support.h"

namespace spreadsheet::calc {

namespace {

// The numbers of a matrix argument; nullopt (with the error) when a cell is
// not a number.
std::optional<std::vector<std::vector<double>>> numbersOf(Evaluator& ev, const Node& node,
                                                          Scalar& error) {
    Matrix m = ev.matrix(node);
    std::vector<std::vector<double>> out(std::size_t(m.rows),
                                         std::vector<double>(std::size_t(m.columns)));
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c) {
            const Scalar& s = m.at(r, c);
            if (!s.isNumber()) {
                error = s.isError() ? s : Scalar(CellError::Value);
                return std::nullopt;
            }
            out[std::size_t(r)][std::size_t(c)] = s.number();
        }
    return out;
}

Value mmult(Evaluator& ev, const Args& args) {
    Scalar error;
    auto a = numbersOf(ev, args[0], error);
    if (!a) return error;
    auto b = numbersOf(ev, args[1], error);
    if (!b) return error;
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

// Gauss-Jordan elimination with partial pivoting: the determinant, and the
// inverse when asked for; false when the matrix is singular.
bool eliminate(std::vector<std::vector<double>> m, double& determinant,
               std::vector<std::vector<double>>* inverse) {
    std::size_t n = m.size();
    std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0));
    for (std::size_t i = 0; i < n; ++i) inv[i][i] = 1;
    determinant = 1;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        if (m[pivot][col] == 0) {
            determinant = 0;
            return false;
        }
        if (pivot != col) {
            std::swap(m[pivot], m[col]);
            std::swap(inv[pivot], inv[col]);
            determinant = -determinant;
        }
        double p = m[col][col];
        determinant *= p;
        for (std::size_t c = 0; c < n; ++c) {
            m[col][c] /= p;
            inv[col][c] /= p;
        }
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col) continue;
            double f = m[r][col];
            for (std::size_t c = 0; c < n; ++c) {
                m[r][c] -= f * m[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    if (inverse) *inverse = std::move(inv);
    return true;
}

Value mdeterm(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = numbersOf(ev, args[0], error);
    if (!m) return error;
    if (m->empty() || m->size() != m->front().size()) return CellError::Value;
    double determinant = 0;
    eliminate(*m, determinant, nullptr);
    return finiteNumber(determinant);
}

Value minverse(Evaluator& ev, const Args& args) {
    Scalar error;
    auto m = numbersOf(ev, args[0], error);
    if (!m) return error;
    if (m->empty() || m->size() != m->front().size()) return CellError::Value;
    double determinant = 0;
    std::vector<std::vector<double>> inverse;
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
