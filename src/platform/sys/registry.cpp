/*
 * Keeps the key tree as one sorted map from full path to values and converts it to and from a
 * line-based text file. load() checks the size, cuts the bytes into lines and passes them to
 * readLine(), which carries the current key from a key line to the indented value lines after it;
 * the first bad line ends the load with a RegistryError. save() goes the other way, from text()
 * through an AtomicFile. The tree exists only in the paths, so createKey() gives a key's ancestors
 * entries of their own.
 */
#include "platform/sys/registry.h"

#include <cstdlib>
#include <filesystem>

#include "platform/sys/files.h"
#include "platform/sys/json_string.h"
#include "platform/sys/paths.h"

namespace sys {
namespace {

constexpr char kStep = '\\';
// A registry holds a few dozen keys; a file far beyond that is no registry of ours.
constexpr std::size_t kMaxFileBytes = 4 << 20;

std::string_view parentOf(std::string_view key) {
    const auto pos = key.rfind(kStep);
    return pos == std::string_view::npos ? std::string_view() : key.substr(0, pos);
}

// The separator after the ancestor has to match too: "classes\ab" starts with "classes\a" but is
// its sibling.
bool isBelow(std::string_view key, std::string_view ancestor) {
    return key.size() > ancestor.size() && key.starts_with(ancestor) &&
           key[ancestor.size()] == kStep;
}

// Why a key path read from the file is unusable; empty when it is fine.
std::string badKeyPath(std::string_view key) {
    const std::string_view root = key.substr(0, key.find(kStep));
    if (root != registryRoot::classes && root != registryRoot::machine)
        return "key " + jsonString(key) + " does not start with classes\\ or machine\\";
    if (root.size() == key.size()) return "key " + jsonString(key) + " is a root, not a key";
    // Each pass checks one step. For "classes\a\" start ends at 10, the key's size, so the last
    // step is empty; for "classes\\a" a separator is found right at start.
    for (std::size_t start = 0;;) {
        const auto end = key.find(kStep, start);
        if (end == start || start == key.size())
            return "key " + jsonString(key) + " has an empty step";
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

void skipBlanks(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
}

bool takeWord(std::string_view& text, std::string_view word) {
    if (!text.starts_with(word)) return false;
    text.remove_prefix(word.size());
    return true;
}

std::optional<std::uint32_t> parseNumber(std::string_view digits) {
    // Ten digits cannot overflow the 64-bit sum, so the range is checked once at the end:
    // 4294967295 passes, 4294967296 does not.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

// One line of the file into the registry; the reason when it cannot be read.
std::string readLine(std::string_view line, Registry& registry, std::string& currentKey) {
    // takeWord() and readJsonString() cut what they matched off the line, so whatever is left at
    // the end does not belong there. An empty reason means that the line was accepted.
    if (takeWord(line, "key ")) {
        auto key = readJsonString(line);
        if (!key) return "the key's path is no complete quoted string";
        if (!line.empty()) return "unexpected text after the key's path";
        if (auto bad = badKeyPath(*key); !bad.empty()) return bad;
        // A key is also present once a key below it has created it, so a parent's line must come
        // before its children's, which is the order text() writes.
        if (registry.keys().contains(*key)) return "key " + jsonString(*key) + " appears twice";
        registry.createKey(*key);
        currentKey = *key;
        return {};
    }
    if (!takeWord(line, "  ")) return "expected `key \"PATH\"` or an indented value";
    if (currentKey.empty()) return "a value before the first key";
    auto name = readJsonString(line);
    if (!name) return "the value's name is no complete quoted string";
    if (!takeWord(line, " = ")) return "expected \" = \" after the value's name";
    RegistryValue value;
    if (takeWord(line, "string ")) {
        auto data = readJsonString(line);
        if (!data) return "the string is no complete quoted string";
        if (!line.empty()) return "unexpected text after the string";
        value = std::move(*data);
    } else if (takeWord(line, "number ")) {
        // The number takes the whole rest of the line, so even a trailing blank makes it
        // unreadable.
        auto number = parseNumber(line);
        if (!number)
            return "number " + jsonString(line) + " is no whole number from 0 to 4294967295";
        value = *number;
    } else {
        skipBlanks(line);
        return "unknown type " + jsonString(line.substr(0, line.find(' '))) + " (string or number)";
    }
    if (registry.value(currentKey, *name))
        return "value " + jsonString(*name) + " appears twice in key " + jsonString(currentKey);
    registry.setValue(currentKey, *name, std::move(value));
    return {};
}

}  // namespace

Registry Registry::load(const std::string& path) {
    Registry registry;
    if (!fileExists(path)) {
        if (directoryExists(path)) throw RegistryError(path + ": is a folder, not a file");
        return registry;
    }
    // The one byte beyond the limit tells a file of exactly the limit, which is accepted, from a
    // larger one, without reading all of the larger one.
    auto bytes = readFile(path, kMaxFileBytes + 1);
    if (!bytes) throw RegistryError(path + ": cannot be read");
    if (bytes->size() > kMaxFileBytes) throw RegistryError(path + ": is larger than 4 MB");
    std::string_view rest = *bytes;
    std::string currentKey;
    for (int number = 1; !rest.empty(); ++number) {
        const auto end = rest.find('\n');
        // The last line needs its newline too, so a file cut off in the middle of a line is
        // refused.
        if (end == std::string_view::npos)
            throw RegistryError(path + ": line " + std::to_string(number) +
                                ": the file ends mid-line");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // Both CR LF, as text() writes it, and a bare LF end a line.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (auto reason = readLine(line, registry, currentKey); !reason.empty())
            throw RegistryError(path + ": line " + std::to_string(number) + ": " + reason);
    }
    return registry;
}

bool Registry::save(const std::string& path, std::string* error) const {
    const std::string folder = folderPart(path);
    if (!folder.empty() && !directoryExists(folder)) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            if (error) *error = folder + ": " + ec.message();
            return false;
        }
    }
    AtomicFile file(path);
    // commit() runs only after a successful write. Otherwise the file object goes uncommitted, the
    // old registry stays in place, and error() tells what failed first.
    if (file.write(text()) && file.commit()) return true;
    if (error) *error = path + ": " + file.error();
    return false;
}

bool Registry::keyExists(std::string_view key) const { return keys_.contains(std::string(key)); }

// For "classes\a\b" the loop adds that key and "classes\a", then stops at "classes", which has no
// separator. try_emplace leaves the values of an existing key alone.
void Registry::createKey(std::string_view key) {
    // Roots are predefined and hold no values of their own.
    for (auto at = key; at.find(kStep) != std::string_view::npos; at = parentOf(at))
        keys_.try_emplace(std::string(at));
}

bool Registry::deleteKey(std::string_view key) {
    auto first = keys_.find(std::string(key));
    if (first == keys_.end()) return false;
    auto last = std::next(first);
    while (last != keys_.end() && isBelow(last->first, key)) ++last;
    keys_.erase(first, last);
    return true;
}

void Registry::setValue(std::string_view key, std::string_view name, RegistryValue value) {
    createKey(key);
    keys_[std::string(key)][std::string(name)] = std::move(value);
}

// The pointer leads into the map itself: adding other keys or values leaves it good, erasing its
// key does not.
const RegistryValue* Registry::value(std::string_view key, std::string_view name) const {
    auto found = keys_.find(std::string(key));
    if (found == keys_.end()) return nullptr;
    auto value = found->second.find(std::string(name));
    return value == found->second.end() ? nullptr : &value->second;
}

std::optional<std::string> Registry::stringValue(std::string_view key,
                                                 std::string_view name) const {
    const auto* found = value(key, name);
    if (!found || !std::holds_alternative<std::string>(*found)) return std::nullopt;
    return std::get<std::string>(*found);
}

std::vector<std::string> Registry::subkeys(std::string_view key) const {
    std::vector<std::string> names;
    for (auto it = keys_.upper_bound(std::string(key));
         it != keys_.end() && isBelow(it->first, key); ++it) {
        std::string_view rest = std::string_view(it->first).substr(key.size() + 1);
        // A further separator marks a deeper key: below "classes\a", "b" is listed and "b\c" is
        // not.
        if (rest.find(kStep) == std::string_view::npos) names.emplace_back(rest);
    }
    return names;
}

// A path sorts ahead of any longer path that it begins, so the map's order puts a key before the
// keys below it, as readLine() needs. The default value, named "", comes first among a key's
// values for the same reason.
std::string Registry::text() const {
    std::string out;
    for (const auto& [key, values] : keys_) {
        out += "key " + jsonString(key) + "\r\n";
        for (const auto& [name, value] : values) {
            out += "  " + jsonString(name) + " = ";
            if (const auto* text = std::get_if<std::string>(&value))
                out += "string " + jsonString(*text);
            else
                out += "number " + std::to_string(std::get<std::uint32_t>(value));
            out += "\r\n";
        }
    }
    return out;
}

// $XDG_CONFIG_HOME goes before $HOME, which is taken as it stands, even when relative. Trailing
// separators are cut before the fixed part is added, so "/cfg//" counts as "/cfg".
std::string registryFilePath() {
    std::string configHome;
    // The XDG rules ignore a relative $XDG_CONFIG_HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == pathSeparator) {
        configHome = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        configHome = std::string(home) + pathSeparator + ".config";
    } else {
        return {};
    }
    while (configHome.size() > 1 && configHome.back() == pathSeparator) configHome.pop_back();
    return configHome + pathSeparator + "vellumax" + pathSeparator + "registry.txt";
}

}  // namespace sys
