/*
 * Routes mouse input given at screen points to one window. Each function picks the window,
 * converts the point to its client coordinates, and then either calls a tree view's own method or
 * sends a message. Presses and moves go to a tree's methods only while no window holds the
 * capture; a tree that holds it gets plain messages like any other window.
 */
#include "platform/ui/mouse_input.h"

#include "platform/ui/tree_view.h"
#include "platform/ui/window_system.h"

namespace ui {
namespace {

// The window that gets a mouse message: the capture holder, else the window under the point.
Window* target(WindowSystem& windows, Point screen) {
    if (auto* holder = windows.capture()) return holder;
    return windows.windowAt(screen);
}

}  // namespace

void mouseMove(WindowSystem& windows, Point screen, unsigned keys) {
    auto* window = target(windows, screen);
    if (!window) return;
    Point pt = window->screenToClient(screen);
    if (auto* tree = dynamic_cast<TreeView*>(window); tree && !windows.capture())
        tree->mouseMove(pt);
    else
        windows.send(*window, MouseMove{pt, keys});
}

void leftButtonDown(WindowSystem& windows, Point screen, unsigned keys) {
    auto* window = target(windows, screen);
    if (!window) return;
    Point pt = window->screenToClient(screen);
    if (auto* tree = dynamic_cast<TreeView*>(window); tree && !windows.capture())
        tree->mouseDown(pt, keys);
    else
        windows.send(*window, LButtonDown{pt, keys});
}

void leftButtonUp(WindowSystem& windows, Point screen, unsigned keys) {
    auto* window = target(windows, screen);
    // A tree that does not hold the capture has nothing to do on release.
    if (!window || (dynamic_cast<TreeView*>(window) && !windows.capture())) return;
    windows.send(*window, LButtonUp{window->screenToClient(screen), keys});
}

void leftDoubleClick(WindowSystem& windows, Point screen, unsigned keys) {
    auto* window = target(windows, screen);
    // The cast gives null for a null window, so the window itself is tested only in the second
    // branch. Windows other than trees see the second press as another LButtonDown.
    if (auto* tree = dynamic_cast<TreeView*>(window))
        tree->doubleClick(tree->screenToClient(screen));
    else if (window)
        windows.send(*window, LButtonDown{window->screenToClient(screen), keys});
}

void rightClick(WindowSystem& windows, Point screen, unsigned) {
    // The capture is not consulted here, and a window that is not a tree gets nothing.
    if (auto* tree = dynamic_cast<TreeView*>(windows.windowAt(screen)))
        tree->rightClick(tree->screenToClient(screen));
}

}  // namespace ui
