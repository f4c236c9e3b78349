#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sys {

// The project's one case-insensitive comparison: both texts decoded as UTF-8 and compared code
// point by code point after simple lower-case folding (ASCII, Latin-1, Latin Extended-A, basic
// Greek and Cyrillic). An invalid byte compares as its byte value. Returns -1, 0 or 1.
int compareNoCase(std::string_view a, std::string_view b);
inline bool equalNoCase(std::string_view a, std::string_view b) { return compareNoCase(a, b) == 0; }

// The simple lower-case form of one code point (unchanged outside the folded ranges).
char32_t foldCase(char32_t c);
// The text with every character folded by foldCase; invalid bytes are kept as they are.
std::string toLowerCase(std::string_view text);

// True when the text is well-formed UTF-8 throughout.
bool isValidUtf8(std::string_view text);
// Number of characters (code points; an invalid byte counts as one).
std::size_t charCount(std::string_view text);
// The first maxChars characters; never splits a character.
std::string truncateChars(std::string_view text, std::size_t maxChars);

// Like C atol: skips leading white space, an optional sign, then digits up to the first non-digit;
// 0 when there are none. The result saturates at the 32-bit range [-2147483648, 2147483647].
long parseLeadingInt(std::string_view text);

// Overwrites a secret's characters and empties it, so that the memory it let go of no longer
// holds it.
void wipe(std::string& secret);

}  // namespace sys
