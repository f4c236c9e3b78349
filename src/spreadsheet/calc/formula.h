#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/calc/value.h"

namespace spreadsheet::model {
struct Sheet;
}

namespace spreadsheet::calc {

struct Function;

// A parsed formula: a tree of nodes. References keep the sheet name they were
// written with; compiling a formula for a workbook resolves sheets, names and
// functions in place.
struct Node {
    enum class Kind : std::uint8_t {
        Number,
        Text,
        Boolean,
        Error,
        Missing,    // an omitted argument: "=IF(A1,,2)"
        Reference,  // a cell, an area, whole columns or whole rows
        Name,       // a defined name; compiled into its formula, children[0]
        Function,
        Unary,    // op '-' or '+'
        Percent,  // children[0] / 100
        Binary,   // op of binaryOps
        Union,    // "(A1,B2)"
        Array,    // a constant "{1,2;3,4}": children row-major, columns wide
        Table,    // a table's cells "Sales[[#This Row],[Amount]]": text is the table
                  // (empty for the formula's own), sheet the part in brackets
    };
    Kind kind = Kind::Number;
    char op = 0;  // '+', '-', '*', '/', '^', '&', '=', '<', '>', 'l' (<=), 'g' (>=), 'n' (<>),
                  // ':' (range) and ' ' (intersection)
    double number = 0;
    bool boolean = false;
    excel::CellError error = excel::CellError::Value;
    std::string text;   // a text constant, a name, or a function's name in capitals
    std::string sheet;  // the sheet part of a reference or name, unquoted
    bool hasSheet = false;
    bool external = false;  // "[1]Sheet1!A1": another workbook's cells
    Rect rect;
    int columns = 0;  // of an array constant
    std::vector<Node> children;

    // Filled in by compiling.
    const model::Sheet* resolvedSheet = nullptr;
    const Function* function = nullptr;
};

}  // namespace spreadsheet::calc
