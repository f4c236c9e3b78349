#pragma once

#include <string>
#include <string_view>

namespace excel {

// A sheet name as the prefix of a reference to it: "Sheet1!" for a plain
// name, else the name in apostrophes with each apostrophe inside doubled
// ("'My Data'!", "'Bob''s'!"). A name is plain when it is made of letters,
// digits, "_" and "." only, does not begin with a digit and cannot be read as
// a cell address ("A1", "R1C1").
std::string sheetPrefix(std::string_view sheetName);

}  // namespace excel
