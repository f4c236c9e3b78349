/*
 * Joins file, part and problem with colons, from general to specific, and throws the result as an
 * excel::Error whose code separates opening from saving.
 */
#include "spreadsheet/xlsx/read_error.h"

#include <string>

#include "platform/excel/error.h"

namespace spreadsheet::xlsx {

void failRead(std::string_view file, std::string_view part, std::string_view problem) {
    std::string detail(file);
    // Skipped together with its separator, so no empty field appears between two colons.
    if (!part.empty()) {
        detail += ": ";
        detail += part;
    }
    detail += ": ";
    detail += problem;
    throw excel::Error(excel::ErrorCode::CannotOpen, detail);
}

void failWrite(std::string_view file, std::string_view problem) {
    std::string detail(file);
    detail += ": ";
    detail += problem;
    throw excel::Error(excel::ErrorCode::CannotSave, detail);
}

}  // namespace spreadsheet::xlsx
