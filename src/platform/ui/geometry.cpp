/*
 * Spans two rectangles, testing for emptiness first because a default rectangle would otherwise
 * stretch the result to 0, 0.
 */
#include "platform/ui/geometry.h"

#include <algorithm>

namespace ui {

Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

}  // namespace ui
