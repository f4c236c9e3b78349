#pragma once

#include <string_view>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"

namespace ui {

// How the host measures text, so that the controls' geometry (tree labels,
// hit tests, what is drawn beside a label) agrees with the text it draws:
// the desktop program measures with its real fonts; without a host measure
// the window system uses the deterministic metric of ui::measureText, as the
// recording canvas does.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual Size measure(const FontDesc& font, std::string_view text) const = 0;
};

}  // namespace ui
