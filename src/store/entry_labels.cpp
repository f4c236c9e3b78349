/*
 * Builds and takes apart the text labels under which favorites and history entries are kept. A
 * label is a fixed-width stamp followed by the path, so parsing goes purely by position, with no
 * separator to look for. Both parsers share the stamp and path helpers and differ in the seconds,
 * the prefix length and the kind character.
 */
#include "store/entry_labels.h"

#include "platform/sys/date_format.h"
#include "platform/sys/text.h"

namespace vellumax {
namespace {

int digitsAt(std::string_view label, std::size_t start, std::size_t length) {
    // substr throws when its start lies past the end, so the start is clamped: for the label
    // "2024", the day at 6 becomes an empty piece at 4.
    return static_cast<int>(
        sys::parseLeadingInt(label.substr(std::min(start, label.size()), length)));
}

// The stamp's date and time to the minute; seconds when the stamp has them.
sys::LocalTime stampOf(std::string_view label, bool withSeconds) {
    sys::LocalTime time;
    time.year = digitsAt(label, 0, 4);
    time.month = digitsAt(label, 4, 2);
    time.day = digitsAt(label, 6, 2);
    time.hour = digitsAt(label, 8, 2);
    time.minute = digitsAt(label, 10, 2);
    if (withSeconds) time.second = digitsAt(label, 12, 2);
    return time;
}

// The text after its first n characters (empty when it is shorter).
std::string_view afterChars(std::string_view text, std::size_t n) {
    return text.substr(sys::truncateChars(text, n).size());
}

}  // namespace

std::string favoriteLabel(const sys::LocalTime& added, std::string_view path) {
    return sys::formatDateTime(added, "yyyyMMdd") + sys::formatDateTime(added, "HHmm") +
           std::string(path);
}

std::string historyLabel(const sys::LocalTime& when, HistoryKind kind, std::string_view path) {
    return sys::formatDateTime(when, "yyyyMMdd") + sys::formatDateTime(when, "HHmmss") +
           static_cast<char>(kind) + std::string(path);
}

FavoriteEntry parseFavorite(std::string_view label) {
    return {stampOf(label, false), afterChars(label, favoritePrefixChars)};
}

HistoryEntry parseHistoryEntry(std::string_view label) {
    // The kind is at index 14, so a label of 14 bytes or fewer gives 0.
    const char kind = label.size() > historyPrefixChars - 1 ? label[historyPrefixChars - 1] : 0;
    return {stampOf(label, true), kind, afterChars(label, historyPrefixChars)};
}

}  // namespace vellumax
