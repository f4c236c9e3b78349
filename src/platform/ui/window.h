#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"

namespace ui {

class WindowSystem;
class Canvas;
class UiThread;

using WindowProc = std::function<Result(Window& self, const Message&)>;

// Window styles (our own values).
inline constexpr std::uint32_t wsVisible = 1u << 28;
inline constexpr std::uint32_t wsChild = 1u << 30;
inline constexpr std::uint32_t wsClipChildren = 1u << 25;
inline constexpr std::uint32_t wsClipSiblings = 1u << 26;
// Extended window styles.
inline constexpr std::uint32_t wsExToolWindow = 1u << 0;
inline constexpr std::uint32_t wsExTopmost = 1u << 1;
inline constexpr std::uint32_t wsExLayered = 1u << 2;
inline constexpr std::uint32_t wsExClientEdge = 1u << 3;
inline constexpr std::uint32_t wsExWindowEdge = 1u << 4;

// Only the WindowSystem creates windows: constructors take this key.
class CreateKey {
    CreateKey() = default;
    friend class WindowSystem;
};

// A window: the base of all controls. Owned by its WindowSystem; handles are
// raw pointers that stay valid until WindowSystem::destroyWindow.
class Window {
public:
    Window(CreateKey, WindowSystem& system, int id, std::string className, std::string text,
           Window* parent, Rect r, std::uint32_t style, std::uint32_t exStyle);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowSystem& system() const { return system_; }
    // Unique within the system, for printing.
    int id() const { return id_; }
    const std::string& className() const { return className_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);

    std::uint32_t style() const { return style_; }
    // wsVisible in the style is the visible flag (show() changes both).
    void setStyle(std::uint32_t style);
    std::uint32_t exStyle() const { return exStyle_; }
    void setExStyle(std::uint32_t exStyle) { exStyle_ = exStyle; }

    Window* parent() const { return parent_; }
    // Null makes it a top-level window; its position is kept as numbers.
    void setParent(Window* parent);
    // In creation order (bottom to top).
    const std::vector<Window*>& children() const { return children_; }
    // The window's top-level ancestor; itself without a parent.
    Window& topLevel();

    // Position in the parent's client coordinates, or the screen's for a top-level window.
    Rect rect() const { return {x_, y_, x_ + width_, y_ + height_}; }
    // Never activates; a negative size is kept as 0.
    void move(int x, int y, int width, int height);
    Rect clientRect() const { return {0, 0, width_, height_}; }
    Rect screenRect() const;
    Point clientToScreen(Point pt) const;
    Point screenToClient(Point pt) const;

    void show(bool visible);
    // The window's own flag.
    bool isVisible() const { return (style_ & wsVisible) != 0; }
    // The window and all its ancestors are visible.
    bool isShown() const;

    // The thread that handles the window's messages (UiThread::adopt); null for the host's.
    UiThread* thread() const { return thread_; }

    // Returns the procedure it replaces (empty for the default).
    WindowProc setProcedure(WindowProc procedure);
    WindowProc procedure() const { return procedure_ ? *procedure_ : WindowProc{}; }
    // The platform's default handling: 1 for EraseBackground, 0 for all else.
    static Result defaultProcedure(Window& self, const Message& message);

    // Redraw lock: while off, invalidations are held and released when it is turned on again.
    void setRedraw(bool enabled);
    bool redrawEnabled() const { return redrawEnabled_; }
    void invalidate();
    void invalidate(const Rect& area);
    // For hosts: a repaint is due (the union of invalidated areas is dirtyRect).
    bool needsPaint() const { return needsPaint_; }
    Rect dirtyRect() const { return dirty_; }
    void clearPaint();
    // Invalidations counted since creation (held ones count when released).
    int invalidationCount() const { return invalidations_; }

    void setBackgroundColor(Color color);
    Color backgroundColor() const { return background_; }
    void setFont(FontDesc font);
    const FontDesc& font() const { return font_; }

    // The host's drawing surface for painting outside a paint pass (the
    // platform's kept device context); null when the host gives none.
    void setCanvas(Canvas* canvas) { canvas_ = canvas; }
    Canvas* canvas() const { return canvas_; }

protected:
    // Called by WindowSystem::setFocus on the window that gains or loses the focus.
    virtual void focusChanged(bool gained);
    // Called by move() after the client size changed.
    virtual void sizeChanged() {}
    // Sends a notification to the parent; 0 without a parent.
    Result notifyParent(const Notify& notify);

private:
    friend class WindowSystem;
    friend class UiThread;
    void markDirty(const Rect& area);

    WindowSystem& system_;
    int id_;
    std::string className_;
    std::string text_;
    std::uint32_t style_;
    std::uint32_t exStyle_;
    Window* parent_ = nullptr;
    std::vector<Window*> children_;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    std::shared_ptr<const WindowProc>
        procedure_;  // shared so that a procedure may replace itself while running
    bool redrawEnabled_ = true;
    bool needsPaint_ = false;
    bool heldPaint_ = false;
    Rect dirty_;
    Rect heldDirty_;
    int invalidations_ = 0;
    Color background_ = rgb(255, 255, 255);
    FontDesc font_{"Arial", 8};
    Canvas* canvas_ = nullptr;
    UiThread* thread_ = nullptr;
};

}  // namespace ui
