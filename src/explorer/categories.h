#pragma once

#include <array>
#include <string_view>

namespace vellumax {

// Category codes: a category node's position among its workbook node's children.
enum CategoryCode : int {
    LBLCOMMENTS = 0,
    LBLHYPERLINKS = 1,
    LBLLISTS = 2,
    LBLSHAPES = 3,
    LBLNAMES = 4,
    LBLFORMULAE = 5,
    LBLSMARTTAGS = 6,
    LBLAUTOFILTERS = 7,
    LBLVALIDATIONS = 8,
    LBLCONDFORMATS = 9,
    LBLPIVOTTABLES = 10,
    LBLCHARTS = 11,
    LBLSHEETS = 12,
};

inline constexpr int categoryCount = 13;

inline constexpr std::array<std::string_view, categoryCount> categoryLabels{
    "Comments",     "Hyperlinks", "Lists",        "Shapes",      "Names",
    "Formulae",     "Smart Tags", "Auto Filters", "Validations", "Conditional Formats",
    "Pivot Tables", "Charts",     "Worksheets",
};

// Object items of the Home tree pack two indices into their stored value.
constexpr int makeLong(int low, int high) { return low + high * 65536; }

}  // namespace vellumax
