#pragma once

#include <string>

#include "spreadsheet/calc/value.h"

namespace spreadsheet::calc {

// A condition of SUMIF, COUNTIF and their kin: "5", ">=10", "<>", "a*c",
// "=TRUE", or a value to equal.
class Criterion {
public:
    explicit Criterion(const Scalar& criterion);
    bool matches(const Scalar& value) const;

private:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    Op op_ = Op::Equal;
    Scalar operand_;          // a number, text (folded), boolean, error or empty
    bool wildcards_ = false;  // the text has * or ? to match
};

// True when text matches a pattern with * (any run), ? (one character) and ~
// (the next character as itself); both already folded.
bool wildcardMatch(std::string_view text, std::string_view pattern);

}  // namespace spreadsheet::calc
