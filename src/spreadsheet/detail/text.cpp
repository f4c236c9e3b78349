/*
 * Gives the spreadsheet code its text functions by passing them on to the platform layer, and adds
 * the rules for sheet names on top.
 */
#include "spreadsheet/detail/text.h"

#include "platform/sys/text.h"

namespace spreadsheet::detail {

// The project's one case-insensitive comparison lives in the platform layer.
int compareFolded(std::string_view a, std::string_view b) { return sys::compareNoCase(a, b); }

bool equalsFolded(std::string_view a, std::string_view b) { return sys::equalNoCase(a, b); }

std::string folded(std::string_view text) { return sys::toLowerCase(text); }

std::size_t characterCount(std::string_view text) { return sys::charCount(text); }

std::string_view firstCharacters(std::string_view text, std::size_t count) {
    // The truncated text serves only for its length in bytes; the result is a view into the
    // caller's text and lasts no longer than that.
    return text.substr(0, sys::truncateChars(text, count).size());
}

std::string sheetNameProblem(std::string_view name) {
    if (name.empty()) return "a sheet name cannot be empty";
    if (!sys::isValidUtf8(name)) return "a sheet name must be UTF-8 text";
    if (name.find('\0') != std::string_view::npos)
        return "a sheet name cannot contain a null character";
    // Counts characters, not bytes: 31 Cyrillic letters take 62 bytes and pass. The UTF-8 check
    // has to come before this.
    if (characterCount(name) > 31) return "a sheet name has at most 31 characters";
    for (char c : name) {
        switch (c) {
            case ':':
            case '\\':
            case '/':
            case '?':
            case '*':
            case '[':
            case ']':
                return std::string("a sheet name cannot contain ") + c;
            default:
                break;
        }
    }
    // The empty name has returned above, so front() and back() exist. An apostrophe inside, as in
    // "Bob's", is accepted.
    if (name.front() == '\'' || name.back() == '\'')
        return "a sheet name cannot begin or end with an apostrophe";
    return {};
}

}  // namespace spreadsheet::detail
