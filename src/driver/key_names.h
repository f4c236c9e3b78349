#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/desktop.h"

namespace driver {

struct KeyChord {
    unsigned modifiers = 0;  // sys::modAlt, modShift, modControl
    int virtualKey = 0;
};

// "alt+shift+left", "alt+s": nullopt when a part is not a key name.
std::optional<KeyChord> parseKeyChord(std::string_view text);

// Synthesized keystrokes as chords: "SHIFT+F2", "RIGHT LEFT ALT+SHIFT+F10".
std::string describeKeyStrokes(const std::vector<sys::KeyStroke>& strokes);

}  // namespace driver
