/*
 * Turns text into JSON string literals and back. jsonString() escapes quotes, backslashes and
 * control characters and copies other bytes unchanged, so UTF-8 passes through as it is.
 * readJsonString() takes one literal off the front of the caller's view, which lets a parser go on
 * with what follows; the view moves only at the closing quote, so a failed read leaves it
 * untouched.
 */
#include "platform/sys/json_string.h"

#include <cstdint>
#include <cstdio>

namespace sys {
namespace {

// The code comes from four hex digits, so it is at most 0xFFFF and three bytes are enough: 0xE9
// gives C3 A9, 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::optional<std::uint32_t> readHex4(std::string_view text) {
    if (text.size() < 4) return std::nullopt;
    std::uint32_t code = 0;
    for (char c : text.substr(0, 4)) {
        code <<= 4;
        if (c >= '0' && c <= '9')
            code |= static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= static_cast<std::uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return code;
}

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // Unsigned, because a signed char of 0x80 or more would be negative and take the control
    // character branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> readJsonString(std::string_view& text) {
    if (text.empty() || text.front() != '"') return std::nullopt;
    std::string out;
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
            text.remove_prefix(i);
            return out;
        }
        // JSON allows these characters only in escaped form, as jsonString() writes them.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (i >= text.size()) return std::nullopt;
        switch (const char escaped = text[i++]) {
            case '"':
            case '\\':
            case '/':
                out += escaped;
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                // Surrogates have no place in the text written here.
                auto code = readHex4(text.substr(i));
                if (!code || (*code >= 0xD800 && *code <= 0xDFFF)) return std::nullopt;
                appendUtf8(out, *code);
                // readHex4() succeeded, so these four digits exist and i stays within the text.
                i += 4;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    // The text ran out before a closing quote.
    return std::nullopt;
}

}  // namespace sys
