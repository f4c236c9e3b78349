/*
 * Orders defined names and inserts new ones by that order. compareNameCollation reads both names
 * one code point at a time, turns each into a CollationKey and lets the first difference decide;
 * insertName uses it to find the place of a new name.
 */
#include "spreadsheet/detail/name_order.h"

#include <algorithm>
#include <utility>

#include "platform/sys/text.h"

namespace spreadsheet::detail {
namespace {

// Base letters of U+00C0 to U+00FF and U+0100 to U+017F; a blank is not a letter.
constexpr std::string_view kLatin1Bases =
    "aaaaaaaceeeeiiiidnooooo ouuuuytsaaaaaaaceeeeiiiidnooooo ouuuuyty";
constexpr std::string_view kExtendedABases =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrss"
    "sssssstttttt"
    "uuuuuuuuuuuuwwyyyzzzzzzs";

// One character's place in the collation: its class and its folded form.
struct CollationKey {
    int rank;  // 0 punctuation and symbols, 1 digits, 2 letters
    char32_t base;
    // The defaulted comparison goes member by member in declaration order, so rank must stay
    // before base.
    auto operator<=>(const CollationKey&) const = default;
};

// The next code point of UTF-8 text; an invalid byte stands for itself.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    // The number of continuation bytes the lead byte announces.
    const int length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (length == 0 || pos + static_cast<std::size_t>(length) > text.size()) return lead;
    // Keeps the payload bits of the lead byte: for C3 A9 the mask is 0x1F, and 3 << 6 | 0x29 gives
    // U+00E9.
    char32_t value = lead & (0x3F >> length);
    for (int i = 0; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
        // pos has moved past the lead byte only, so the bytes after a broken sequence are read
        // again on their own.
        if ((next & 0xC0) != 0x80) return lead;
        value = value << 6 | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return value;
}

CollationKey keyOf(char32_t c) {
    if (c >= '0' && c <= '9') return {1, c};
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return {2, c | 0x20};
    if (c < 0xC0) return {0, c};
    std::string_view bases;
    char32_t first = 0;
    if (c <= 0xFF) {
        bases = kLatin1Bases;
        first = 0xC0;
    } else if (c <= 0x17F) {
        bases = kExtendedABases;
        first = 0x100;
    }
    if (!bases.empty()) {
        const char base = bases[c - first];
        return base == ' ' ? CollationKey{0, c} : CollationKey{2, static_cast<char32_t>(base)};
    }
    // Characters beyond the two tables all rank as letters.
    return {2, sys::foldCase(c)};
}

}  // namespace

int compareNameCollation(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const auto x = keyOf(nextCodePoint(a, i));
        const auto y = keyOf(nextCodePoint(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one name is the beginning of the other, the shorter comes first: "Tax" before "Tax1".
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    // Names that differ only in accents have equal keys and are told apart here.
    return sys::compareNoCase(a, b);
}

void insertName(std::vector<std::shared_ptr<model::Name>>& names,
                std::shared_ptr<model::Name> name) {
    auto after = std::find_if(names.begin(), names.end(), [&](const auto& other) {
        // A name that ties on both text and sheet goes after the existing one.
        const int c = compareNameCollation(name->name, other->name);
        return c < 0 || (c == 0 && name->localSheet < other->localSheet);
    });
    names.insert(after, std::move(name));
}

}  // namespace spreadsheet::detail
