/*
 * Converts scalars to numbers, text or booleans and puts any two of them in order. An error passes
 * through the conversions unchanged, and text that cannot be read as the wanted type becomes
 * CellError::Value. Text takes one route to a number, the parser of typed entries, so a formula
 * reads it as a cell would.
 */
#include "spreadsheet/calc/coercion.h"

#include "spreadsheet/detail/entry.h"
#include "spreadsheet/detail/text.h"

namespace spreadsheet::calc {

using excel::CellError;

// A leading = or apostrophe marks a formula or forced text in an entry, so such text is refused
// before parseEntry sees it. An entry that parses to something other than a number gives nullopt
// too.
std::optional<double> numberFromText(std::string_view text) {
    if (text.empty() || text.front() == '=' || text.front() == '\'') return std::nullopt;
    auto entry = detail::parseEntry(text);
    if (entry.value.isNumber()) return entry.value.number();
    return std::nullopt;
}

Scalar toNumber(const Scalar& value) {
    switch (value.kind()) {
        case Scalar::Kind::Empty:
            return 0.0;
        case Scalar::Kind::Number:
        case Scalar::Kind::Error:
            return value;
        case Scalar::Kind::Boolean:
            return value.boolean() ? 1.0 : 0.0;
        case Scalar::Kind::Text:
            if (auto number = numberFromText(value.text())) return *number;
            return CellError::Value;
    }
    return CellError::Value;
}

Scalar toText(const Scalar& value) {
    if (value.isError() || value.isText()) return value;
    return value.toText();
}

Scalar toBoolean(const Scalar& value) {
    switch (value.kind()) {
        case Scalar::Kind::Empty:
            return false;
        case Scalar::Kind::Number:
            return value.number() != 0;
        case Scalar::Kind::Boolean:
        case Scalar::Kind::Error:
            return value;
        case Scalar::Kind::Text:
            if (detail::equalsFolded(value.text(), "TRUE")) return true;
            if (detail::equalsFolded(value.text(), "FALSE")) return false;
            return CellError::Value;
    }
    return CellError::Value;
}

namespace {

// Only the order of the ranks matters. Errors come last; empties never get here, because
// compareScalars replaces them first.
int typeRank(const Scalar& v) {
    switch (v.kind()) {
        case Scalar::Kind::Number:
            return 0;
        case Scalar::Kind::Text:
            return 1;
        case Scalar::Kind::Boolean:
            return 2;
        default:
            return 3;
    }
}

// Against a number or an error the blank counts as 0, so it equals 0 and sorts before an error.
Scalar blankLike(const Scalar& other) {
    switch (other.kind()) {
        case Scalar::Kind::Text:
            return std::string();
        case Scalar::Kind::Boolean:
            return false;
        default:
            return 0.0;
    }
}

}  // namespace

int compareScalars(const Scalar& a, const Scalar& b) {
    if (a.isEmpty() && b.isEmpty()) return 0;
    // The blank is replaced and the comparison starts again, one level deep at most. A blank
    // against -5 becomes 0 against -5 and gives 1.
    if (a.isEmpty()) return compareScalars(blankLike(b), b);
    if (b.isEmpty()) return compareScalars(a, blankLike(a));
    int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (a.kind()) {
        case Scalar::Kind::Number:
            return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
        case Scalar::Kind::Text:
            return detail::compareFolded(a.text(), b.text());
        case Scalar::Kind::Boolean:
            return int(a.boolean()) - int(b.boolean());
        default:
            return 0;
    }
}

}  // namespace spreadsheet::calc
