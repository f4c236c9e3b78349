#pragma once

#include "platform/ui/geometry.h"

namespace ui {

class WindowSystem;

// Mouse input as the platform delivers it, at screen points: the window
// holding the capture gets the message, else the shown window under the
// point; a tree view turns presses into its own notifications. Every host
// (the runner, the desktop program, tests) feeds the mouse through here, so
// that synthetic and real input take the same path.
void mouseMove(WindowSystem& windows, Point screen, unsigned keys);
void leftButtonDown(WindowSystem& windows, Point screen, unsigned keys);
void leftButtonUp(WindowSystem& windows, Point screen, unsigned keys);
// The second press of a double-click (the first is a plain press and release).
void leftDoubleClick(WindowSystem& windows, Point screen, unsigned keys);
void rightClick(WindowSystem& windows, Point screen, unsigned keys);

}  // namespace ui
