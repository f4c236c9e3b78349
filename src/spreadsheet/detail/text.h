#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace spreadsheet::detail {

// Case-insensitive equality: code point by code point after simple lower-case
// folding (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic).
bool equalsFolded(std::string_view a, std::string_view b);
// The text folded to lower case, for use as a key.
std::string folded(std::string_view text);
// <0, 0, >0 as the folded texts compare by code point.
int compareFolded(std::string_view a, std::string_view b);
// The number of characters (code points) of UTF-8 text.
std::size_t characterCount(std::string_view text);
// The first `count` characters of UTF-8 text, never splitting one.
std::string_view firstCharacters(std::string_view text, std::size_t count);
// Empty when name is a valid sheet name, else why not.
std::string sheetNameProblem(std::string_view name);

}  // namespace spreadsheet::detail
