#pragma once

#include <string>
#include <string_view>

#include "spreadsheet/calc/value.h"

// Number formats: a value shown as its cell's format code says ("#,##0.00",
// "0%", "m/d/yyyy h:mm", "[Red]-0;0;\"zero\";@").
namespace spreadsheet::calc {

struct FormattedText {
    std::string text;
    std::string color;  // the section's colour ("red", "color10"); empty for none
};

// The value formatted with the code; dates count in the 1900 or 1904 system.
FormattedText formatValue(const Scalar& value, std::string_view code, bool date1904);

// "General" as a standard-width cell shows it: at most 11 characters,
// scientific when the number does not fit.
std::string formatGeneral(double number);

// The format code of a built-in format id (0 is "General"); empty for an id
// that has none.
std::string_view builtinNumberFormat(int id);

// True when the code shows dates or times.
bool isDateFormat(std::string_view code);

}  // namespace spreadsheet::calc
