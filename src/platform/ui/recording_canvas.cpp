/*
 * Turns drawing calls into lines of text, measured with measureText, so the same calls give the
 * same lines on every host. Text and bitmaps are always recorded, while state changes and fills
 * are recorded only when recordState_ is set. The base class gets each state change either way,
 * because measuring depends on the current font. str joins the lines in call order.
 */
#include "platform/ui/recording_canvas.h"

#include <string>

#include "platform/sys/text.h"

namespace ui {
namespace {

std::string colorText(Color c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    // Line breaks are escaped so that one call stays on one line, and quotes and backslashes so
    // that the closing quote can be told apart.
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string rectText(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

// The longest prefix of a word that fits with "..." after it.
std::string ellipsized(const TextWidth& widthOf, std::string_view word, int width) {
    // Counts down in characters, so the first fit is the longest and no UTF-8 sequence is split.
    // At 8 points and width 40, "abcdefgh" becomes "abc...", 36 pixels wide.
    for (std::size_t n = sys::charCount(word); n > 0; --n) {
        std::string candidate = sys::truncateChars(word, n) + "...";
        if (widthOf(candidate) <= width) return candidate;
    }
    // Returned even when the dots alone are wider than the line.
    return "...";
}

}  // namespace

std::vector<std::string> wrapText(const FontDesc& font, int width, std::string_view text) {
    return wrapText([&font](std::string_view line) { return measureText(font, line).cx; }, width,
                    text);
}

std::vector<std::string> wrapText(const TextWidth& widthOf, int width, std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t pos = 0;
    // The bound is inclusive, so text that is empty or ends in a separator gets one last pass with
    // an empty word. That pass adds no line: "a\n" gives one line and empty text gives none.
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(" \n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(pos, end - pos);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The second test keeps an empty word on an empty line from being turned into dots when
        // the width is negative.
        if (widthOf(candidate) <= width || (line.empty() && word.empty())) {
            line = std::move(candidate);
        } else if (line.empty()) {
            lines.push_back(ellipsized(widthOf, word, width));  // a single word wider than the line
        } else {
            lines.push_back(std::move(line));
            // At 8 points and width 60, "hello big" takes 54 pixels and adding "world" would take
            // 90, so "hello big" is stored and "world" starts the next line.
            line = widthOf(word) <= width ? std::string(word) : ellipsized(widthOf, word, width);
        }
        if (end < text.size() && text[end] == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it must be emptied before the next
            // word is tested.
            line.clear();
        }
        pos = end + 1;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

void RecordingCanvas::selectFont(const FontDesc& font) {
    Canvas::selectFont(font);
    if (!recordState_) return;
    std::string line = "font " + quoted(font.face) + " " + std::to_string(font.points);
    // Weight and underline are written only when they differ from the FontDesc defaults.
    if (font.weight != 100) line += " weight " + std::to_string(font.weight);
    if (font.underline) line += " underline";
    add(std::move(line));
}

void RecordingCanvas::setTextColor(Color color) {
    Canvas::setTextColor(color);
    if (recordState_) add("color " + colorText(color));
}

void RecordingCanvas::setBackgroundColor(Color color) {
    Canvas::setBackgroundColor(color);
    if (recordState_) add("background " + colorText(color));
}

void RecordingCanvas::setTransparentBackground(bool transparent) {
    Canvas::setTransparentBackground(transparent);
    if (recordState_) add(std::string("transparent ") + (transparent ? "1" : "0"));
}

void RecordingCanvas::textOut(int x, int y, std::string_view text) {
    add("text " + std::to_string(x) + " " + std::to_string(y) + " " + quoted(text));
}

Size RecordingCanvas::textExtent(std::string_view text) { return measureText(font(), text); }

void RecordingCanvas::drawBitmap(int resourceId, int x, int y, int /*width*/, int /*height*/,
                                 std::optional<Color> transparent) {
    std::string line =
        "bitmap " + std::to_string(resourceId) + " " + std::to_string(x) + " " + std::to_string(y);
    if (transparent) line += " key " + colorText(*transparent);
    add(std::move(line));
}

void RecordingCanvas::fillRect(const Rect& r, Color color) {
    if (recordState_) add("fill " + rectText(r) + " " + colorText(color));
}

int RecordingCanvas::drawTextWrapped(const Rect& r, std::string_view text) {
    // The height depends on the font alone, so empty text is enough to measure it.
    const int lineHeight = measureText(font(), "").cy;
    const int height = static_cast<int>(wrapText(font(), r.width(), text).size()) * lineHeight;
    // Records the text as given, not the wrapped lines; the height shows how many there were. At 8
    // points a line is 11 pixels high, so three lines give 33.
    add("wrapped " + rectText(r) + " " + quoted(text) + " " + std::to_string(height));
    return height;
}

std::string RecordingCanvas::str() const {
    std::string out;
    for (const std::string& line : lines_) out += line + "\n";
    return out;
}

}  // namespace ui
