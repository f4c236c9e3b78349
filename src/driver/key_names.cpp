/*
 * Translates between key names and virtual key codes, in both directions. Parsing splits a chord
 * such as "ctrl+F9" at its plus signs and looks up each part; describing replays recorded strokes
 * and writes each pressed key behind the modifiers held at that moment. Both use one name table,
 * so the names they share are spelled alike.
 */
#include "driver/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace driver {
namespace {

namespace keys = sys::keys;

struct KeyName {
    std::string_view name;
    int virtualKey;
};

// Names must be upper case, since keyNamed raises its input before comparing.
constexpr std::array<KeyName, 13> kNames{{
    {"LEFT", keys::left},
    {"RIGHT", keys::right},
    {"UP", keys::up},
    {"DOWN", keys::down},
    {"ENTER", keys::enter},
    {"ESCAPE", keys::escape},
    {"TAB", keys::tab},
    {"SPACE", keys::space},
    {"HOME", keys::home},
    {"END", keys::end},
    {"SHIFT", keys::shift},
    {"CTRL", keys::control},
    {"ALT", keys::alt},
}};

std::string upper(std::string_view text) {
    std::string out(text);
    // The cast matters: toupper is undefined for a negative char.
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::optional<int> keyNamed(std::string_view name) {
    std::string key = upper(name);
    for (const auto& entry : kNames)
        if (entry.name == key) return entry.virtualKey;
    // Letters and digits have their upper case character as key code, so "a" gives 65.
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return key[0];
    // The length test leaves a lone "F" to the letter case above; F0 and F25 are no keys.
    if (key.size() >= 2 && key[0] == 'F' && std::all_of(key.begin() + 1, key.end(), ::isdigit)) {
        int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 24) return keys::function(n);
    }
    return std::nullopt;
}

std::string nameOf(int virtualKey) {
    for (const auto& entry : kNames)
        if (entry.virtualKey == virtualKey) return std::string(entry.name);
    if (virtualKey >= keys::f1 && virtualKey < keys::f1 + 24)
        return "F" + std::to_string(virtualKey - keys::f1 + 1);
    if (std::isalnum(virtualKey)) return std::string(1, static_cast<char>(virtualKey));
    // A code without a name stays readable as its number, such as "#200".
    return "#" + std::to_string(virtualKey);
}

bool isModifier(int virtualKey) {
    return virtualKey == keys::shift || virtualKey == keys::control || virtualKey == keys::alt;
}

}  // namespace

// Each part before the last plus must be a modifier; the last may be any known key, even a
// modifier alone. For "ctrl+shift+a" two flags are set and 65 is the key. An empty part, as in
// "ctrl+", names no key and fails the whole chord.
std::optional<KeyChord> parseKeyChord(std::string_view text) {
    KeyChord chord;
    std::size_t start = 0;
    while (true) {
        auto plus = text.find('+', start);
        auto part = text.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        auto key = keyNamed(part);
        if (!key) return std::nullopt;
        if (plus == std::string_view::npos) {
            chord.virtualKey = *key;
            return chord;
        }
        if (*key == keys::alt)
            chord.modifiers |= sys::modAlt;
        else if (*key == keys::shift)
            chord.modifiers |= sys::modShift;
        else if (*key == keys::control)
            chord.modifiers |= sys::modControl;
        else
            return std::nullopt;
        start = plus + 1;
    }
}

// CTRL down, C down, C up, CTRL up gives "CTRL+C". Modifiers appear in the order they were
// pressed, and one pressed without another key leaves no text.
std::string describeKeyStrokes(const std::vector<sys::KeyStroke>& strokes) {
    std::vector<int> held;
    std::string out;
    for (const auto& stroke : strokes) {
        if (isModifier(stroke.virtualKey)) {
            if (stroke.down)
                held.push_back(stroke.virtualKey);
            else
                std::erase(held, stroke.virtualKey);
            continue;
        }
        // Releases of ordinary keys add nothing; the press has already written the key.
        if (!stroke.down) continue;
        if (!out.empty()) out += ' ';
        for (int modifier : held) out += nameOf(modifier) + "+";
        out += nameOf(stroke.virtualKey);
    }
    return out;
}

}  // namespace driver
