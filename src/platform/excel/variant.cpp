/*
 * Converts cell values to text and error texts back to codes. One table pairs each error code with
 * its text and serves both directions, so the two lookups cannot disagree. Variant::toText picks
 * the conversion by the kind of value held.
 */
#include "platform/excel/variant.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace excel {

namespace {

constexpr std::array<std::pair<CellError, std::string_view>, 7> cellErrorTexts{{
    {CellError::Null, "#NULL!"},
    {CellError::Div0, "#DIV/0!"},
    {CellError::Value, "#VALUE!"},
    {CellError::Ref, "#REF!"},
    {CellError::Name, "#NAME?"},
    {CellError::Num, "#NUM!"},
    {CellError::NA, "#N/A"},
}};

std::string numberText(double number) {
    if (std::isnan(number) || std::isinf(number)) return "#NUM!";
    // Catches negative zero too, which %G would print as -0.
    if (number == 0) return "0";
    char buffer[40];
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 gives 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15G", number);
    return buffer;
}

}  // namespace

std::string_view cellErrorText(CellError error) {
    for (const auto& [code, text] : cellErrorTexts)
        if (code == error) return text;
    return {};
}

bool parseCellError(std::string_view text, CellError& error) {
    for (const auto& [code, name] : cellErrorTexts) {
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            char c = text[i];
            // Only the input is folded, since the table is in capitals: #n/a matches #N/A.
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == name[i];
        }
        if (same) {
            error = code;
            return true;
        }
    }
    // On this path error keeps the value the caller gave it.
    return false;
}

std::string Variant::toText() const {
    switch (kind()) {
        case Kind::Empty:
            return {};
        case Kind::Number:
            return numberText(number());
        case Kind::Text:
            return text();
        case Kind::Boolean:
            return boolean() ? "TRUE" : "FALSE";
        case Kind::Error:
            return std::string(cellErrorText(error()));
    }
    return {};
}

}  // namespace excel
