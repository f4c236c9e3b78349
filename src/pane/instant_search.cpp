// Instant search: the search text, and labels drawn with it picked out.
#include "pane/instant_search.h"

#include <string>

#include "platform/sys/text.h"
#include "platform/ui/canvas.h"

namespace vellumax {
namespace {

// The label buffer holds 250 bytes with its terminator.
constexpr std::size_t labelLimit = 249;

constexpr ui::Color matchText = ui::rgb(255, 0, 0);
constexpr ui::Color matchBackground = ui::rgb(254, 255, 11);
constexpr ui::Color unmatchedText = ui::rgb(217, 217, 217);
constexpr ui::Color unmatchedBackground = ui::rgb(255, 255, 255);

}  // namespace

void InstantSearch::drawHighlightedText(ui::Canvas& canvas, int x, int y,
                                        std::string_view text) const {
    const std::string label = sys::truncateChars(text, labelLimit);
    if (searchText.empty()) {
        canvas.textOut(x, y, label);
        return;
    }
    const std::string folded = sys::toLowerCase(label);
    const std::string query = sys::toLowerCase(searchText);
    const auto found = folded.find(query);
    if (found == std::string::npos) {
        canvas.setTextColor(unmatchedText);
        canvas.setBackgroundColor(unmatchedBackground);
        canvas.textOut(x, y, label);
        return;
    }

    // Folding keeps one character per character but not always its byte
    // length, so the match is carried over to the label by character counts;
    // the matched run keeps the label's own letter case.
    const std::string_view whole = label;
    const std::size_t beforeBytes =
        sys::truncateChars(whole, sys::charCount(folded.substr(0, found))).size();
    const std::string_view before = whole.substr(0, beforeBytes);
    const std::string_view rest = whole.substr(beforeBytes);
    const std::string_view match =
        rest.substr(0, sys::truncateChars(rest, sys::charCount(query)).size());
    const std::string_view after = rest.substr(match.size());

    const ui::Color textColor = canvas.textColor();
    const ui::Color backgroundColor = canvas.backgroundColor();
    const bool transparent = canvas.transparentBackground();
    if (!before.empty()) {
        canvas.textOut(x, y, before);
        x += canvas.textExtent(before).cx;
    }
    if (transparent) canvas.setTransparentBackground(false);
    canvas.setBackgroundColor(matchBackground);
    canvas.setTextColor(matchText);
    canvas.textOut(x, y, match);
    x += canvas.textExtent(match).cx;
    canvas.setTextColor(textColor);
    canvas.setBackgroundColor(backgroundColor);
    if (transparent) canvas.setTransparentBackground(true);
    if (!after.empty()) canvas.textOut(x, y, after);
}

}  // namespace vellumax
