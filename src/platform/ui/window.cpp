/*
 * Holds a window's place in the tree, its geometry and its pending repaint. Changes that affect
 * its look go through invalidate, which adds the area to dirty_, or to heldDirty_ while redrawing
 * is off. Turning redrawing on again releases the held area, and clearPaint empties dirty_ once a
 * paint pass takes over.
 */
#include "platform/ui/window.h"

#include <algorithm>

#include "platform/ui/window_system.h"

namespace ui {

Window::Window(CreateKey, WindowSystem& system, int id, std::string className, std::string text,
               Window* parent, Rect r, std::uint32_t style, std::uint32_t exStyle)
    : system_(system),
      id_(id),
      className_(std::move(className)),
      text_(std::move(text)),
      style_(style),
      exStyle_(exStyle),
      x_(r.left),
      y_(r.top),
      width_(std::max(0, r.width())),
      height_(std::max(0, r.height())) {
    // parent_ is still null here, so setParent also enters the window in the parent's list of
    // children; a null parent returns at once.
    setParent(parent);
}

Window::~Window() = default;

void Window::setText(std::string text) {
    text_ = std::move(text);
    invalidate();
}

void Window::setStyle(std::uint32_t style) {
    style_ = style;
    invalidate();
}

// A new parent gets the window as its last child, which is the top; setting the same parent again
// keeps its place among its siblings.
void Window::setParent(Window* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void Window::move(int x, int y, int width, int height) {
    // Compares the sizes as they will be stored: a width of -5 for a window already 0 wide is no
    // resize.
    const bool resized = std::max(0, width) != width_ || std::max(0, height) != height_;
    x_ = x;
    y_ = y;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    invalidate();
    // Called last, so that an override sees the new position and size.
    if (resized) sizeChanged();
}

Rect Window::screenRect() const {
    Point origin = clientToScreen({0, 0});
    return {origin.x, origin.y, origin.x + width_, origin.y + height_};
}

// Adds up the positions along the parent chain: in a child at (10, 5) of a top-level window at
// (100, 50), the point (0, 0) becomes (110, 55).
Point Window::clientToScreen(Point pt) const {
    for (const Window* w = this; w; w = w->parent_) {
        pt.x += w->x_;
        pt.y += w->y_;
    }
    return pt;
}

Point Window::screenToClient(Point pt) const {
    Point origin = clientToScreen({0, 0});
    return {pt.x - origin.x, pt.y - origin.y};
}

void Window::show(bool visible) {
    if (visible == isVisible()) return;
    style_ = visible ? (style_ | wsVisible) : (style_ & ~wsVisible);
    if (visible) invalidate();
}

Window& Window::topLevel() {
    Window* window = this;
    while (window->parent_) window = window->parent_;
    return *window;
}

bool Window::isShown() const {
    for (const Window* w = this; w; w = w->parent_)
        if (!w->isVisible()) return false;
    return true;
}

WindowProc Window::setProcedure(WindowProc procedure) {
    WindowProc old = procedure_ ? *procedure_ : WindowProc{};
    procedure_ = procedure ? std::make_shared<const WindowProc>(std::move(procedure)) : nullptr;
    return old;
}

Result Window::defaultProcedure(Window&, const Message& message) {
    return std::holds_alternative<EraseBackground>(message) ? 1 : 0;
}

void Window::setRedraw(bool enabled) {
    if (enabled == redrawEnabled_) return;
    redrawEnabled_ = enabled;
    // However many invalidations were held, they are released as one with their united area, and
    // invalidations_ grows by 1. If none was held, nothing is repainted.
    if (enabled && heldPaint_) {
        heldPaint_ = false;
        markDirty(heldDirty_);
        heldDirty_ = {};
    }
}

void Window::invalidate() { invalidate(clientRect()); }

void Window::invalidate(const Rect& area) {
    if (!redrawEnabled_) {
        heldPaint_ = true;
        heldDirty_ = unite(heldDirty_, area);
        return;
    }
    markDirty(area);
}

void Window::markDirty(const Rect& area) {
    needsPaint_ = true;
    dirty_ = unite(dirty_, area);
    ++invalidations_;
}

void Window::clearPaint() {
    needsPaint_ = false;
    dirty_ = {};
}

void Window::setBackgroundColor(Color color) {
    background_ = color;
    invalidate();
}

void Window::setFont(FontDesc font) {
    font_ = std::move(font);
    invalidate();
}

void Window::focusChanged(bool) {}

Result Window::notifyParent(const Notify& notify) {
    return parent_ ? system_.send(*parent_, notify) : 0;
}

}  // namespace ui
