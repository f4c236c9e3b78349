/*
 * Turns UTF-8 bytes into code points one character at a time and builds comparison, lower-casing,
 * validation, counting and truncation on that single decoder. Loops over characters advance by the
 * decoded length, which is at least 1, so they also end on malformed input. A byte that starts no
 * well-formed character comes back flagged with length 1, and callers that use the code point test
 * the flag before folding or encoding it. Number parsing and wiping work on raw bytes instead.
 */
#include "platform/sys/text.h"

#include <cstdint>
#include <limits>

namespace sys {

namespace {

// An invalid byte decodes as itself, marked so that it is neither folded nor re-encoded.
constexpr char32_t invalidByteFlag = 0x80000000u;

struct Decoded {
    char32_t codePoint;  // invalidByteFlag | byte for an invalid byte
    std::size_t length;
};

// Decodes one well-formed UTF-8 character (no overlong forms, no surrogates, at most U+10FFFF).
Decoded decode(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1};
    // Length 1 makes the caller resume at the very next byte, so a valid character after a bad
    // lead is still found: C3 41 gives a flagged C3, then 'A'.
    const Decoded invalid{invalidByteFlag | lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF, so
    // neither has a branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return invalid;
    }
    // Must come before the loop, which reads up to pos + length - 1.
    if (pos + length > text.size()) return invalid;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) return invalid;
        value = (value << 6) | (c & 0x3F);
    }
    // The minimum catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return invalid;
    return {value, length};
}

// Does no checking of its own: the caller must pass an unflagged code point.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

char32_t foldCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    // Latin-1 Supplement: À..Þ except ×.
    if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return U'i';  // İ
        if (c == 0x178) return 0xFF;  // Ÿ
        // Upper case on even code points, lower on odd, except in the two odd-upper runs.
        const bool oddUpperRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpperRun) return c % 2 == 1 ? c + 1 : c;
        // 0x138 is even and would otherwise fold to 0x139, a capital of the next run.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        return c % 2 == 0 ? c + 1 : c;
    }
    // Greek: accented capitals, then Α..Ω (U+03A2 is unassigned).
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
    // Cyrillic: Ѐ..Џ, then А..Я.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

int compareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const Decoded x = decode(a, i);
        const Decoded y = decode(b, j);
        // The flag is dropped for comparing, so a stray byte E9 equals a well-formed é, while a
        // stray C9 is not folded to it.
        const char32_t fx =
            x.codePoint & invalidByteFlag ? x.codePoint & 0xFF : foldCase(x.codePoint);
        const char32_t fy =
            y.codePoint & invalidByteFlag ? y.codePoint & 0xFF : foldCase(y.codePoint);
        if (fx != fy) return fx < fy ? -1 : 1;
        i += x.length;
        j += y.length;
    }
    // One text has run out here; the longer one sorts after its own prefix.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string toLowerCase(std::string_view text) {
    std::string out;
    // Enough for the whole result, since no fold lengthens a character; İ even shrinks from two
    // bytes to one.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        if (d.codePoint & invalidByteFlag)
            out += text[i];
        else
            encode(foldCase(d.codePoint), out);
        i += d.length;
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded decoded = decode(text, i);
        if (decoded.codePoint & invalidByteFlag) return false;
        i += decoded.length;
    }
    return true;
}

std::size_t charCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += decode(text, i).length) ++count;
    return count;
}

std::string truncateChars(std::string_view text, std::size_t maxChars) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxChars && i < text.size(); ++n) i += decode(text, i).length;
    return std::string(text.substr(0, i));
}

long parseLeadingInt(std::string_view text) {
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    // Takes one sign only, so "+-5" stops at the '-' and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is the magnitude of the lowest result, so "-2147483648" stays exact while
        // "2147483648" becomes 2147483647. Capping at each digit also keeps the next
        // multiplication far inside 64 bits.
        if (value > most + 1) value = most + 1;  // saturate; the sign decides below
    }
    if (negative) return static_cast<long>(-value);
    return static_cast<long>(value > most ? most : value);
}

void wipe(std::string& secret) {
    // Volatile writes keep the compiler from dropping the zeroing as dead stores before the clear.
    volatile char* bytes = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
    secret.clear();
}

}  // namespace sys
