#pragma once

#include <string_view>

// Failures of the .xlsx reader and writer. Every message names the file, the
// part (or the package as a whole) and what is wrong, so a user can tell a
// damaged file from a missing feature.
namespace spreadsheet::xlsx {

// Throws excel::Error(CannotOpen, "<file>: <part>: <problem>"); part may be
// empty for problems of the package as a whole.
[[noreturn]] void failRead(std::string_view file, std::string_view part, std::string_view problem);
// Throws excel::Error(CannotSave, "<file>: <problem>").
[[noreturn]] void failWrite(std::string_view file, std::string_view problem);

}  // namespace spreadsheet::xlsx
