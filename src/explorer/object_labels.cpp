/*
 * Builds the sheet and position parts of object labels and reads them back, so each writer and its
 * reader must change together: sheetPart with sheetNameOf, positionKey with positionOf.
 */
#include "explorer/object_labels.h"

#include "platform/sys/text.h"

namespace vellumax {

std::string atMost(std::string_view text, std::size_t n) { return sys::truncateChars(text, n); }

std::string sheetPart(std::string_view sheetName) {
    if (sheetName.empty()) return {};
    return "(" + atMost(sheetName, 40) + ": ";
}

namespace {

// A number zero-padded to `width` digits, of which at most `width` characters are kept.
std::string padded(int number, std::size_t width) {
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits.substr(0, width);
}

}  // namespace

// Row 12 and column 3 give "000001200003", from which positionOf reads 12 and 3 again.
std::string positionKey(int row, int column) { return padded(row, 7) + padded(column, 5); }

std::string sheetNameOf(std::string_view label) {
    auto open = label.find('(');
    auto colon = label.find(':');
    // A colon ahead of the bracket is taken as a label without a sheet part. "1. (Data: x" gives
    // "Data".
    if (open == std::string_view::npos || colon == std::string_view::npos || colon < open)
        return {};
    return std::string(label.substr(open + 1, colon - open - 1));
}

bool positionOf(std::string_view label, int& row, int& column) {
    if (label.size() < 12) return false;
    auto key = label.substr(label.size() - 12);
    row = static_cast<int>(sys::parseLeadingInt(key.substr(0, 7)));
    column = static_cast<int>(sys::parseLeadingInt(key.substr(7, 5)));
    return true;
}

}  // namespace vellumax
