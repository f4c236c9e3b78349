#pragma once

#include <string_view>

#include "platform/sys/text.h"

namespace ui {

// The platform's one case-insensitive comparison (sorted insertion, child
// sort): sys::compareNoCase, code point by code point after simple
// lower-case folding. The common ASCII prefix is compared here byte by byte
// (the same result, faster for the tree's binary searches); the rest goes to
// sys::compareNoCase.
inline int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    for (; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if ((x | y) & 0x80) return sys::compareNoCase(a.substr(i), b.substr(i));
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

}  // namespace ui
