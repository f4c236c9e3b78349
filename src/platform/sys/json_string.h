#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The text as a JSON string literal, quotes included.
std::string jsonString(std::string_view text);

// Reads a JSON string literal at the start of text: its content, with `text` advanced past the
// closing quote; nullopt when it is no complete literal. \uXXXX escapes become UTF-8.
std::optional<std::string> readJsonString(std::string_view& text);

}  // namespace sys
