#pragma once

#include <cstdint>
#include <variant>

#include "platform/ui/geometry.h"

namespace ui {

class Window;
class Canvas;
class TreeItem;

using Result = std::intptr_t;

// Bits of the `keys` field of mouse messages.
inline constexpr unsigned keyLeftButton = 1;
inline constexpr unsigned keyRightButton = 2;
inline constexpr unsigned keyShift = 4;
inline constexpr unsigned keyControl = 8;

// Points are in the receiving window's client coordinates.
struct MouseMove {
    Point pt;
    unsigned keys = 0;
};
struct LButtonDown {
    Point pt;
    unsigned keys = 0;
};
struct LButtonUp {
    Point pt;
    unsigned keys = 0;
};
// Sent to the window that loses the mouse capture; newCapture is null on release.
struct CaptureChanged {
    Window* newCapture = nullptr;
};
// A registered hot key; modifiers and virtualKey as the registration gave them.
struct HotKey {
    int id = 0;
    unsigned modifiers = 0;
    int virtualKey = 0;
};
struct TimerTick {
    int id = 0;
};
// A command from a control (toolbar button) or menu; from is the sender.
struct Command {
    int id = 0;
    Window* from = nullptr;
};
// An edit control asks its parent for colours; the result is a brush id
// (WindowSystem::createBrush), 0 for none.
struct CtlColorEdit {
    Window* edit = nullptr;
    Canvas* canvas = nullptr;
};
// Defaulted by Window::defaultProcedure, which answers 1 (erased).
struct EraseBackground {};
// The user asks to close the window (its close box, Alt+F4). The default
// procedure leaves the window as it is: only its owner destroys a window.
struct Close {};

enum class NotifyCode {
    tabSelChange,
    treeItemExpanding,
    treeItemExpanded,
    treeSelChanging,
    treeSelChanged,
    click,
    doubleClick,
    rightClick,
    customDraw,
    setFocus,
};

enum class SelAction { unknown = 0, byMouse = 1, byKeyboard = 2 };

enum class ExpandAction { collapse = 1, expand = 2, toggle = 3 };

// Results of a custom-draw notification (bit flags).
inline constexpr Result customDrawDefault = 0;
inline constexpr Result customDrawNewFont = 2;
inline constexpr Result customDrawSkipDefault = 4;
inline constexpr Result customDrawNotifyPostPaint = 0x10;
inline constexpr Result customDrawNotifyItemDraw = 0x20;

struct CustomDraw {
    // postPaint follows the items when the prePaint result asked for it.
    enum Stage { prePaint, itemPrePaint, itemPostPaint, postPaint };
    Stage stage = prePaint;
    TreeItem* item = nullptr;  // null in the prePaint and postPaint stages
    Rect itemRect;             // the whole row, tree client coordinates
    Rect textRect;             // the label rectangle
    Canvas* canvas = nullptr;
    bool selected = false;  // drawn selected
    bool hot = false;       // the mouse is over the item (track select)
    bool focused = false;   // the caret of a tree that has the focus
    int level = 0;          // depth of the item, 0 for a root item
};

// A notification from a control to its parent.
struct Notify {
    Window* from = nullptr;
    NotifyCode code = NotifyCode::click;
    TreeItem* oldItem = nullptr;
    TreeItem* newItem = nullptr;  // the item of expand, click and right-click notifications too
    std::int32_t newItemValue = 0;
    SelAction action = SelAction::unknown;
    ExpandAction expandAction = ExpandAction::expand;  // never toggle: resolved before notifying
    CustomDraw* draw = nullptr;
    Point pt;  // click, double-click, right-click: the mouse in the sender's client coordinates
    unsigned keys = 0;  // click: the key bits of the mouse message
};

using Message = std::variant<MouseMove, LButtonDown, LButtonUp, CaptureChanged, HotKey, TimerTick,
                             Command, CtlColorEdit, EraseBackground, Close, Notify>;

}  // namespace ui
