#pragma once

#include <string>
#include <string_view>

#include "platform/ui/geometry.h"

namespace ui {

struct FontDesc {
    std::string face;
    int points = 8;
    int weight = 100;
    bool underline = false;

    // The logical height the platform is given: -(points × dpi ÷ 72).
    int pixelHeight(int dpi = 96) const { return -(points * dpi / 72); }
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

// The deterministic text metric every host agrees on for layout (tree labels,
// the recording canvas): 6 pixels per character up to 8 points, scaled by
// points ÷ 8 above; the height is points × 4 ÷ 3, rounded. Characters are
// UTF-8 code points.
Size measureText(const FontDesc& font, std::string_view text);

}  // namespace ui
