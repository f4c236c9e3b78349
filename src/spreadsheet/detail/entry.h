#pragma once

#include <string>
#include <string_view>

#include "platform/excel/variant.h"

namespace spreadsheet::detail {

// What a typed entry puts into a cell.
struct Entry {
    excel::Variant value;
    std::string formula;  // with its "="; empty for a value
};

// A text as the application takes it when typed into a cell: "=..." is a
// formula, "12", "-1.5e3", "1,234", "50%" are numbers, TRUE and FALSE are
// booleans, "#N/A" and the other error texts are errors, a leading apostrophe
// keeps the rest as text, "" is empty.
Entry parseEntry(std::string_view text);

}  // namespace spreadsheet::detail
