#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sys {

// A value of a registry key: a string or a 32-bit number.
using RegistryValue = std::variant<std::string, std::uint32_t>;

// A registry file that cannot be read: the message names the file, the line and what is wrong.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The roots of the registry, the first step of every key path.
namespace registryRoot {
inline constexpr std::string_view classes = "classes";
inline constexpr std::string_view machine = "machine";
}  // namespace registryRoot

// The system registry: keys named by paths whose steps are separated by "\", each key holding a
// default value (named "") and named values. Creating a key creates its missing ancestors, as
// the system's registry does. It is kept in one text file, read strictly and replaced whole.
class Registry {
public:
    using Values = std::map<std::string, RegistryValue>;

    // The registry in the file; an absent file is an empty registry. Throws RegistryError.
    static Registry load(const std::string& path);
    // Replaces the file whole (creating its folder); false with a reason on failure.
    bool save(const std::string& path, std::string* error) const;

    bool keyExists(std::string_view key) const;
    // Creates the key and its missing ancestors.
    void createKey(std::string_view key);
    // Deletes the key with every key below it; false when it did not exist.
    bool deleteKey(std::string_view key);
    // Creates the key when missing and sets the value.
    void setValue(std::string_view key, std::string_view name, RegistryValue value);
    // Null when the key or the value does not exist.
    const RegistryValue* value(std::string_view key, std::string_view name) const;
    // A string value, or nullopt when absent or of another type.
    std::optional<std::string> stringValue(std::string_view key, std::string_view name) const;
    // The names of the key's direct subkeys, sorted.
    std::vector<std::string> subkeys(std::string_view key) const;

    // Every key with its values, sorted by path.
    const std::map<std::string, Values>& keys() const { return keys_; }

    // The file's text: per key `key "PATH"`, then per value `  "NAME" = string "DATA"` or
    // `  "NAME" = number N`, strings as JSON strings, lines ending in CR LF.
    std::string text() const;

private:
    std::map<std::string, Values> keys_;
};

// Where the registry is kept: the XDG config home ($XDG_CONFIG_HOME when absolute, else
// $HOME/.config) + "/vellumax/registry.txt". Empty when neither variable gives a folder.
std::string registryFilePath();

}  // namespace sys
