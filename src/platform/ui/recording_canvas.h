#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace ui {

// Records every drawing call as one line of text, with the metrics of
// ui::measureText, so that tests and the runner can print what was drawn:
//   font "Arial Bold" 8            (weight and underline appended when not 100 / off:
//                                   font "Verdana" 10 weight 700)
//   color 197 102 16               text colour
//   background 255 255 255
//   transparent 1                  or 0
//   text 12 0 "Sheet1"
//   bitmap 24390 2 0               (" key R G B" appended for a transparent colour)
//   fill 0 0 100 16 255 255 255
//   wrapped 5 2 199 200 "Added on ..." 26
// resetState() is not recorded.
class RecordingCanvas : public Canvas {
public:
    void selectFont(const FontDesc& font) override;
    void setTextColor(Color color) override;
    void setBackgroundColor(Color color) override;
    void setTransparentBackground(bool transparent) override;
    void textOut(int x, int y, std::string_view text) override;
    Size textExtent(std::string_view text) override;
    void drawBitmap(int resourceId, int x, int y, int width, int height,
                    std::optional<Color> transparent = std::nullopt) override;
    void fillRect(const Rect& r, Color color) override;
    int drawTextWrapped(const Rect& r, std::string_view text) override;

    const std::vector<std::string>& lines() const { return lines_; }
    // All lines, each ended by "\n".
    std::string str() const;
    void clear() { lines_.clear(); }
    // When off, only text and bitmap lines are kept (terse output for scenarios).
    void setRecordState(bool record) { recordState_ = record; }

private:
    void add(std::string line) { lines_.push_back(std::move(line)); }

    std::vector<std::string> lines_;
    bool recordState_ = true;
};

// Splits a text into the lines that drawTextWrapped draws at the given width, breaking at
// blanks and cutting a word wider than a line with "...": with the words measured by widthOf
// (a host's real font), or by the deterministic metric of measureText.
using TextWidth = std::function<int(std::string_view)>;
std::vector<std::string> wrapText(const TextWidth& widthOf, int width, std::string_view text);
std::vector<std::string> wrapText(const FontDesc& font, int width, std::string_view text);

}  // namespace ui
