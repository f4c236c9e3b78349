/*
 * Reads a matrix argument into rows of plain doubles and runs Gauss-Jordan elimination on such
 * rows. eliminate uses the row count as the column count too, so it needs a square matrix. It
 * works on its own copy, which it reduces while turning an identity matrix into the inverse.
 */
#include "spreadsheet/calc/matrix_support.h"

namespace spreadsheet::calc {

std::optional<NumberMatrix> numbersOf(Evaluator& ev, const Node& node, Scalar& error) {
    Matrix m = ev.matrix(node);
    NumberMatrix out(std::size_t(m.rows), std::vector<double>(std::size_t(m.columns)));
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c) {
            const Scalar& s = m.at(r, c);
            if (!s.isNumber()) {
                // A cell's own error is passed on; any other non-number becomes CellError::Value.
                error = s.isError() ? s : Scalar(CellError::Value);
                return std::nullopt;
            }
            out[std::size_t(r)][std::size_t(c)] = s.number();
        }
    return out;
}

bool eliminate(NumberMatrix m, double& determinant, NumberMatrix* inverse) {
    std::size_t n = m.size();
    NumberMatrix inv(n, std::vector<double>(n, 0));
    for (std::size_t i = 0; i < n; ++i) inv[i][i] = 1;
    determinant = 1;
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
        // On this return *inverse is left untouched.
        if (m[pivot][col] == 0) {
            determinant = 0;
            return false;
        }
        if (pivot != col) {
            std::swap(m[pivot], m[col]);
            std::swap(inv[pivot], inv[col]);
            // Each row swap flips the determinant's sign.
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
            // Copied first, since the step at c == col overwrites m[r][col].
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

}  // namespace spreadsheet::calc
