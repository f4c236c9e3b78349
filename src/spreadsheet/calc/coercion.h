#pragma once

#include <optional>
#include <string>

#include "spreadsheet/calc/value.h"

// The application's conversions between scalar types.
namespace spreadsheet::calc {

// A number, or the error that stands for it: empty is 0, TRUE is 1, text is
// read as a typed entry would be ("1,234", "50%", " 12 "), other text is
// #VALUE!.
Scalar toNumber(const Scalar& value);
// Text as the application concatenates it: numbers in up to 15 significant
// digits, TRUE/FALSE, empty as "". Errors stay errors.
Scalar toText(const Scalar& value);
// TRUE or FALSE: numbers are true when non-zero, "TRUE"/"FALSE" texts count,
// empty is FALSE, other text is #VALUE!.
Scalar toBoolean(const Scalar& value);
// The number a text reads as, when it reads as one.
std::optional<double> numberFromText(std::string_view text);

// The application's order of scalars for comparison operators: numbers, then
// text (case-insensitive), then booleans; empty takes the other side's type.
// Returns <0, 0 or >0.
int compareScalars(const Scalar& a, const Scalar& b);

}  // namespace spreadsheet::calc
