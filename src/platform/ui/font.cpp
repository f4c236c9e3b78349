/*
 * Computes text sizes by integer arithmetic alone: four characters at 12 points give 36 by 16
 * pixels.
 */
#include "platform/ui/font.h"

#include "platform/sys/text.h"

namespace ui {

Size measureText(const FontDesc& font, std::string_view text) {
    const int characters = static_cast<int>(sys::charCount(text));
    const int width = font.points <= 8 ? characters * 6 : characters * 6 * font.points / 8;
    const int height = (font.points * 4 + 1) / 3;
    return {width, height};
}

}  // namespace ui
