#pragma once

#include <optional>
#include <vector>

#include "spreadsheet/calc/function_support.h"

// Numeric matrices for the matrix and regression functions.
namespace spreadsheet::calc {

using NumberMatrix = std::vector<std::vector<double>>;

// The numbers of a matrix argument, row by row; nullopt (with the error) when
// a cell is not a number.
std::optional<NumberMatrix> numbersOf(Evaluator& ev, const Node& node, Scalar& error);

// Gauss-Jordan elimination with partial pivoting: the determinant, and the
// inverse when asked for; false when the matrix is singular.
bool eliminate(NumberMatrix m, double& determinant, NumberMatrix* inverse);

}  // namespace spreadsheet::calc
