#pragma once

#include <string_view>

// The lenient numbers of a package: sizes, offsets, shape ids, counts and
// indexes that only refine what the engine shows. A damaged or unusual value
// costs that detail, never the workbook, and never an undefined conversion.
// One policy for them all: the longest number at the start of the text
// counts; without one, or when it is not finite, the fallback does; an
// integer is that number cut to its whole part and held within int.
// What the engine must have exact (cell references, cell values, formula
// ranges, sheet indexes) is parsed strictly where it is read, and a
// malformed value refuses the file.
namespace spreadsheet::xlsx {

double number(std::string_view text, double fallback = 0);
int integer(std::string_view text, int fallback = 0);
// A number already read, held within int as `integer` holds its result.
int clampToInt(double value);
// The leading hexadecimal digits ("CC1A" of a password hash); 0 without any,
// or when they overflow.
unsigned hexadecimal(std::string_view text);

}  // namespace spreadsheet::xlsx
