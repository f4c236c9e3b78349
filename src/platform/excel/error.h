/*
 * Gives every failure of an object-model call a code, a fixed text and a throwable exception. One
 * macro list is expanded twice, into enumerators and into switch cases, so a new failure needs
 * just one new row. Error builds its full message on construction and keeps code and detail beside
 * it, so a handler can branch on code() instead of parsing what().
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace excel {

// Every failure of the object model, with its text. One list, so codes and
// texts cannot drift apart.
#define VELLUMAX_EXCEL_ERRORS(X)                                                \
    X(NoCellsFound, "No cells were found.")                                     \
    X(IndexOutOfRange, "Subscript out of range.")                               \
    X(ItemNotFound, "No item of that name was found.")                          \
    X(InvalidSheetName, "The sheet name is not valid.")                         \
    X(DuplicateSheetName, "That sheet name is already taken.")                  \
    X(LastVisibleSheet, "A workbook must contain at least one visible sheet.")  \
    X(StructureProtected, "The workbook structure is protected.")               \
    X(SheetProtected, "The sheet is protected.")                                \
    X(WrongPassword, "The password you supplied is not correct.")               \
    X(InvalidReference, "The reference is not valid.")                          \
    X(InvalidArgument, "An argument is not valid.")                             \
    X(ObjectDeleted, "The object has been deleted.")                            \
    X(NotAvailable, "The property or method is not available for this object.") \
    X(CannotOpen, "The file cannot be opened.")                                 \
    X(CannotSave, "The file cannot be saved.")                                  \
    X(NameConflict, "A workbook with the same name is already open.")           \
    X(OutOfResources, "There are not enough resources to complete the task.")   \
    X(Cancelled, "The operation was cancelled.")

// Values follow row order from 0 (NoCellsFound is 0, IndexOutOfRange 1), so inserting a row
// renumbers those after it.
enum class ErrorCode {
#define VELLUMAX_EXCEL_ERROR_ENUM(code, text) code,
    VELLUMAX_EXCEL_ERRORS(VELLUMAX_EXCEL_ERROR_ENUM)
#undef VELLUMAX_EXCEL_ERROR_ENUM
};

// The fixed text of a code.
constexpr std::string_view errorText(ErrorCode code) {
    // Each case returns a string literal, so the view stays valid for the whole run.
    switch (code) {
#define VELLUMAX_EXCEL_ERROR_TEXT(c, text) \
    case ErrorCode::c:                     \
        return text;
        VELLUMAX_EXCEL_ERRORS(VELLUMAX_EXCEL_ERROR_TEXT)
#undef VELLUMAX_EXCEL_ERROR_TEXT
    }
    // Reached only when an integer matching no enumerator was cast to ErrorCode.
    return "Unknown error.";
}

// A failed object-model call. what() is the code's text, followed by the
// detail when there is one ("That sheet name is already taken. (Sheet1)").
class Error : public std::runtime_error {
public:
    // The base is built before code_ and detail_, so compose is static and works from the
    // parameters alone. detail is copied, so the caller's text may die afterwards.
    explicit Error(ErrorCode code, std::string_view detail = {})
        : std::runtime_error(compose(code, detail)), code_(code), detail_(detail) {}

    ErrorCode code() const noexcept { return code_; }
    std::string_view text() const noexcept { return errorText(code_); }
    // Refers into this object; copy it to outlive the exception.
    const std::string& detail() const noexcept { return detail_; }

private:
    static std::string compose(ErrorCode code, std::string_view detail) {
        std::string message(errorText(code));
        // Without detail, what() equals text(), with no empty brackets.
        if (!detail.empty()) {
            message += " (";
            message += detail;
            message += ")";
        }
        return message;
    }

    ErrorCode code_;
    std::string detail_;
};

}  // namespace excel
