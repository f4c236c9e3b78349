#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellumax {

// The building blocks of object item labels.
// The sheet part: "(" and at most 40 characters of the name and ": "; empty for an empty name.
std::string sheetPart(std::string_view sheetName);
// The hidden position key: the row as "%07d" and the column as "%05d", always the label's last 12
// characters.
std::string positionKey(int row, int column);
// At most n characters of the text.
std::string atMost(std::string_view text, std::size_t n);

// Read back from a label: the sheet name between the first "(" and the first ":".
std::string sheetNameOf(std::string_view label);
// Read back from a label's last 12 characters; false when there are fewer.
bool positionOf(std::string_view label, int& row, int& column);

}  // namespace vellumax
