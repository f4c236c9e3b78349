#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/calc/coercion.h"
#include "spreadsheet/calc/evaluator.h"
#include "spreadsheet/calc/functions.h"

// Helpers that the function tables share.
namespace spreadsheet::calc {

using Args = std::vector<Node>;
using excel::CellError;

inline bool given(const Args& args, std::size_t i) {
    return i < args.size() && args[i].kind != Node::Kind::Missing;
}

inline Scalar finiteNumber(double x) {
    if (!std::isfinite(x)) return CellError::Num;
    return x;
}

// The numbers of aggregate arguments: in references and arrays only numbers
// count (or, with `allValues`, text as 0 and booleans as 1/0); given directly,
// numbers, booleans and numeric text count and other text is #VALUE!.
struct Numbers {
    std::vector<double> values;
    std::optional<CellError> error;
};
Numbers collectNumbers(Evaluator& ev, const Args& args, bool allValues = false,
                       std::size_t first = 0);

double mean(const std::vector<double>& v);
// The sum of squared deviations from the mean.
double deviations(const std::vector<double>& v);
// The variance of a sample or a population, or its square root (the
// standard deviation); #DIV/0! for too few values.
Scalar spreadOf(const std::vector<double>& v, bool sample, bool root);

// The value as text, folded to lower case, for comparing names and labels
// without regard to case; errors give "".
std::string foldedText(const Scalar& value);
// The workbook's date system starts in 1904.
bool date1904(Evaluator& ev);

// The number of argument i, or `fallback` when it is omitted.
Scalar numberArg(Evaluator& ev, const Args& args, std::size_t i, double fallback = 0);
// The numbers of the arguments, or the first error among them; missing
// arguments take their fallbacks.
bool numbers(Evaluator& ev, const Args& args, std::initializer_list<double> fallbacks,
             std::vector<double>& out, Scalar& error);
// The number truncated to an integer.
Scalar integerArg(Evaluator& ev, const Args& args, std::size_t i, double fallback = 0);
Scalar textArg(Evaluator& ev, const Args& args, std::size_t i, std::string fallback = {});
Scalar booleanArg(Evaluator& ev, const Args& args, std::size_t i, bool fallback = false);

// Applies f to each element when the argument is an array (in array
// formulas), else to its scalar.
Value mapScalar(Evaluator& ev, const Node& arg, const std::function<Scalar(const Scalar&)>& f);

}  // namespace spreadsheet::calc
