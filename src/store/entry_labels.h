#pragma once

#include <string>
#include <string_view>

#include "platform/sys/clock.h"

namespace vellumax {

// The labels of favorites and history entries, as the trees hold them and
// the stores write them:
//   favorite:      "yyyyMMdd" + "HHmm" + the full path;
//   history entry: "yyyyMMdd" + "HHmmss" + one kind character + the full path.

enum class HistoryKind : char { opened = '0', saved = '1', switchedTo = '2' };

struct FavoriteEntry {
    sys::LocalTime added;  // to the minute
    std::string_view path;
};

struct HistoryEntry {
    sys::LocalTime when;  // to the second
    char kind = 0;        // a HistoryKind, or what a malformed label holds there; 0 when absent
    std::string_view path;
};

// The characters before the path.
inline constexpr std::size_t favoritePrefixChars = 12;
inline constexpr std::size_t historyPrefixChars = 15;

std::string favoriteLabel(const sys::LocalTime& added, std::string_view path);
std::string historyLabel(const sys::LocalTime& when, HistoryKind kind, std::string_view path);

// Read back leniently, as the stamp's digits stand (non-digits read as 0);
// the path is what follows the prefix, empty when the label is shorter. The
// path views the label.
FavoriteEntry parseFavorite(std::string_view label);
HistoryEntry parseHistoryEntry(std::string_view label);

}  // namespace vellumax
