#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/dialog.h"

namespace ui {
class Window;
}

namespace sys {

enum class Buttons { ok, okCancel, yesNo, yesNoCancel };
enum class Icon { none, warning, information, error, question };
enum class Answer { ok, cancel, yes, no };

// The key and mouse-button states the add-in asks about.
enum class Key { control, shift, alt, leftButton, rightButton };

// Virtual-key codes, as carried by keystrokes, hot keys and key messages.
namespace keys {
inline constexpr int backspace = 0x08;
inline constexpr int tab = 0x09;
inline constexpr int enter = 0x0D;
inline constexpr int shift = 0x10;
inline constexpr int control = 0x11;
inline constexpr int alt = 0x12;  // the "menu" key
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int pageUp = 0x21;
inline constexpr int pageDown = 0x22;
inline constexpr int end = 0x23;
inline constexpr int home = 0x24;
inline constexpr int left = 0x25;
inline constexpr int up = 0x26;
inline constexpr int right = 0x27;
inline constexpr int down = 0x28;
inline constexpr int insert = 0x2D;
inline constexpr int deleteKey = 0x2E;
// Digits and letters are their upper-case ASCII codes: digit(1) == '1', letter('s') == 'S'.
constexpr int digit(int n) { return '0' + n; }
constexpr int letter(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; }
inline constexpr int digit1 = '1';
inline constexpr int letterD = 'D';
inline constexpr int letterS = 'S';
// Function keys F1..F12 are consecutive: function(2) == f2.
constexpr int function(int n) { return 0x70 + n - 1; }
inline constexpr int f1 = 0x70;
inline constexpr int f2 = 0x71;
inline constexpr int f10 = 0x79;
}  // namespace keys

// One synthesized key event: the virtual key going down or coming up.
struct KeyStroke {
    int virtualKey = 0;
    bool down = true;
    bool operator==(const KeyStroke&) const = default;
};

struct ForegroundWindow {
    std::uint32_t processId = 0;
    std::string title;
    // The window itself when it is one of this process's ui windows; else null.
    ui::Window* window = nullptr;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Hot-key modifier bits.
inline constexpr unsigned modAlt = 1;
inline constexpr unsigned modControl = 2;
inline constexpr unsigned modShift = 4;

// The operating system's desktop services as the add-in calls on them.
// Hosts provide one: the desktop program the real one, tests and the runner a ScriptedDesktop.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Shows a modal message box (owner may be null) and returns the button the user chose.
    virtual Answer messageBox(const ui::Window* owner, std::string_view text,
                              std::string_view caption, Buttons buttons, Icon icon) = 0;
    // Shows the dialog resource templateId modally (owner may be null) and hands its messages to
    // procedure until the procedure ends it; returns the result it ended with, or -1 when there
    // is no such resource.
    virtual int modalDialog(int templateId, const ui::Window* owner, ui::DialogProc procedure,
                            std::intptr_t parameter = 0) = 0;
    // True while the key or mouse button is held down.
    virtual bool keyDown(Key key) = 0;
    // The mouse cursor in screen coordinates.
    virtual ScreenPoint cursorPos() = 0;
    // The window the user is working in, its process and title.
    virtual ForegroundWindow foreground() = 0;
    // Gives the foreground window a new title (the application's own prompts).
    virtual void retitleForeground(std::string_view title) = 0;
    // Brings the window to the foreground: its top-level window becomes the
    // window the user works in, and it gets the keyboard. As the platform
    // guards the user against windows that push to the front, only the
    // process in the foreground may do this: false, and nothing changes,
    // while another application is in front.
    virtual bool bringToForeground(ui::Window& window) = 0;
    virtual std::uint32_t currentProcessId() = 0;
    // Delivers the key events, in order, to the application that has the keyboard.
    virtual void sendKeys(const std::vector<KeyStroke>& strokes) = 0;
    // System-wide hot key: the chord (modifier bits, virtual key) posts a hot-key message with id
    // to owner. False when the chord is already taken.
    virtual bool registerHotKey(ui::Window* owner, int id, unsigned modifiers, int virtualKey) = 0;
    // False when owner has no hot key with that id.
    virtual bool unregisterHotKey(ui::Window* owner, int id) = 0;
    virtual const Clock& clock() = 0;
    // Root of the per-user data folders ($XDG_DATA_HOME, else $HOME/.local/share), no trailing
    // separator.
    virtual std::string userDataHome() = 0;
    // The shell's "open" action on a file or address; false when it could not be started.
    virtual bool shellOpen(std::string_view path) = 0;
    // The file-open dialog: the chosen full paths, or nullopt when cancelled.
    // filter is "Description|pattern;pattern|Description|pattern" pairs.
    virtual std::optional<std::vector<std::string>> openFileDialog(std::string_view title,
                                                                   std::string_view filter,
                                                                   bool multiSelect) = 0;
    // The application's own masked password prompt with this title, in the foreground while it
    // shows: the typed password, or nullopt when cancelled. Nothing keeps the password.
    virtual std::optional<std::string> passwordPrompt(std::string_view title) = 0;
};

}  // namespace sys
