#pragma once

#include <string>
#include <string_view>

namespace ui {
class Canvas;
}

namespace vellumax {

// Instant search over the current tree's labels.
class InstantSearch {
public:
    // Draws a label at (x, y), highlighting the first case-insensitive
    // occurrence of the search text; labels without it are drawn greyed out.
    void drawHighlightedText(ui::Canvas& canvas, int x, int y, std::string_view text) const;

    // The instant-search text; empty when no search is under way.
    std::string searchText;
};

}  // namespace vellumax
