#pragma once

#include "platform/ui/window.h"

namespace ui {

// An edit control: its text is the window text; the font is the window font.
class Edit : public Window {
public:
    using Window::Window;
};

}  // namespace ui
