#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/calc/formula.h"

// The application's A1 formula language.
namespace spreadsheet::calc {

// A piece of formula text. Reference tokens take in their sheet part and a
// following ":" area ("Sheet 2'!A1:B3" is one token).
struct Token {
    enum class Kind {
        Number,
        Text,
        Boolean,
        Error,
        Reference,
        Name,      // a defined name, perhaps with a sheet part
        Table,     // a structured reference: text the table, sheet the brackets
        Function,  // a name followed by "("
        Operator,  // + - * / ^ & = < > <= >= <> % :
        Open,
        Close,
        OpenBrace,
        CloseBrace,
        Comma,
        Semicolon,
        Space,
    };
    Kind kind;
    std::size_t begin = 0, end = 0;  // in the text
    std::size_t sheetEnd = 0;        // where the sheet part (with its "!") ends; begin when none
    std::string sheet;               // unquoted
    bool hasSheet = false;
    bool external = false;
    std::string text;  // the operator, name, function or unquoted text constant
    double number = 0;
    Rect rect;
};

// The tokens of a formula text (without its "="); nullopt when it cannot be
// read (an unclosed string, a stray character).
std::optional<std::vector<Token>> tokenize(std::string_view formula);

// Parses a formula ("=A1*2" or "A1*2"); nullopt when it is not a formula of
// the language.
std::optional<Node> parseFormula(std::string_view formula);

}  // namespace spreadsheet::calc
